// DogDistance: while the dog chases the cat, shows how far behind it runs, in whole units, so a
// player who looks ahead still sees the dog closing in. Hidden before the chase and after it.
#pragma once

#include "engine/core/reflect.h"

class Dog;
namespace pounce {
class Text;
}

class DogDistance : public pounce::Component {
  POUNCE_COMPONENT(DogDistance)
 public:
  pounce::Ref<Dog> dog;
  pounce::Ref<pounce::Node> panel;  ///< shown during the chase
  pounce::Ref<pounce::Text> label;  ///< "DOG N m BEHIND": the gap from the dog to the cat

  void update() override;

  static void reflect(pounce::Reflector<DogDistance>& r);

 private:
  int shown_ = -1;
};
