// SoundCaptions: while the player has captions on, a line near the bottom of the screen says in
// words what a sound means as it plays ("Dog barks"). It listens to the sounds the catalogue
// plays; the words for each catalogue name are set in the scene, and a name without words
// shows nothing. The line stays `seconds` of game time, or until the next sound replaces it.
#pragma once

#include "engine/core/reflect.h"
#include "engine/ui/text.h"

#include <string>
#include <vector>

struct CaptionLine {
  static constexpr std::string_view TypeName = "CaptionLine";

  std::string sound;  ///< a catalogue name, compared exactly
  std::string text;   ///< what the line says

  static void reflect(pounce::Reflector<CaptionLine>& r) {
    r.field("sound", &CaptionLine::sound).field("text", &CaptionLine::text);
  }
};

class SoundCaptions : public pounce::Component {
  POUNCE_COMPONENT(SoundCaptions)
 public:
  pounce::Ref<pounce::Node> panel;  ///< shown while a line is up
  pounce::Ref<pounce::Text> label;  ///< the line's words
  std::vector<CaptionLine> lines;
  float seconds = 2.5f;  ///< game seconds a line stays up

  void awake() override;
  void update() override;
  void onDestroy() override;

  static void reflect(pounce::Reflector<SoundCaptions>& r);

 private:
  void heard(const std::string& sound, bool isMusic);
  void hide();

  int observer_ = -1;
  double left_ = 0.0;  ///< game seconds until the line goes
};
