// The browser's frame loop: the page calls Session::step() from its animation-frame callback
// instead of a loop that would never give the browser back its thread.
#pragma once

namespace pounce {

class Session;

/// Hands `session` to the browser's frame callback and leaves main() without returning (the
/// page keeps running). A run with a fixed step (a scripted one) steps as many frames as fit in
/// a short budget per callback, so it is not held to the display's rate. When the run ends its
/// settings are stored and the page's `Module.onRunEnded(exitCode, outcomeJson)` is called.
[[noreturn]] void runInBrowser(Session& session);

}  // namespace pounce
