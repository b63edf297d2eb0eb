/*
 * Starts one thread for each piece of work, runs the caller's own piece meanwhile, then joins them
 * all; without thread support, a plain loop.
 */
#include "engine/core/alongside.h"

#include <thread>
#include <vector>

namespace pounce {

void runAlongside(std::initializer_list<std::function<void()>> beside,
                  const std::function<void()>& here) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  for (const auto& work : beside) work();
  here();
#else
  std::vector<std::thread> threads;
  threads.reserve(beside.size());
  for (const auto& work : beside) threads.emplace_back(work);
  here();
  for (std::thread& t : threads) t.join();
#endif
}

}  // namespace pounce
