// Session: one run of the game. It owns every service and system, builds scenes from files,
// and drives the frame loop until the run's stop condition.
#pragma once

#include "engine/app/application.h"
#include "engine/app/engine_services.h"
#include "engine/app/event_output.h"
#include "engine/app/frame_loop.h"
#include "engine/app/launch_options.h"
#include "engine/app/replay_player.h"
#include "engine/app/replay_recorder.h"
#include "engine/app/script_player.h"
#include "engine/app/watch_reporter.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/scene.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace pounce {

/// Exit code of a windowed run that finds no display.
inline constexpr int kExitNoDisplay = 3;
/// Exit code of a run whose data folder another running game holds.
inline constexpr int kExitDataFolderInUse = 4;

class Session {
 public:
  /// Everything is checked here (folders, store, scene, script); null with `error` on failure.
  static std::unique_ptr<Session> create(const LaunchOptions& options, const GameDefinition& game,
                                         std::string& error, int& exitCode);
  ~Session();
  /// What one step did: ran a frame, waited (minimised or without focus), or found the run over.
  enum class Step { Ran, Waiting, Done };

  /// Runs frames until the stop condition; returns the exit code.
  int run();
  /// One frame of the run, as a platform's frame callback calls it; after Done, call end().
  Step step();
  /// Quits the scene and reports; returns the exit code. Called once, after step() said Done.
  int end();
  /// A run at a fixed frame step (headless or offscreen): its frames need not wait for a display.
  [[nodiscard]] bool fixedStep() const noexcept { return options_.mode != LaunchMode::Window; }

  /// What the run came to: the last level result ("won" or "lost") with its game time and
  /// frame, or "ended" with the time and frame the run stopped at.
  struct Outcome {
    std::string result;
    double time = 0.0;
    long long frame = 0;
  };
  [[nodiscard]] Outcome outcome() const;
  /// After run(): the settings are committed and closed, the event stream flushed, a scratch
  /// data folder removed, and the process may end at once, without taking the world apart node
  /// by node.
  void storeEverythingForExit();

 private:
  Session(const LaunchOptions& options, const GameDefinition& game);
  bool setUp(std::string& error, int& exitCode);
  bool buildScene(Scene& scene, int index);
  [[nodiscard]] bool shouldStop() const;
  void observe(const nlohmann::ordered_json& event);
  /// Where the node at `path` is on screen: an interface rectangle's centre, or a scene node
  /// seen by the main camera; empty when it is hidden or off screen.
  [[nodiscard]] std::optional<glm::vec2> screenPointOf(Scene& scene, const std::string& path) const;
  /// Loads scene 0; with a renderer, warms it up meanwhile (see Renderer::warmUp).
  bool loadFirstScene();
  /// What the script's actions need of the session.
  ScriptHooks scriptHooks();
  /// Reads --replay: the run takes the replay's seed, clock, level, scene and size.
  bool readReplayFile(std::optional<Replay>& replay, std::string& error);
  /// Opens --record and starts recording each frame; false with `error` when it cannot.
  bool startRecording(std::string& error);
  /// Writes the rest of the replay; false (having said why) when it could not be written.
  bool finishRecording();
  /// The game's icon on the window, when it has one.
  void showIcon(Window& window) const;
  /// Reads the window's events; false while the window is minimised or without focus.
  bool pumpWindow();
  /// Screenshot (when this is the frame asked for) and swap.
  void afterFrame(long long frame);
  /// After quit: reports settings the last commit could not write and a failed events file;
  /// false when either happened.
  bool finish();

  LaunchOptions options_;
  GameDefinition game_;
  std::unique_ptr<ScratchDataFolder> scratchData_;  // goes last: the store writes into it at quit
  std::unique_ptr<DataFolderLock> dataLock_;        // held until the store has gone
  std::filesystem::path assetsDir_;
  std::filesystem::path sceneFile_;
  ComponentRegistry registry_;
  AssetLibrary assets_;
  EventOutput eventOutput_;
  std::unique_ptr<FrameLoop> loop_;
  std::unique_ptr<ScriptPlayer> script_;
  std::unique_ptr<ReplayPlayer> replay_;
  ReplayWriter replayOut_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<System> inputFeed_;
  std::unique_ptr<WatchReporter> watch_;
  std::unique_ptr<EngineServices> engine_;
  long long frameLimit_ = 0;
  long long frame_ = 0;
  std::chrono::steady_clock::time_point lastStep_;
  std::optional<Outcome> lastResult_;
  bool quitRequested_ = false;
  bool sawWin_ = false;
  bool sawLoss_ = false;
  bool sceneFailed_ = false;
  bool screenshotFailed_ = false;
};

}  // namespace pounce
