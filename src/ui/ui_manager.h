// UiManager: the interface over a level: the in-play widgets, the cash counter kept in step
// with the stored cash, and the two sequences that end a level (win and loss).
#pragma once

#include "engine/core/reflect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <glm/vec3.hpp>

#include <string>

// A declaration is enough for the Ref below; code that reaches into the class needs its full
// definition as well.
class CashCollectionControll;

struct Menu {
  static constexpr std::string_view TypeName = "Menu";
  pounce::Ref<pounce::Node> panel;
  static void reflect(pounce::Reflector<Menu>& r) { r.field("panel", &Menu::panel); }
};

struct GamePlay {
  static constexpr std::string_view TypeName = "GamePlay";
  pounce::Ref<pounce::Node> panel;
  // Its children are the cash pictures, which UpdateCashCountTxt sends off in turn.
  pounce::Ref<pounce::Node> cashParent;
  pounce::Ref<pounce::Node> confetti;
  pounce::Ref<pounce::Node> cashTargetPositon;
  pounce::Ref<pounce::Text> textCurrentLevel;
  pounce::Ref<pounce::Text> textNextLevel;
  pounce::Ref<pounce::Text> textCash;
  pounce::Ref<pounce::Slider> levelBar;  ///< optional
  // Shown by KillCountUpdtae and hidden by DisabileKillCountText through its node, which may carry
  // a tween to replay.
  pounce::Ref<pounce::Text> killCountText;
  pounce::Ref<pounce::Node> abilityButton;
  pounce::Ref<pounce::Text> tapTojumpText;
  pounce::Ref<pounce::Text> levelText;
  pounce::Ref<pounce::Text> countText;
  static void reflect(pounce::Reflector<GamePlay>& r);
};

struct LevelComplete {
  static constexpr std::string_view TypeName = "LevelComplete";
  pounce::Ref<pounce::Node> panel;
  // The leading :: names the class; without it the member of the same name would change what the
  // name means inside the struct, which C++ does not allow.
  pounce::Ref<::CashCollectionControll> CashCollectionControll;
  // The amount for finishing this level, unlike GamePlay's textCash, which shows the total.
  pounce::Ref<pounce::Text> textCash;
  static void reflect(pounce::Reflector<LevelComplete>& r);
};

struct LevelFailed {
  static constexpr std::string_view TypeName = "LevelFailed";
  pounce::Ref<pounce::Node> panel;
  static void reflect(pounce::Reflector<LevelFailed>& r) { r.field("panel", &LevelFailed::panel); }
};

class UiManager : public pounce::Component {
  POUNCE_COMPONENT(UiManager)
 public:
  Menu menu;
  GamePlay gamePlay;
  LevelComplete levelComplete;
  LevelFailed levelFailed;
  pounce::Ref<pounce::Node> joystick;
  int cashImageIndex = 0;  ///< the next item of the cash pool to launch

  void start() override { Initilize(); }
  void Initilize();
  void TargetCounter();
  void UpdateCashCountTxt(glm::vec3 cashposition, int Price);
  void AddCashUpdate(float value);
  void KillCountUpdtae(float value);
  void ActivateAbilityUi(bool value);
  // The routines wait before they touch a widget, so they change nothing on screen until their
  // delay has run out.
  pounce::Routine DisabileKillCountText();
  pounce::Routine GameComplete(float delay);
  pounce::Routine GameOver(float delay);

  static void reflect(pounce::Reflector<UiManager>& r);

 private:
  // Needed after a change to the total cash, since the text does not follow it by itself.
  void writeCashCounter();
};
