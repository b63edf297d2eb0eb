/*
 * Checks that each vibration goes two ways: as a JSON event on the stream and as a call on the
 * current motor. A recording motor and a stream sink collect both sides, which are then compared
 * in order. Initialising reaches the motor but makes no event.
 */
#include "engine/platform/haptics.h"

#include <gtest/gtest.h>

namespace pounce {
namespace {

// Stands in for the device: records what reached it.
class RecordingMotor final : public HapticMotor {
 public:
  explicit RecordingMotor(std::vector<std::string>& calls) : calls_(calls) {}
  void initialise() override { calls_.push_back("initialise"); }
  void tick() override { calls_.push_back("tick"); }
  void vibrateDefault() override { calls_.push_back("default"); }
  void vibrate(int ms) override { calls_.push_back("ms " + std::to_string(ms)); }

 private:
  // A reference, because Haptics owns and destroys the motor while the test goes on reading the
  // calls.
  std::vector<std::string>& calls_;
};

TEST(Haptics, EveryVibrationIsReportedAndReachesTheMotor) {
  EventStream stream;
  std::vector<nlohmann::json> events;
  stream.addSink([&](const std::string& line) {
    nlohmann::json event = nlohmann::json::parse(line);
    // Frame and time are not what is tested here, so they are removed to allow whole-event
    // comparison.
    event.erase("frame");
    event.erase("time");
    events.push_back(event);
  });
  std::vector<std::string> calls;
  Haptics haptics(stream);
  haptics.setMotor(std::make_unique<RecordingMotor>(calls));

  haptics.initialise();
  haptics.tick();
  haptics.vibrateDefault();
  haptics.vibrate(250);
  // The event keeps the -5 that was asked for, while the motor gets it raised to 0.
  haptics.vibrate(-5);

  EXPECT_EQ(calls, (std::vector<std::string>{"initialise", "tick", "default", "ms 250", "ms 0"}));
  EXPECT_EQ(events, (std::vector<nlohmann::json>{
                        {{"type", "haptic"}, {"kind", "tick"}},
                        {{"type", "haptic"}, {"kind", "default"}},
                        {{"type", "haptic"}, {"kind", "ms"}, {"ms", 250}},
                        {{"type", "haptic"}, {"kind", "ms"}, {"ms", -5}},
                    }));

  // Back to the silent motor: still reported, the old motor hears nothing more.
  haptics.setMotor(nullptr);
  haptics.vibrate(100);
  EXPECT_EQ(calls.size(), 5u);
  EXPECT_EQ(events.size(), 5u);
}

}  // namespace
}  // namespace pounce
