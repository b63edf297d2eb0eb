/*
 * Fills the registry with the game's component types, group by group, from level flow, audio and
 * interface to camera, movement, cat, level objects and animals. main hands this function to the
 * engine in its GameDefinition, so the engine decides when it runs. Each add is a template call on
 * a concrete type, which is why the header of every registered type is included.
 */
#include "game_components.h"

#include "actors/ball.h"
#include "actors/cat_obstacle.h"
#include "actors/dog.h"
#include "actors/door.h"
#include "actors/level_markers.h"
#include "actors/mouse.h"
#include "actors/paws.h"
#include "audio/audio_manager.h"
#include "audio/time_to_live.h"
#include "camera/camera_object_occlusion.h"
#include "camera/complete_camera_controller.h"
#include "cat/cat_controller.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/level_manager1.h"
#include "movement/forward_movement.h"
#include "movement/particle_manager.h"
#include "movement/rotate.h"
#include "movement/swerve_input_system.h"
#include "movement/swerve_movement.h"
#include "ui/cash_collection_controll.h"
#include "ui/cash_move.h"
#include "ui/offline_reward.h"
#include "ui/pause_menu.h"
#include "ui/safe_area.h"
#include "ui/setting_switch.h"
#include "ui/shop_menu.h"
#include "ui/sound_captions.h"
#include "ui/ui_manager.h"
#include "ui/volume_slider.h"

// A new component type needs both its include above and an add in one of these chains.
void registerGameComponents(pounce::ComponentRegistry& registry) {
  registry.add<GameManager>().add<Level>().add<LevelManager1>();
  registry.add<AudioManager>().add<TimeToLive>();
  registry.add<UiManager>().add<SafeArea>().add<CashCollectionControll>().add<CashMove>();
  registry.add<ShopMenu>().add<OfflineReward>().add<SettingSwitch>().add<PauseMenu>();
  registry.add<SoundCaptions>().add<VolumeSlider>();
  registry.add<CompleteCameraController>().add<CameraObjectOcclusion>();
  // SwerveMovement looks for a SwerveInputSystem in its awake and stays idle without one, so these
  // two types belong together.
  registry.add<SwerveInputSystem>()
      .add<SwerveMovement>()
      .add<ForwardMovement>()
      .add<Rotate>()
      .add<ParticleManager>();
  registry.add<CatController>();
  registry.add<Zone>()
      .add<JumpZone>()
      .add<EndZone>()
      .add<EndTrigger>()
      .add<DogZone>()
      .add<AttackZone>()
      .add<Bed>()
      .add<Breakable>()
      .add<Jumpable>()
      .add<CatObstacle>()
      .add<Door>()
      .add<Ball>();
  registry.add<Dog>().add<Mouse>().add<Paws>();
}
