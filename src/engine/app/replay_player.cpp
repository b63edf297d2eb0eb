/*
 * Feeds a parsed replay back into the game one frame at a time. create turns the recorded actions
 * into a script timed by frame number. For each frame, beginFrame applies the recorded input and
 * returns the time step, and runActions then runs the script up to that frame. Both share next_,
 * so beginFrame has to come first.
 */
#include "engine/app/replay_player.h"

#include "engine/core/input.h"

namespace pounce {

std::unique_ptr<ReplayPlayer> ReplayPlayer::create(Replay replay, ReplayHooks hooks,
                                                   ScriptHooks scriptHooks, std::string& error) {
  // The actions become a script whose times are frame numbers, read by the script's own parser.
  std::string text;
  // The generated text has line numbers of its own; these are the replay's, kept so that messages
  // can point into the real file.
  std::vector<int> lines;
  for (std::size_t i = 0; i < replay.frames.size(); ++i) {
    for (const std::string& action : replay.frames[i].actions) {
      // Frames count from 1 here: an action of frames[0] gets time 1, the value next_ has once
      // beginFrame has taken that frame.
      text += std::to_string(i + 1) + " " + action + "\n";
      lines.push_back(replay.frames[i].line);
    }
  }
  ScriptParse parsed = parseInputScriptText(text, replay.file);
  if (!parsed.script) {
    error = parsed.error;
    return nullptr;
  }
  for (std::size_t i = 0; i < parsed.script->actions.size(); ++i) {
    // Pairs by index, which relies on the parser returning one action per generated line, in
    // order.
    parsed.script->actions[i].line = lines[i];
  }
  std::unique_ptr<ReplayPlayer> player(new ReplayPlayer(std::move(replay), std::move(hooks)));
  player->actions_ =
      std::make_unique<ScriptPlayer>(std::move(*parsed.script), std::move(scriptHooks));
  return player;
}

// Needs a frame left: next_ must be below the number of frames. It moves on at once, so afterwards
// it is the 1-based number of the current frame.
double ReplayPlayer::beginFrame(Input& input) {
  const ReplayFrame& frame = replay_.frames[next_++];
  for (const ReplayOp& op : frame.ops) {
    switch (op.kind) {
      case ReplayOpKind::At:
        input.moveTo(op.value);
        break;
      case ReplayOpKind::Down:
        input.press(op.value);
        break;
      case ReplayOpKind::Up:
        input.release();
        break;
      case ReplayOpKind::Stick:
        input.setStick(op.value);
        break;
      case ReplayOpKind::KeyDown:
        input.setKey(op.key, true);
        break;
      case ReplayOpKind::KeyUp:
        input.setKey(op.key, false);
        break;
      case ReplayOpKind::Focus:
        // Focus and size changes go to the hooks rather than to the input; a hook left empty skips
        // them.
        if (hooks_.focus) hooks_.focus(op.value.x != 0.0f);
        break;
      case ReplayOpKind::Size:
        if (hooks_.size) hooks_.size(glm::ivec2(op.value));
        break;
    }
  }
  return frame.step;
}

void ReplayPlayer::runActions(Scene& scene, Input& input) {
  // After beginFrame took frames[4], next_ is 5, the time create gave to that frame's actions.
  actions_->apply(scene, input, static_cast<double>(next_));
}

}  // namespace pounce
