#include "engine/audio/alsa_messages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

namespace pounce::alsa {
namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler);

std::string& last() {
  static std::string text;
  return text;
}

void keep(const char*, int, const char*, int, const char* format, ...) {
  // A message longer than 511 characters is cut there, which leaves room for the closing null.
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  last() = buffer;
}

}  // namespace

void catchMessages() {
#ifdef __EMSCRIPTEN__
  return;  // the browser's sound has no ALSA, and dlopen there stops the program
#endif
  // Kept loaded for the process, so OpenAL Soft's own dlopen finds this same copy.
  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NODELETE);
  if (library == nullptr) return;
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) {
    set(&keep);
  }
}

std::string lastMessage() {
  return last();
}

}  // namespace pounce::alsa
