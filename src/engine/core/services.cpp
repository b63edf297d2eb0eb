/*
 * Holds one services pointer per thread, which makeCurrent() sets outright and CurrentServices
 * swaps for a scope, and moves ownership of the services and their events between threads.
 */
#include "engine/core/services.h"

#include <utility>

namespace pounce {
namespace {
thread_local Services* currentServices = nullptr;
}  // namespace

Services::~Services() {
  if (currentServices == this) currentServices = nullptr;
}

Services* Services::current() noexcept {
  return currentServices;
}

void Services::makeCurrent() noexcept {
  currentServices = this;
}

CurrentServices::CurrentServices(Services& services) noexcept
    : previous_(std::exchange(currentServices, &services)) {}

// Nested scopes must end in reverse order, or an older pointer comes back.
CurrentServices::~CurrentServices() {
  currentServices = previous_;
}

ServicesHandover::ServicesHandover(Services& services) noexcept
    : services_(services),
      from_(services.thread().owner()),
      eventsFrom_(services.events.owner().owner()) {
  // The initialisers saved both former owners before these calls replace them.
  services_.thread_.take();
  services_.events.owner().take();
}

ServicesHandover::~ServicesHandover() {
  services_.events.owner().giveTo(eventsFrom_);
  services_.thread_.giveTo(from_);
}

}  // namespace pounce
