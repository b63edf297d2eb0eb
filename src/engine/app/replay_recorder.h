// ReplayRecorder: writes what each frame saw into a replay (see replay_file.h): every call of the
// input's writers since the last frame (the window's events, a gamepad, a script), in order, so
// that a replay writes the same input and the frame and the fixed step latch the same edges.
#pragma once

#include "engine/app/input_script.h"
#include "engine/app/replay_file.h"
#include "engine/core/services.h"
#include "engine/core/system.h"

#include <string>
#include <vector>

namespace pounce {

class ReplayRecorder : public System {
 public:
  /// Listens to the input's writers from now until it is destroyed.
  ReplayRecorder(Services& services, ReplayWriter& writer);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// The window lost (false) or regained (true) the focus, or was minimised or restored.
  void noteFocus(bool focused);
  /// The screen changed size.
  void noteSize(glm::ivec2 size);
  /// A scripted action ran; those that act on the scene (press, call, quit) are kept, the
  /// others show as input.
  void noteAction(const ScriptAction& action);

  /// Phase 1, after the script: the frame's line.
  void beginFrame(Scene& scene) override;

 private:
  void noteWrite(const InputWrite& write);

  Services& services_;
  ReplayWriter& writer_;
  std::vector<ReplayOp> pending_;
  std::vector<std::string> actions_;
};

}  // namespace pounce
