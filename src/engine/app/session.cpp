#include "engine/app/session.h"

#include "engine/app/asset_locator.h"
#include "engine/app/browser/browser_loop.h"
#include "engine/app/check_command.h"
#include "engine/app/engine_components.h"
#include "engine/app/level_listing.h"
#include "engine/app/output_guard.h"
#include "engine/app/quit_signals.h"
#include "engine/core/alongside.h"
#include "engine/core/contract.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/painter2d.h"
#include "engine/render/png_image.h"
#include "engine/render/screenshot.h"

#include <fmt/format.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>

namespace pounce {
namespace {

// Phase 1: plays the script's actions that are due by now (the run loop has already read the
// window's events). Script times count while the game is paused, so a script can pause and
// resume it.
class InputFeed : public System {
 public:
  InputFeed(Services& services, ScriptPlayer* script, ReplayPlayer* replay)
      : services_(services), script_(script), replay_(replay) {}
  void beginFrame(Scene& scene) override {
    if (script_) script_->apply(scene, services_.input, services_.time.unscaledTime);
    if (replay_) replay_->runActions(scene, services_.input);
  }

 private:
  Services& services_;
  ScriptPlayer* script_;
  ReplayPlayer* replay_;
};

}  // namespace

Session::Session(const LaunchOptions& options, const GameDefinition& game)
    : options_(options), game_(game) {}

Session::~Session() {
  // The scene goes first, then the services and systems it used, then the loop.
  if (loop_) loop_->unload();
  recorder_.reset();  // it listens to the loop's input
  engine_.reset();
  loop_.reset();
  log::setListener({});
}

std::unique_ptr<Session> Session::create(const LaunchOptions& options, const GameDefinition& game,
                                         std::string& error, int& exitCode) {
  std::unique_ptr<Session> s(new Session(options, game));
  if (!s->setUp(error, exitCode)) return nullptr;
  return s;
}

bool Session::setUp(std::string& error, int& exitCode) {
  catchQuitSignals();
  exitCode = 2;
  std::optional<Replay> replay;
  if (!readReplayFile(replay, error)) return false;
  const AssetFolder assets = findAssets(options_.assets, game_.bundledScene);
  if (!assets) {
    error = assets.error;
    return false;
  }
  assetsDir_ = assets.path;
  sceneFile_ = options_.scene.empty() ? assetsDir_ / game_.bundledScene : options_.scene;
  registerEngineComponents(registry_, assets_);
  game_.registerComponents(registry_);
  assets_.setRoot(assetsDir_);

  std::optional<InputScript> script;
  if (!options_.input.empty()) {
    ScriptParse parsed = parseInputScript(options_.input);
    if (!parsed.script) {
      error = parsed.error;
      return false;
    }
    script = std::move(parsed.script);
  }
  EngineSetup setup;
  setup.seed = options_.seed;
  setup.audio =
      options_.mode == LaunchMode::Window ? AudioDeviceMode::Output : AudioDeviceMode::Loopback;
  if (options_.mode != LaunchMode::Headless) {
    WindowOptions window;
    window.offscreen = options_.mode == LaunchMode::Offscreen;
    window.width = options_.width.value_or(window.width);
    window.height = options_.height.value_or(window.height);
    window.title = game_.title;
    window.samples = options_.msaa;
    setup.window = window;
  }
  // A scripted run's clock is pinned, to the default moment if not told: a run repeats.
  const std::string clock = !options_.clock.empty()               ? options_.clock
                            : options_.mode != LaunchMode::Window ? LaunchOptions::DefaultClock
                                                                  : "";
  if (!clock.empty()) {
    ParsedInstant pinned = parseIsoInstant(clock);
    if (!pinned.instant) {
      error = "pounce: --clock " + clock + ": " + pinned.error;
      return false;
    }
    setup.pinnedClock = pinned.instant;
  }
  if (options_.mode != LaunchMode::Headless) Window::prepareDriver();
  if (options_.mode == LaunchMode::Window) {
    const std::string noDisplay = Window::noDisplayReason();
    if (!noDisplay.empty()) {
      exitCode = kExitNoDisplay;
      error = "pounce: no display to open the window on (" + noDisplay +
              "); use --offscreen or --headless";
      return false;
    }
  }

  exitCode = 1;
  std::optional<std::filesystem::path> dataDir;
  if (!options_.dataDir.empty()) {
    dataDir = options_.dataDir;
  } else if (options_.mode != LaunchMode::Window) {
    // Tests and bots run this way: they never read or move a player's save.
    scratchData_ = ScratchDataFolder::create(error);
    if (!scratchData_) return false;
    dataDir = scratchData_->path();
  }
  const DataFolder data = resolveDataFolder(dataDir);
  if (!data) {
    error = data.error;
    return false;
  }
  setup.dataDir = data.path;
  DataFolderLock::Taken held = DataFolderLock::take(data.path);
  if (held.inUse) {
    exitCode = kExitDataFolderInUse;
    error = held.error;
    return false;
  }
  if (!held.error.empty()) log::warning(held.error + "; a second game on it would go unnoticed");
  dataLock_ = std::move(held.lock);
  exitCode = 2;
  error = outputsOverOwnFiles(options_, sceneFile_, data.path);
  if (!error.empty() || !eventOutput_.open(options_.events, error)) return false;
  exitCode = 1;
  loop_ = std::make_unique<FrameLoop>(
      [this](Scene& scene, int index) { return buildScene(scene, index); });
  Services& services = loop_->services();
  eventOutput_.attach(services.events);
  services.events.addObserver([this](const nlohmann::ordered_json& e) { observe(e); });
  log::setConsole(!eventOutput_.toStdout());
  log::setConsoleThreshold(options_.verbose ? log::Level::Debug : log::Level::Warning);
  log::setListener([&services](log::Level level, std::string_view text) {
    services.events.post({{"type", "log"}, {"level", log::levelName(level)}, {"text", text}});
  });

  if (script) script_ = std::make_unique<ScriptPlayer>(std::move(*script), scriptHooks());
  if (replay) {
    ReplayHooks hooks;
    hooks.focus = [this](bool focused) { engine_->pauseAsWindow(!focused); };
    hooks.size = [this](glm::ivec2 size) { engine_->screen().setSize(size.x, size.y); };
    exitCode = 2;
    replay_ = ReplayPlayer::create(std::move(*replay), std::move(hooks), scriptHooks(), error);
    if (!replay_) return false;
    exitCode = 1;
  }
  inputFeed_ = std::make_unique<InputFeed>(services, script_.get(), replay_.get());
  loop_->addSystem(*inputFeed_);
  // Reading the scene file, its templates and its assets (decoding the clips) into the asset
  // library meanwhile leaves the real load below only the building. Its report is dropped:
  // the real load reports the same problems.
  setup.alongsideDisplay = [this] { (void)checkScene(sceneFile_, registry_, assets_); };
  engine_ = EngineServices::create(*loop_, setup, error);
  if (!engine_) return false;
  if (Window* window = engine_->window()) {
    if (!window->offscreen()) showIcon(*window);  // offscreen there is nothing to show it on
    const KeyBindingsRead keys = readKeyBindings(setup.dataDir / kKeyBindingsFileName);
    if (!keys.error.empty()) log::warning("input: " + keys.error + "; the default keys stay");
    if (!keys.warning.empty()) log::warning("input: " + keys.warning + "; the keys stay so");
    window->mapper().setBindings(keys.bindings);
  }
  if (!options_.watch.empty()) {
    watch_ = std::make_unique<WatchReporter>(services, options_.watch, options_.watchEvery);
    loop_->addSystem(*watch_);
  }
  if (options_.mode == LaunchMode::Headless && (options_.width || options_.height)) {
    // Nothing is drawn, but the interface and the safe area are laid out on this screen.
    engine_->screen().setSize(options_.width.value_or(Screen::DefaultWidth),
                              options_.height.value_or(Screen::DefaultHeight));
  }
  if (options_.safeArea) {
    const SafeAreaRect& r = *options_.safeArea;
    engine_->screen().setSafeArea(PixelRect{{r.x, r.y}, {r.x + r.width, r.y + r.height}});
  }

  if (options_.level) engine_->store().setInt(game_.levelIndexKey, *options_.level - 1);
  if (!options_.record.empty() && !startRecording(error)) return false;
  exitCode = 2;
  if (!loadFirstScene()) {
    error = "pounce: the scene " + sceneFile_.string() + " cannot be played";
    return false;
  }
  if (watch_) {
    if (const std::string missing = watch_->unfound(*loop_->scene()); !missing.empty()) {
      error = "pounce: --watch " + missing + " in " + sceneFile_.string();
      return false;
    }
  }
  // A screenshot with no other stop ends the run once it is taken; a run with no stop at all
  // ends after ten minutes of game time rather than never.
  frameLimit_ = options_.frames.value_or(!options_.screenshot.empty() ? options_.screenshotFrame
                                         : options_.mode == LaunchMode::Window
                                             ? std::numeric_limits<long long>::max()
                                             : options_.maxFrames());
  if (replay_) frameLimit_ = replay_->frameCount();
  lastStep_ = std::chrono::steady_clock::now();
  exitCode = 0;
  return true;
}

bool Session::loadFirstScene() {
  Renderer* renderer = engine_->renderer();
  if (!renderer) return loop_->load(0);
  // The scene builds on a thread of its own (it needs no GL) while the renderer warms up here,
  // where the GL context is current. The interface is laid out and its text rasterised there
  // too, as drawing it would: the first frame finds them ready.
  bool loaded = false;
  runAlongside({[&] {
                 const ServicesHandover lent(loop_->services());
                 loaded = loop_->load(0);
                 if (!loaded) return;
                 BlankPainter blank(engine_->screen().size());
                 engine_->ui().draw(blank);
               }},
               [&] { renderer->warmUp(); });
#ifdef __GLIBC__
  // What the readers and the shader compiler freed goes back before the first frame touches
  // memory of its own: about a megabyte less at the peak.
  malloc_trim(0);
#endif
  return loaded;
}

void Session::showIcon(Window& window) const {
  if (game_.icon.empty()) return;
  RgbaImage icon;
  std::string error;
  if (!readPng(assetsDir_ / game_.icon, icon, error)) {
    log::warning("app: " + error + "; the window keeps the system's icon");
    return;
  }
  window.setIcon(icon.width, icon.height, icon.pixels.data());
}

std::optional<glm::vec2> Session::screenPointOf(Scene& scene, const std::string& path) const {
  const Node* node = scene.find(path);
  if (!node || !node->activeInHierarchy()) return std::nullopt;
  if (auto onInterface = UiSystem::screenPointOf(*node)) return onInterface;
  const Camera* camera = Camera::main(scene);
  if (!camera) return std::nullopt;
  const glm::vec3 p = camera->worldToScreenPoint(node->position(), engine_->screen().size());
  const glm::vec2 size = engine_->screen().size();
  if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > size.x || p.y > size.y) return std::nullopt;
  return glm::vec2(p.x, p.y);
}

bool Session::buildScene(Scene& scene, int index) {
  if (index != 0) {
    log::error(fmt::format("app: there is no scene {}; the game has only scene 0", index));
    return false;
  }
  const LoadReport report = loadScene(sceneFile_, scene, registry_, assets_);
  if (!report.ok()) {
    std::fputs(report.text().c_str(), stderr);
    sceneFailed_ = true;
    return false;
  }
  return true;
}

void Session::observe(const nlohmann::ordered_json& event) {
  if (event.value("type", "") != "level") return;
  const std::string result = event.value("result", "");
  sawWin_ = sawWin_ || result == "won";
  sawLoss_ = sawLoss_ || result == "lost";
  if (result == "won" || result == "lost") {
    lastResult_ = Outcome{result, event.value("time", 0.0), event.value("frame", 0LL)};
  }
}

Session::Outcome Session::outcome() const {
  if (lastResult_) return *lastResult_;
  return {"ended", loop_->services().time.time, frame_};
}

bool Session::shouldStop() const {
  if (quitRequested_ || sceneFailed_ || !loop_->scene() || quitSignal() != 0) return true;
  if (loop_->services().quit.asked()) return true;
  switch (options_.until) {
    case RunUntil::Won:
      return sawWin_;
    case RunUntil::Lost:
      return sawLoss_;
    case RunUntil::Ended:
      return sawWin_ || sawLoss_;
    case RunUntil::Quit:
      return false;
  }
  return false;
}

bool Session::pumpWindow() {
  const WindowEvents events = engine_->pumpWindow();
  if (events.quitRequested) quitRequested_ = true;
  if (recorder_ && events.paused) recorder_->noteFocus(!*events.paused);
  if (recorder_ && events.resized) recorder_->noteSize(glm::ivec2(engine_->screen().size()));
  return !engine_->window() || !engine_->window()->paused();
}

void Session::afterFrame(long long frame) {
  Window* window = engine_->window();
  if (!window) return;
  if (!options_.screenshot.empty() && frame == options_.screenshotFrame) {
    std::string error;
    if (writeScreenshotPng(options_.screenshot, error)) {
      log::info("app: [" + options_.screenshot.string() + "] screenshot of frame " +
                std::to_string(frame) + " written");
    } else {
      log::error("app: " + error + "; no screenshot");
      screenshotFailed_ = true;
    }
  }
  window->swap();
}

int Session::run() {
#ifdef __EMSCRIPTEN__
  runInBrowser(*this);  // the browser steps it from its frame callback; this never returns
#endif
  for (Step s = step(); s != Step::Done; s = step()) {
    // Minimised or without focus: game time and sound wait; keep reading events.
    if (s == Step::Waiting) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return end();
}

Session::Step Session::step() {
  const bool realTime = options_.mode == LaunchMode::Window;
  if (frame_ >= frameLimit_ || shouldStop() || (replay_ && replay_->finished())) return Step::Done;
  if (!pumpWindow()) {
    lastStep_ = std::chrono::steady_clock::now();
    return Step::Waiting;
  }
  double dt = 1.0 / options_.fps;
  if (realTime) {
    const auto now = std::chrono::steady_clock::now();
    // A long stall (a debugger, a slow disk) counts as one short frame, not a leap in time.
    dt = std::min(0.1, std::chrono::duration<double>(now - lastStep_).count());
    lastStep_ = now;
  }
  if (replay_) dt = replay_->beginFrame(loop_->services().input);
  loop_->frame(dt);
  // The frame has seen its input edges; those of a frame that did not run wait for one.
  loop_->services().input.beginFrame();
  afterFrame(++frame_);
  return Step::Ran;
}

int Session::end() {
  reportQuitSignal();
  loop_->quit();
  const bool failed = sceneFailed_ || screenshotFailed_ || (script_ && script_->failures() > 0) ||
                      (replay_ && replay_->failures() > 0) || !finishRecording();
  return exitCodeAfterSignals(finish() && !failed ? 0 : 1);
}

bool Session::finish() {
  bool ok = true;
  const SettingsStore& store = engine_->store();
  if (store.pendingCount() > 0) {
    // The commit at quit was the last chance; its failure was logged as a retry.
    log::error(
        fmt::format("settings: [{}] {} changed keys could not be written at quit; they are "
                    "lost",
                    store.file().string(), store.pendingCount()));
    ok = false;
  }
  std::string error;
  if (!eventOutput_.finish(error)) {
    std::fputs((error + "\n").c_str(), stderr);
    ok = false;
  }
  return ok;
}

void Session::storeEverythingForExit() {
  engine_->closeStoreForExit();
  eventOutput_.flush();
  scratchData_.reset();  // the quick exit runs no destructors: the scratch folder goes here
}

int runApplication(int argc, const char* const* argv, const GameDefinition& game) {
  ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fputs((parsed.message + "\n").c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  const LaunchOptions& o = *parsed.options;
  if (o.mode == LaunchMode::Check) return runCheck(o, game);
  if (o.mode == LaunchMode::Levels) return runLevels(o, game);
  std::string error;
  int exitCode = 0;
  auto session = Session::create(o, game, error, exitCode);
  if (!session) {
    if (!error.empty()) std::fputs((error + "\n").c_str(), stderr);
    return exitCode;
  }
  const int code = session->run();
  session->storeEverythingForExit();
  if constexpr (contract::kChecked) {
    // Checked builds tear everything down and leave through main, so that the teardown is
    // exercised and the leak checker runs.
    session.reset();
    return code;
  }
  // Tearing down every node, body, voice and texture one by one only to exit costs more than
  // the first frame did; once everything the run keeps is written the process can just go.
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace pounce
