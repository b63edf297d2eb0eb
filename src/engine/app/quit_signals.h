// Quit signals: SIGTERM, SIGINT and SIGHUP ask the run for an orderly quit at the end of the
// current frame (events flushed, settings committed, the leaving moment stored); a second one
// while that quit has not ended kills the process as the signal would. SIGPIPE is ignored, so
// a reader that goes away shows as a failed write (exit code 1) instead of killing the game.
#pragma once

namespace pounce {

/// Installs the handlers, before the window and sound start (SDL leaves handlers it finds).
void catchQuitSignals();

/// The signal that asked to quit, or 0.
[[nodiscard]] int quitSignal() noexcept;

/// Logs which signal asked to quit, when one did.
void reportQuitSignal();

/// The exit code of a run that ended with `code`: a clean run a signal stopped exits with
/// 128 + the signal's number, as a shell reports it; a failure keeps its own code.
[[nodiscard]] int exitCodeAfterSignals(int code) noexcept;

}  // namespace pounce
