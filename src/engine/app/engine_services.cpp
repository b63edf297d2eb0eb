#include "engine/app/engine_services.h"

#include "engine/core/alongside.h"
#include "engine/core/log.h"
#include "engine/ui/text_raster.h"
#include "engine/window/gamepad_rumble.h"

#include <fmt/format.h>

#include <algorithm>

namespace pounce {
namespace {

// Commits the frame's settings writes together, after everything else in the frame.
class StoreCommit final : public System {
 public:
  explicit StoreCommit(SettingsStore& store) : store_(store) {}
  void endFrame(Scene&, double) override { store_.commit(); }

 private:
  SettingsStore& store_;
};

// A pinned clock moves with game time, so a scripted run sees the same moments every time.
class ClockAdvance final : public System {
 public:
  explicit ClockAdvance(Clock& clock) : clock_(clock) {}
  void endFrame(Scene&, double dt) override {
    if (clock_.pinned()) clock_.advance(dt);
  }

 private:
  Clock& clock_;
};

// Phase 1: sound follows the game's pause.
class PauseFollower final : public System {
 public:
  explicit PauseFollower(EngineServices& engine) : engine_(engine) {}
  void beginFrame(Scene&) override { engine_.followPause(); }

 private:
  EngineServices& engine_;
};

}  // namespace

template <class S, class... Args>
S& EngineServices::addSystem(Args&&... args) {
  auto system = std::make_unique<S>(std::forward<Args>(args)...);
  S& s = *system;
  systems_.push_back(std::move(system));
  loop_.addSystem(s);
  return s;
}

WindowOptions EngineServices::windowOptions(const WindowOptions& asked) const {
  WindowOptions window = asked;
  if (!window.samples && store_->hasKey(kMultisamplingKey)) {
    const int stored = store_->getInt(kMultisamplingKey, 0);
    window.samples = std::clamp(stored, 0, 16);
    if (stored != *window.samples) {
      log::warning(fmt::format("window: the stored \"{}\" of {} is not from 0 to 16; using {}",
                               kMultisamplingKey, stored, *window.samples));
    }
  }
  return window;
}

bool EngineServices::openDisplay(const WindowOptions& options, std::string& error) {
  window_ = Window::open(options, error);
  if (!window_) return false;
  screen_.setSize(window_->drawableSize().x, window_->drawableSize().y);
  renderer_ = Renderer::create(
      screen_, error, window_->api() == GlApi::Es30 ? GlslTarget::Es300 : GlslTarget::Core330);
  if (!renderer_) return false;
  loop_.services().provide(&renderer_->overlays());
  return true;
}

std::unique_ptr<EngineServices> EngineServices::create(FrameLoop& loop, const EngineSetup& setup,
                                                       std::string& error) {
  std::unique_ptr<EngineServices> e(new EngineServices(loop));
  Services& services = loop.services();
  services.random.reseed(setup.seed);

  SettingsStore::OpenResult opened = SettingsStore::open(setup.dataDir / kSettingsFileName);
  if (!opened) {
    error = opened.error;
    return nullptr;
  }
  e->store_ = std::move(opened.store);
  e->store_->setWriteListener([&services](std::string_view key, const nlohmann::json& value) {
    services.events.emit({{"type", "store"}, {"key", key}, {"value", value}});
  });
  if (setup.pinnedClock) e->clock_.pin(*setup.pinnedClock);
  e->analytics_ = std::make_unique<AnalyticsSink>(
      services.events, std::make_unique<JsonLinesCollector>(setup.dataDir / kAnalyticsFileName));
  e->haptics_ = std::make_unique<Haptics>(services.events);

  services.provide(e->store_.get());
  services.provide(&e->clock_);
  services.provide(&e->screen_);
  services.provide(e->analytics_.get());
  services.provide(e->haptics_.get());

  // A window and its GL context are most of a cold start; the sound device and the caller's
  // reading of the scene go on beside them.
  AudioDeviceSettings audio;
  audio.mode = setup.audio;
  std::string audioError;
  if (audio.mode == AudioDeviceMode::Loopback) AudioDevice::prepareLoopbackOnly();
  auto openAudio = [&] { e->audioDevice_ = AudioDevice::open(audio, audioError); };
  bool displayed = true;
  if (setup.window) {
    // Reading goes on a thread of its own: opening the sound device loads libraries, and so
    // waits while the GL driver is being loaded.
    runAlongside({[&] {
                    if (setup.alongsideDisplay) setup.alongsideDisplay();
                  },
                  [&] {
                    prepareFonts();  // the first frame draws text
                    openAudio();
                  }},
                 [&] { displayed = e->openDisplay(e->windowOptions(*setup.window), error); });
  } else {
    openAudio();
  }
  // The device's error begins with its subsystem ("audio: ...").
  if (!e->audioDevice_) log::warning(audioError + "; the game plays without sound");
  if (!displayed) return nullptr;
  if (e->window_) e->haptics_->setMotor(std::make_unique<GamepadRumble>(e->window_->gamepads()));

  // Frame order among the systems: the pause of sound, interface input, physics, tweens, animators,
  // rendering, audio mixing, the clock, and last the settings commit.
  e->addSystem<PauseFollower>(*e);
  e->ui_ = std::make_unique<UiSystem>(services);
  loop.addSystem(*e->ui_);
  services.provide(&e->addSystem<PhysicsWorld>());
  e->tweens_ = std::make_unique<TweenSystem>(services);  // provides itself
  loop.addSystem(*e->tweens_);
  services.provide(&e->addSystem<AnimationSystem>());
  if (e->renderer_) loop.addSystem(*e->renderer_);
  if (e->audioDevice_) services.provide(&e->addSystem<AudioSystem>(*e->audioDevice_));
  e->addSystem<ClockAdvance>(e->clock_);
  e->addSystem<StoreCommit>(*e->store_);
  return e;
}

void EngineServices::closeStoreForExit() {
  if (!store_) return;
  store_->commit();
  loop_.services().provide<SettingsStore>(nullptr);
  store_.reset();
}

EngineServices::~EngineServices() = default;

WindowEvents EngineServices::pumpWindow() {
  if (!window_) return {};
  const WindowEvents events = window_->pumpEvents(loop_.services().input);
  if (events.resized) screen_.setSize(window_->drawableSize().x, window_->drawableSize().y);
  if (events.paused) pauseAsWindow(*events.paused);
  return events;
}

void EngineServices::pauseAsWindow(bool paused) {
  windowPaused_ = paused;
  loop_.pause(paused);
  followPause();
}

void EngineServices::followPause() {
  if (!audioDevice_) return;
  const bool quiet = windowPaused_ || loop_.services().time.paused;
  if (quiet == audioDevice_->paused()) return;
  if (quiet) {
    audioDevice_->pause();
  } else {
    audioDevice_->resume();
  }
}

}  // namespace pounce
