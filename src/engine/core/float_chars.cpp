/*
 * Writes floats as decimal text and reads floats and doubles back, through the standard library
 * where __cpp_lib_to_chars is defined and through snprintf and strtod elsewhere. For writing,
 * shortestDigits() finds the digits, fixedForm() and scientificForm() lay them out, and
 * shortestForm() chooses between them. For reading, endOfNumber() decides how much of the text is
 * a number, and only that part goes to the C library. The detail functions are compiled in both
 * cases.
 */
#include "engine/core/float_chars.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pounce {
namespace detail {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Case is ignored by setting bit 0x20 in the text only, so `word` must be given in lower case.
bool startsWithWord(const char* p, const char* last, const char* word) {
  const std::size_t n = std::strlen(word);
  if (static_cast<std::size_t>(last - p) < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if ((p[i] | 0x20) != word[i]) return false;
  }
  return true;
}

// Where from_chars in the general format would stop reading, or `first` when it reads nothing.
const char* endOfNumber(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // The longer word goes first; otherwise "infinity" would be read as "inf" with "inity" left
  // over.
  if (startsWithWord(p, last, "infinity")) return p + 8;
  if (startsWithWord(p, last, "inf")) return p + 3;
  if (startsWithWord(p, last, "nan")) {
    p += 3;
    // "nan(chars)" is taken whole only with its closing parenthesis.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
        ++q;
      if (q != last && *q == ')') return q + 1;
    }
    return p;
  }
  const char* digitsStart = p;
  while (p != last && isDigit(*p)) ++p;
  bool any = p != digitsStart;
  if (p != last && *p == '.') {
    const char* fraction = ++p;
    while (p != last && isDigit(*p)) ++p;
    any = any || p != fraction;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" are numbers, "-" and
  // "." are not.
  if (!any) return first;
  if (p != last && (*p | 0x20) == 'e') {
    const char* e = p + 1;
    if (e != last && (*e == '+' || *e == '-')) ++e;
    const char* exponent = e;
    while (e != last && isDigit(*e)) ++e;
    // An exponent counts only with digits: "1e+" ends after the "1", while "1e+5" is taken whole.
    if (e != exponent) p = e;
  }
  return p;
}

// The fewest significant digits that read back as `value` (finite), and the decimal exponent
// of the first: value = 0.d1d2d3... * 10^(exponent + 1).
struct Digits {
  std::string digits;
  int exponent = 0;
};

// Adds one digit at a time until the text reads back as the same float, which nine significant
// digits always achieve. 0.1f stops at once with "1e-01": digits "1", exponent -1. An infinity
// must not get here, since its text has no 'e' to end the scan below.
Digits shortestDigits(float value) {
  char text[64];
  for (int precision = 0;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value || precision >= 9) break;
  }
  Digits d;
  const char* p = text;
  if (*p == '-') ++p;
  for (; *p != 'e'; ++p) {
    if (isDigit(*p)) d.digits += *p;
  }
  d.exponent = std::atoi(p + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits == "0") d.exponent = 0;
  return d;
}

// Built by appending: GCC's -Wrestrict takes the temporaries of a chain of + for overlaps.
std::string fixedForm(float value, const Digits& d) {
  const int count = static_cast<int>(d.digits.size());
  std::string s;
  if (d.exponent < 0) {
    s.assign("0.");
    // Digits "15" with exponent -3 need two zeros after the point: 0.0015.
    s.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    s.append(d.digits);
    return s;
  }
  if (d.exponent >= count - 1) {
    // A whole number: every way to write it has as many characters, and the exact one wins.
    char text[64];
    // For 2^30 the digits are "10737418", yet this prints 1073741824 instead of padding to
    // 1073741800. fabs, because shortestForm() adds the sign.
    std::snprintf(text, sizeof text, "%.0f", std::fabs(static_cast<double>(value)));
    return text;
  }
  // Digits "125" with exponent 1 put the point after two digits: 12.5.
  const auto point = static_cast<std::size_t>(d.exponent + 1);
  s.assign(d.digits, 0, point);
  s.push_back('.');
  s.append(d.digits, point);
  return s;
}

std::string scientificForm(const Digits& d) {
  std::string s(1, d.digits.front());
  if (d.digits.size() > 1) {
    s.push_back('.');
    s.append(d.digits, 1);
  }
  char exponent[16];
  // At least two exponent digits, as std::to_chars writes them: digits "15" with exponent -7 give
  // 1.5e-07.
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                std::abs(d.exponent));
  s.append(exponent);
  return s;
}

std::string shortestForm(float value, bool fixed) {
  const Digits d = shortestDigits(value);
  // signbit rather than a comparison with 0, so that negative zero keeps its sign.
  std::string out = std::signbit(value) ? "-" : "";
  const std::string plain = fixedForm(value, d);
  if (fixed) return out.append(plain);
  // The shorter of the two forms, the fixed one on a tie.
  const std::string scientific = scientificForm(d);
  // 100000 has six characters and 1e+05 five, so the scientific form wins; 10000 ties with 1e+04
  // and stays fixed.
  return out.append(scientific.size() < plain.size() ? scientific : plain);
}

template <class F>
std::from_chars_result readWithStrtod(const char* first, const char* last, F& value) {
  const char* end = endOfNumber(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  // strtod needs a terminated string and accepts more than from_chars, hexadecimal for one, so it
  // gets a copy of just the accepted part.
  const std::string text(first, end);
  errno = 0;
  // A float is read by strtof directly, since going through double could round twice.
  const F read = sizeof(F) == sizeof(float) ? std::strtof(text.c_str(), nullptr)
                                            : static_cast<F>(std::strtod(text.c_str(), nullptr));
  // Too large or too small for the type: from_chars leaves the value alone.
  if (errno == ERANGE && (!std::isfinite(read) || read == 0)) {
    return {end, std::errc::result_out_of_range};
  }
  value = read;
  return {end, std::errc{}};
}

}  // namespace

std::to_chars_result printfToChars(char* first, char* last, float value, bool fixed) {
  std::string out;
  if (std::isnan(value) || std::isinf(value)) {
    out = std::signbit(value) ? "-" : "";
    out += std::isnan(value) ? "nan" : "inf";
  } else {
    out = shortestForm(value, fixed);
  }
  // Text that does not fit leaves the buffer untouched; text that fits gets no terminating null.
  if (out.size() > static_cast<std::size_t>(last - first))
    return {last, std::errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), std::errc{}};
}

std::from_chars_result strtodFromChars(const char* first, const char* last, double& value) {
  return readWithStrtod(first, last, value);
}

std::from_chars_result strtodFromChars(const char* first, const char* last, float& value) {
  return readWithStrtod(first, last, value);
}

}  // namespace detail

#if defined(__cpp_lib_to_chars)

std::to_chars_result floatToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}

std::to_chars_result floatToFixedChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}

std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

std::to_chars_result floatToChars(char* first, char* last, float value) {
  return detail::printfToChars(first, last, value, false);
}

std::to_chars_result floatToFixedChars(char* first, char* last, float value) {
  return detail::printfToChars(first, last, value, true);
}

std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
  return detail::strtodFromChars(first, last, value);
}

std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
  return detail::strtodFromChars(first, last, value);
}

#endif

}  // namespace pounce
