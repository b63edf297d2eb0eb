/*
 * Gathers what happens between two frames and hands it to the replay writer as one frame. Input
 * writes, focus changes and size changes share one list, which keeps their order of arrival; the
 * text of scripted actions waits in another. beginFrame() writes out both and empties them.
 */
#include "engine/app/replay_recorder.h"

namespace pounce {

ReplayRecorder::ReplayRecorder(Services& services, ReplayWriter& writer)
    : services_(services), writer_(writer) {
  services_.input.setWriteListener([this](const InputWrite& write) { noteWrite(write); });
}

ReplayRecorder::~ReplayRecorder() {
  // The listener holds this object's address, so it must be gone before the object is; the
  // services must therefore outlive the recorder.
  services_.input.setWriteListener({});
}

// Relies on hearing a write before the input applies it: afterwards keyHeld() would already agree,
// and every key change would be dropped.
void ReplayRecorder::noteWrite(const InputWrite& write) {
  // The window writes every key's state each frame; a write that changes nothing is left out.
  const bool held = services_.input.keyHeld(write.key);
  if ((write.kind == InputWrite::Kind::KeyDown && held) ||
      (write.kind == InputWrite::Kind::KeyUp && !held)) {
    return;
  }
  ReplayOp op;
  op.value = write.value;
  op.key = write.key;
  switch (write.kind) {
    case InputWrite::Kind::Press:
      op.kind = ReplayOpKind::Down;
      break;
    case InputWrite::Kind::Move:
      op.kind = ReplayOpKind::At;
      break;
    case InputWrite::Kind::Release:
      op.kind = ReplayOpKind::Up;
      break;
    case InputWrite::Kind::Stick:
      op.kind = ReplayOpKind::Stick;
      break;
    case InputWrite::Kind::KeyDown:
      op.kind = ReplayOpKind::KeyDown;
      break;
    case InputWrite::Kind::KeyUp:
      op.kind = ReplayOpKind::KeyUp;
      break;
  }
  pending_.push_back(std::move(op));
}

void ReplayRecorder::noteFocus(bool focused) {
  ReplayOp op;
  op.kind = ReplayOpKind::Focus;
  // Focus travels in value.x: 1 for regained, 0 for lost.
  op.value.x = focused ? 1.0f : 0.0f;
  pending_.push_back(op);
}

void ReplayRecorder::noteSize(glm::ivec2 size) {
  ReplayOp op;
  op.kind = ReplayOpKind::Size;
  op.value = glm::vec2(size);
  pending_.push_back(op);
}

void ReplayRecorder::noteAction(const ScriptAction& action) {
  if (action.verb == ScriptVerb::Press || action.verb == ScriptVerb::Call ||
      action.verb == ScriptVerb::Quit) {
    actions_.push_back(action.text);
  }
}

void ReplayRecorder::beginFrame(Scene& /*scene*/) {
  for (const std::string& text : actions_) writer_.action(text);
  actions_.clear();
  ReplayFrame frame;
  frame.step = services_.time.unscaledDeltaTime;
  frame.ops = std::move(pending_);
  // A moved-from vector has no guaranteed content; clearing it makes the next frame start empty.
  pending_.clear();
  writer_.frame(frame);
}

}  // namespace pounce
