// Floating-point numbers as decimal text, written and read exactly as std::to_chars and
// std::from_chars do, also with a standard library that has only their integer forms (libc++ 13,
// the web build's). There the C library does the work: printf's shortest exact form, strtod
// on the longest prefix that from_chars would take.
#pragma once

#include <charconv>

namespace pounce {

/// The shortest text that reads back as `value` (std::to_chars without a format).
std::to_chars_result floatToChars(char* first, char* last, float value);
/// The shortest text without an exponent that reads back as `value` (chars_format::fixed).
std::to_chars_result floatToFixedChars(char* first, char* last, float value);
/// Reads a decimal number, "inf" or "nan" from the start of [first, last); no sign but '-',
/// no spaces, no hexadecimal. On failure `value` is left as it was.
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);
std::from_chars_result floatFromChars(const char* first, const char* last, double& value);

namespace detail {
// The C library's forms, used where the standard library has none; tested against it.
std::to_chars_result printfToChars(char* first, char* last, float value, bool fixed);
std::from_chars_result strtodFromChars(const char* first, const char* last, double& value);
std::from_chars_result strtodFromChars(const char* first, const char* last, float& value);
}  // namespace detail

}  // namespace pounce
