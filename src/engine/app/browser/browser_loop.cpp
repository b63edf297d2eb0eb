#include "engine/app/browser/browser_loop.h"

#include "engine/app/session.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <string>

namespace pounce {
namespace {

Session* running = nullptr;
// Milliseconds of frames a fixed-step run steps per callback: most of a 60 Hz frame, leaving
// the browser time to draw and to read input.
constexpr double kStepBudgetMs = 12.0;

EM_JS(void, tellPageStarted, (), {
  if (Module.onRunStarted) Module.onRunStarted();
});

EM_JS(void, tellPageEnded, (int code, const char* outcome), {
  if (Module.onRunEnded) Module.onRunEnded(code, UTF8ToString(outcome));
});

void endRun() {
  emscripten_cancel_main_loop();
  const int code = running->end();
  running->storeEverythingForExit();
  const Session::Outcome o = running->outcome();
  const std::string line =
      nlohmann::ordered_json{{"result", o.result}, {"time", o.time}, {"frame", o.frame}}.dump();
  tellPageEnded(code, line.c_str());
}

void frame() {
  const double start = emscripten_get_now();
  do {
    const Session::Step s = running->step();
    if (s == Session::Step::Done) return endRun();
    if (s == Session::Step::Waiting || !running->fixedStep()) return;
  } while (emscripten_get_now() - start < kStepBudgetMs);
}

}  // namespace

void runInBrowser(Session& session) {
  running = &session;
  tellPageStarted();
  emscripten_set_main_loop(frame, 0, 1);
  __builtin_unreachable();  // the call above leaves main() by unwinding
}

}  // namespace pounce
