// Private to the audio module: the OpenAL headers and one error check shared by its sources.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace pounce::openal {

/// Clears OpenAL's sticky error flag so the next check sees only the calls that follow.
inline void clearError() noexcept {
  alGetError();
}
/// True when no OpenAL call failed since the last clearError().
[[nodiscard]] inline bool succeeded() noexcept {
  return alGetError() == AL_NO_ERROR;
}

}  // namespace pounce::openal
