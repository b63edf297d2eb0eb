/*
 * Turns sound events into timed caption lines. awake subscribes to the events, heard filters them
 * and keeps shown_ with the oldest line first, update counts the lines down, and show rebuilds the
 * label, panel and box from shown_. The entries of shown_ point into `lines`, so that vector must
 * not be resized or reordered while a caption is up.
 */
#include "ui/sound_captions.h"

#include "audio/audio_manager.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"

#include <algorithm>

namespace {
const pounce::ComponentRegistration<SoundCaptions> soundCaptionsRegistration;
}  // namespace

void SoundCaptions::reflect(pounce::Reflector<SoundCaptions>& r) {
  r.field("panel", &SoundCaptions::panel)
      .field("label", &SoundCaptions::label)
      .field("lines", &SoundCaptions::lines)
      .field("seconds", &SoundCaptions::seconds)
      .range(0.1, 60)
      .field("maxLines", &SoundCaptions::maxLines)
      .range(1, 5)
      .field("lineHeight", &SoundCaptions::lineHeight)
      .range(0, 500)
      .checkBuilt("lines", &SoundCaptions::checkLines);
}

void SoundCaptions::checkLines(pounce::CheckContext& ctx) {
  // The scene is still switched off while it is checked: look at every component.
  const AudioManager* catalogue = nullptr;
  for (const pounce::Component* c : scene().components()) {
    if ((catalogue = dynamic_cast<const AudioManager*>(c))) break;
  }
  // Without a catalogue in the scene there is nothing to compare the names with, so no error is
  // raised.
  if (!catalogue) return;
  std::string names;
  for (const Sound& s : catalogue->sounds) names += (names.empty() ? "" : ", ") + s.name;
  for (const CaptionLine& line : lines) {
    const bool known = std::any_of(catalogue->sounds.begin(), catalogue->sounds.end(),
                                   [&](const Sound& s) { return s.name == line.sound; });
    if (!known) ctx.error("a sound of the catalogue (" + names + ")", pounce::inQuotes(line.sound));
  }
}

void SoundCaptions::awake() {
  // Taken before show can change the height. Reading it later could count the added lines as part
  // of the base height.
  if (const auto* box = getComponent<pounce::RectTransform>()) boxHeight_ = box->sizeDelta.y;
  // With no lines yet, this empties the label and hides the panel.
  show();
  observer_ = services().events.addObserver([this](const nlohmann::ordered_json& e) {
    // Missing fields read as empty text, so events of other kinds pass by without an error.
    if (e.value("type", "") != "sound") return;
    const std::string action = e.value("action", "");
    if (action == "play" || action == "music") heard(e.value("name", ""), action == "music");
  });
}

void SoundCaptions::onDestroy() {
  // The observer holds `this`, so it must not outlive the component.
  services().events.removeObserver(observer_);
}

void SoundCaptions::heard(const std::string& sound, bool isMusic) {
  const GameManager* game = GameManager::Instance.get();
  if (!game || !game->captions()) return;
  // Music switched off still starts, muted: nothing is heard, so nothing is said.
  if (isMusic && !game->music()) return;
  // The first match wins if a sound is listed twice.
  const auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const CaptionLine& l) { return l.sound == sound; });
  if (line == lines.end()) return;
  // A sound heard again moves its line to the end with its time renewed.
  std::erase_if(shown_, [&](const Shown& s) { return s.line == &*line; });
  // With maxLines at 2 and A, B showing, hearing C leaves B, C, while hearing A again leaves B, A.
  shown_.push_back({&*line, seconds});
  while (static_cast<int>(shown_.size()) > maxLines) shown_.erase(shown_.begin());
  show();
}

void SoundCaptions::show() {
  std::string words;
  for (const Shown& s : shown_) words += (words.empty() ? "" : "\n") + s.line->text;
  if (label) label->setText(words);
  if (panel) panel->setActive(!shown_.empty());
  // The box keeps its last height while the panel is hidden. The emptiness test also keeps the
  // unsigned size() - 1 below from wrapping round. With lineHeight at 58, two lines add 58 and
  // three add 116.
  if (auto* box = getComponent<pounce::RectTransform>(); box && !shown_.empty()) {
    box->sizeDelta.y = boxHeight_ + lineHeight * static_cast<float>(shown_.size() - 1);
  }
}

void SoundCaptions::update() {
  if (shown_.empty()) return;
  const std::size_t before = shown_.size();
  const GameManager* game = GameManager::Instance.get();
  // Switching captions off removes the lines already up at the next update, without waiting for
  // their time to run out.
  if (!game || !game->captions()) {
    shown_.clear();
  } else {
    const double dt = services().time.deltaTime;
    for (Shown& s : shown_) s.left -= dt;
    std::erase_if(shown_, [](const Shown& s) { return s.left <= 0.0; });
  }
  // This method only removes lines, so an equal count means the same lines and the redraw can be
  // skipped.
  if (shown_.size() != before) show();
}
