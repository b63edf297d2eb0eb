/*
 * Ends the process with a message on stderr, and makes mangled type names readable.
 */
#include "engine/core/contract.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace pounce::contract {

void broken(std::string_view message) noexcept {
  std::fprintf(stderr, "contract broken: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

std::string readableTypeName(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns malloc'ed memory, so free is the deleter; when it fails, the mangled
  // name is returned.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace pounce::contract
