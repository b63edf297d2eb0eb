/*
 * Turns the first termination signal into a flag that the run polls, and lets a second one kill
 * the process. The handler only stores the number; logging and the exit code are worked out later
 * in ordinary code.
 */
#include "engine/app/quit_signals.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <csignal>

namespace pounce {
namespace {

// The language lets a handler write this type; volatile makes ordinary code read it afresh.
volatile std::sig_atomic_t caught = 0;

extern "C" void askToQuit(int signal) {
  if (caught != 0) {
    // The orderly quit is under way (or stuck): end now, as the signal would have.
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so it takes effect on return.
    std::raise(signal);
    return;
  }
  caught = signal;
}

const char* nameOf(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

}  // namespace

void catchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = askToQuit;
  sigemptyset(&action.sa_mask);
  // Slow system calls that a signal interrupts are restarted where the system allows it, instead
  // of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

int quitSignal() noexcept {
  return caught;
}

void reportQuitSignal() {
  if (caught == 0) return;
  log::info(
      fmt::format("app: {} asked to quit; the game quits at the end of the frame", nameOf(caught)));
}

int exitCodeAfterSignals(int code) noexcept {
  // SIGTERM is 15, so a clean run gives 143; a run that failed with 1 still gives 1.
  return code == 0 && caught != 0 ? 128 + caught : code;
}

}  // namespace pounce
