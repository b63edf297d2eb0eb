/*
 * Registers the interface's component types in one chain, each add returning what the next is
 * called on.
 */
#include "engine/core/registry.h"
#include "engine/ui/ui.h"

namespace pounce {

void addUiComponents(ComponentRegistry& registry) {
  registry.add<Canvas>()
      .add<RectTransform>()
      .add<Image>()
      .add<Text>()
      .add<Slider>()
      .add<Button>()
      .add<Toggle>()
      .add<Joystick>();
}

}  // namespace pounce
