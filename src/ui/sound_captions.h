// SoundCaptions: while the player has captions on, a box near the bottom of the screen says in
// words what each sound means as it plays ("Dog barks"). It listens to the sounds the catalogue
// plays; the words for each catalogue name are set in the scene, and a name without words shows
// nothing. Each line stays `seconds` of game time; up to `maxLines` show at once, the newest
// last, and the box (this node's rectangle) grows by `lineHeight` a line.
#pragma once

#include "engine/core/field_context.h"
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
  pounce::Ref<pounce::Text> label;  ///< the lines' words
  std::vector<CaptionLine> lines;
  float seconds = 2.5f;      ///< game seconds a line stays up
  int maxLines = 2;          ///< lines shown at once; an older one gives way
  float lineHeight = 58.0f;  ///< reference units the box grows by for each line after the first

  void awake() override;
  void update() override;
  void onDestroy() override;

  static void reflect(pounce::Reflector<SoundCaptions>& r);

 private:
  /// A line for a name the scene's catalogue lacks would never show: a load problem.
  void checkLines(pounce::CheckContext& ctx);
  struct Shown {
    const CaptionLine* line;
    double left;  ///< game seconds until it goes
  };
  void heard(const std::string& sound, bool isMusic);
  void show();

  int observer_ = -1;
  float boxHeight_ = 0.0f;  ///< this node's height for one line, as the scene set it
  std::vector<Shown> shown_;
};
