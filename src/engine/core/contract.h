// Contracts: checks of how the engine is called, on in debug and sanitizer builds. A broken
// contract prints what the caller should have done and aborts; release builds skip the checks
// and take the graceful path written beside each one.
#pragma once

#include <string_view>

#if !defined(NDEBUG) || defined(POUNCE_SANITIZED)
#define POUNCE_CONTRACTS 1
#else
#define POUNCE_CONTRACTS 0
#endif

namespace pounce::contract {

inline constexpr bool kChecked = POUNCE_CONTRACTS != 0;

/// Writes "contract broken: <message>" to stderr and aborts.
[[noreturn]] void broken(std::string_view message) noexcept;

/// The readable name of a C++ type, for messages.
[[nodiscard]] std::string readableTypeName(const char* mangled);

}  // namespace pounce::contract

/// Checks `condition` where contracts are on; `message` (any expression convertible to a
/// string_view) is only built when the check fails.
#define POUNCE_EXPECT(condition, message)                    \
  do {                                                       \
    if constexpr (::pounce::contract::kChecked) {            \
      if (!(condition)) ::pounce::contract::broken(message); \
    }                                                        \
  } while (false)
