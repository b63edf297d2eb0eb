#include "ui/sound_captions.h"

#include "engine/core/node.h"
#include "engine/core/services.h"
#include "game/game_manager.h"

#include <algorithm>

void SoundCaptions::reflect(pounce::Reflector<SoundCaptions>& r) {
  r.field("panel", &SoundCaptions::panel)
      .field("label", &SoundCaptions::label)
      .field("lines", &SoundCaptions::lines)
      .field("seconds", &SoundCaptions::seconds)
      .range(0.1, 60);
}

void SoundCaptions::awake() {
  hide();
  observer_ = services().events.addObserver([this](const nlohmann::ordered_json& e) {
    if (e.value("type", "") != "sound") return;
    const std::string action = e.value("action", "");
    if (action == "play" || action == "music") heard(e.value("name", ""), action == "music");
  });
}

void SoundCaptions::onDestroy() {
  services().events.removeObserver(observer_);
}

void SoundCaptions::heard(const std::string& sound, bool isMusic) {
  const GameManager* game = GameManager::Instance.get();
  if (!game || !game->captions()) return;
  // Music switched off still starts, muted: nothing is heard, so nothing is said.
  if (isMusic && !game->music()) return;
  const auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const CaptionLine& l) { return l.sound == sound; });
  if (line == lines.end()) return;
  if (label) label->setText(line->text);
  if (panel) panel->setActive(true);
  left_ = seconds;
}

void SoundCaptions::hide() {
  if (panel) panel->setActive(false);
  left_ = 0.0;
}

void SoundCaptions::update() {
  if (left_ <= 0.0) return;
  left_ -= services().time.deltaTime;
  const GameManager* game = GameManager::Instance.get();
  if (left_ <= 0.0 || !game || !game->captions()) hide();
}
