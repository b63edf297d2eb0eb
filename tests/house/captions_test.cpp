// The house's captions: a line near the bottom of the screen that says in words what a sound
// means as it plays, while the player has them switched on.
#include "house/house_run.h"
#include "house/house_world.h"
#include "support/run_pounce.h"

#include "audio/audio_manager.h"
#include "audio/global_audio_player.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "ui/sound_captions.h"

#include <gmock/gmock.h>

#include <fstream>
#include <set>

namespace pounce::testing {
namespace {

constexpr const char* kCaptions = "/UI/Safe/Captions";
constexpr const char* kCaptionsSwitch = "/UI/Safe/Menu/CaptionsSwitch";

// One run of the house with captions on or off. The setting goes into the store before the load,
// as the scene takes it up from there, and two frames let the opening sounds and their lines
// appear. Passing the same dataDir to a later instance stands for a restart of the game over the
// same saved settings.
struct Captions {
  HouseWorld house;

  explicit Captions(const std::filesystem::path& dataDir = {}, bool on = false) : house(dataDir) {
    if (on) house.world.store().setString("captions", "On");
    house.world.load();
    house.world.frames(2);
  }
  SoundCaptions& captions() { return house.component<SoundCaptions>(kCaptions); }
  [[nodiscard]] bool shown() { return captions().panel->activeInHierarchy(); }
  [[nodiscard]] const std::string& words() { return captions().label->text; }
  // Goes through the game manager, so the player's sound setting applies, then steps a frame for
  // the caption to follow.
  void play(const char* sound) {
    GameManager::Instance->PlaySound(sound);
    house.world.frames(1);
  }
};

TEST(HouseCaptions, AreOffUntilThePlayerSwitchesThemOn) {
  Captions run;
  EXPECT_FALSE(run.house.component<Toggle>(kCaptionsSwitch).isOn);
  EXPECT_FALSE(run.shown()) << "the music and the cat's trill started unsaid";
  run.play("meow");
  EXPECT_FALSE(run.shown());
  // The fallback comes back, so nothing was stored: off is the state without a saved choice.
  EXPECT_EQ(run.house.world.store().getString("captions", "absent"), "absent");
}

TEST(HouseCaptions, SaySoundsAsTheyPlayAndGoWhenTheirTimeIsUp) {
  Captions run({}, true);
  EXPECT_EQ(run.words(), "♪ Cheerful music plays\nCat trills") << "both sounds of the start";
  const double stay = run.captions().seconds;
  run.house.world.seconds(stay + 0.1);
  EXPECT_FALSE(run.shown());

  run.play("meow");
  EXPECT_EQ(run.words(), "Cat meows");
  run.house.world.seconds(1.0);
  run.play("Dog");
  EXPECT_EQ(run.words(), "Cat meows\nDog barks") << "the newest last";
  run.play("Grunt");
  EXPECT_EQ(run.words(), "Dog barks\nPerson grunts") << "two at most: the oldest gives way";
  // Grunt was said about a second ago, and Dog starts afresh here. After stay - 0.5 more seconds
  // Grunt is stay + 0.5 old and gone, while Dog is stay - 0.5 old and still shown; 0.6 s later Dog
  // too is past its time.
  run.house.world.seconds(1.0);
  run.play("Dog");
  EXPECT_EQ(run.words(), "Person grunts\nDog barks") << "heard again, it moves to the end";
  run.house.world.seconds(stay - 0.5);
  EXPECT_EQ(run.words(), "Dog barks") << "each line goes when its own time is up";
  run.house.world.seconds(0.6);
  EXPECT_FALSE(run.shown());

  GameManager::Instance->setSound(false);
  run.play("meow");
  EXPECT_FALSE(run.shown()) << "with sound off nothing plays, so nothing is said";
  GameManager::Instance->setSound(true);
  run.play("meow");
  ASSERT_TRUE(run.shown());
  GameManager::Instance->setCaptions(false);
  run.house.world.frames(1);
  EXPECT_FALSE(run.shown()) << "switching captions off takes the lines away at once";
}

// The box grows by a line's height for the second line and shrinks back.
TEST(HouseCaptions, TheBoxFitsItsLines) {
  Captions run({}, true);
  auto& box = run.house.component<RectTransform>(kCaptions);
  // Taken while both opening lines are up, so this is the height for two lines. They must run out
  // before meow plays, or the box would still hold two.
  const float two = box.sizeDelta.y;
  run.house.world.seconds(run.captions().seconds + 0.1);
  run.play("meow");
  EXPECT_EQ(box.sizeDelta.y, two - run.captions().lineHeight);
}

// Two lines of captions on the menu leave its buttons uncovered.
TEST(HouseCaptions, TheLinesLeaveTheMenuButtonsClear) {
  Captions run({}, true);
  run.play("meow");
  run.play("cat");
  ASSERT_TRUE(run.shown());
  const PixelRect lines = run.house.component<RectTransform>(kCaptions).screenRect();
  for (const char* button : {"/UI/Safe/Menu/Play", "/UI/Safe/Menu/ShopButton"}) {
    const PixelRect face = run.house.component<RectTransform>(button).screenRect();
    // Two rectangles are apart when one ends before the other begins on either axis; edges that
    // just touch count as apart.
    const bool apart = lines.min.y >= face.max.y || lines.max.y <= face.min.y ||
                       lines.min.x >= face.max.x || lines.max.x <= face.min.x;
    EXPECT_TRUE(apart) << button;
  }
}

TEST(HouseCaptions, TheMusicIsSaidOnlyWhenItCanBeHeard) {
  for (const bool musicOn : {true, false}) {
    Captions run({}, true);
    GameManager::Instance->setMusic(musicOn);
    // The opening lines have to expire first, so that only the PlayMusic call below can bring the
    // panel back.
    run.house.world.seconds(run.captions().seconds + 0.1);
    ASSERT_FALSE(run.shown());
    GlobalAudioPlayer::PlayMusic("Music");
    run.house.world.frames(1);
    EXPECT_EQ(run.shown(), musicOn) << "music " << (musicOn ? "on" : "off");
    if (musicOn) {
      EXPECT_THAT(run.words(), ::testing::HasSubstr("music"));
    }
  }
}

TEST(HouseCaptions, TheMenuSwitchIsStoredAndSurvivesARestart) {
  TempFolder data;
  {
    // The block ends the first run before the second opens the same folder, so the choice can
    // reach it only through what was saved.
    Captions first(data.path());
    GameWorld& world = first.house.world;
    ASSERT_EQ(world.services().find<UiSystem>()->press(world.scene(), kCaptionsSwitch), "");
    world.frames(1);
    EXPECT_EQ(world.store().getString("captions", ""), "On");
  }
  Captions second(data.path());
  EXPECT_TRUE(second.house.component<Toggle>(kCaptionsSwitch).isOn);
  second.play("meow");
  EXPECT_TRUE(second.shown());
  // Opening lines may still be up above this one, so just the end of the text is compared.
  EXPECT_THAT(second.words(), ::testing::EndsWith("Cat meows"));
}

// Every sound of the catalogue has its words, and every line names a sound that exists.
TEST(HouseCaptions, CoverTheWholeCatalogue) {
  Captions run;
  std::set<std::string> catalogue;
  for (const Sound& s : run.house.world.scene().findComponent<AudioManager>()->sounds) {
    catalogue.insert(s.name);
  }
  std::set<std::string> said;
  for (const CaptionLine& line : run.captions().lines) {
    EXPECT_FALSE(line.text.empty()) << line.sound;
    // insert() reports false for a sound already in the set, which catches two lines for one
    // sound; the set alone would hide that. Comparing both sets then finds sounds without words as
    // well as words without a sound.
    EXPECT_TRUE(said.insert(line.sound).second) << line.sound << " twice";
  }
  EXPECT_EQ(said, catalogue);
}

// A line for a name the catalogue lacks would never show, so the scene does not load.
TEST(HouseCaptions, ALineForASoundTheCatalogueLacksIsAProblem) {
  TempFolder scratch;
  // The second line differs from the catalogue's name by its capital M alone, so names must match
  // exactly.
  const std::filesystem::path scene = scratch.path() / "captions.json";
  std::ofstream(scene) << R"({"nodes": [
  {"name": "AudioManager", "components": [
    {"type": "AudioManager", "sounds": [{"name": "meow", "clip": ["sounds/meow.wav"]}]}]},
  {"name": "UI", "components": [
    {"type": "SoundCaptions", "lines": [{"sound": "meow", "text": "Cat meows"},
                                        {"sound": "Meow", "text": "Cat meows"}]}]}
]})";
  const std::string assets = std::string(POUNCE_BINARY_DIR) + "/assets";
  const PounceRun run = runPounce({"check", scene.string(), "--assets", assets}, scratch, false);
  EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
  // Both streams are joined, so the test does not depend on which one carries the message. The
  // path leads to the lines of the first component of the second node, counted from 0.
  EXPECT_THAT(run.out + run.err, ::testing::HasSubstr("/nodes/1/components/0/lines"));
  EXPECT_THAT(run.out + run.err,
              ::testing::HasSubstr("expected a sound of the catalogue (meow), found \"Meow\""));
}

}  // namespace
}  // namespace pounce::testing
