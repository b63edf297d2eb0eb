// Frames per second drawing a furnished room (floor, walls, about twenty boxes, a few capsules
// with shadows, one light) at 1280x720 offscreen, with and without multisampling.
//   bench_render --benchmark_counters_tabular=true
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/render/render.h"
#include "engine/window/window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

namespace pounce {
namespace {

// Every call makes a new material, so pieces share one only when they are handed the same pointer.
std::shared_ptr<Material> colour(float r, float g, float b, float gloss = 0.15f) {
  auto m = std::make_shared<Material>();
  m->setColor({r, g, b, 1.0f});
  m->glossiness = gloss;
  return m;
}

// Returns the renderer so that a caller can set what the common arguments leave out, as the
// capsules do with radius and height.
MeshRenderer& piece(Scene& scene, const std::string& name, MeshKind kind, glm::vec3 at,
                    glm::vec3 size, const std::shared_ptr<Material>& material) {
  Node& n = scene.createNode(name);
  n.setPosition(at);
  auto& r = n.addComponent<MeshRenderer>();
  r.mesh = kind;
  r.size = size;
  r.setSharedMaterial(material);
  return r;
}

void buildRoom(Scene& scene) {
  Node& cam = scene.createNode("Camera");
  cam.setTag("MainCamera");
  cam.setPosition({0, 7, -9});
  cam.setEulerAngles({35, 0, 0});
  cam.addComponent<Camera>();
  Node& sun = scene.createNode("Light");
  sun.setEulerAngles({50, 30, 0});
  sun.addComponent<Light>();

  // Five materials serve all 28 pieces.
  auto floor = colour(0.76f, 0.6f, 0.42f), wall = colour(0.93f, 0.89f, 0.82f),
       wood = colour(0.55f, 0.36f, 0.22f, 0.3f), cloth = colour(0.35f, 0.5f, 0.75f),
       fur = colour(0.95f, 0.6f, 0.25f);
  piece(scene, "Floor", MeshKind::Plane, {0, 0, 0}, {12, 1, 12}, floor);
  piece(scene, "WallBack", MeshKind::Box, {0, 1.5f, 6}, {12, 3, 0.2f}, wall);
  piece(scene, "WallLeft", MeshKind::Box, {-6, 1.5f, 0}, {0.2f, 3, 12}, wall);
  piece(scene, "WallRight", MeshKind::Box, {6, 1.5f, 0}, {0.2f, 3, 12}, wall);
  for (int i = 0; i < 20; ++i) {
    // Five columns by four rows: box 7 falls in column 2, row 1, at x = -4.5 + 4.4 = -0.1 and z =
    // -3.5 + 2.4 = -1.1.
    const float x = -4.5f + float(i % 5) * 2.2f, z = -3.5f + float(i / 5) * 2.4f;
    // Heights cycle from 0.4 to 0.85; placing the centre at half the height rests each box on the
    // floor at y = 0.
    const float h = 0.4f + 0.15f * float(i % 4);
    piece(scene, "Box" + std::to_string(i), MeshKind::Box, {x, h * 0.5f, z}, {1.0f, h, 0.8f},
          i % 3 ? wood : cloth);
  }
  for (int i = 0; i < 4; ++i) {
    auto& body = piece(scene, "Capsule" + std::to_string(i), MeshKind::Capsule,
                       {-3.0f + 2.0f * float(i), 1.4f, -1.2f}, {1, 1, 1}, fur);
    body.radius = 0.3f;
    body.height = 1.0f;
    body.node().addComponent<ShadowCaster>();
  }
}

void RoomFrame(benchmark::State& state) {
  WindowOptions o;
  o.offscreen = true;
  o.width = 1280;
  o.height = 720;
  o.samples = int(state.range(0));
  std::string error;
  auto window = Window::open(o, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The size comes from the opened window, so this has to follow Window::open and precede the
  // renderer, which is given the screen.
  Screen screen;
  screen.setSize(window->drawableSize().x, window->drawableSize().y);
  auto renderer = Renderer::create(screen, error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  Services services;
  services.provide<Screen>(&screen);
  {
    // The inner scope destroys the scene while the services, renderer and window it was used with
    // still exist.
    Scene scene(services);
    buildRoom(scene);
    scene.wake();
    for (auto _ : state) {
      renderer->render(scene);
      window->swap();
      glFinish();  // count the whole frame, not just handing it to the driver
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Read after the loop, so these two are the figures the renderer holds after its last frame,
    // not sums over the run.
    state.counters["draws"] = renderer->stats().drawCalls;
    state.counters["triangles"] = renderer->stats().triangles;
  }
  // Released while the window is still open, since freeing GL objects needs a live context.
  renderer.reset();
  state.SetLabel(window->glDescription());
}
// The argument is the sample count. Wall time is measured because CPU time can miss the wait in
// glFinish.
BENCHMARK(RoomFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pounce

// Supplies main for the whole bench_render program, so another source linked into it must not
// define one too.
BENCHMARK_MAIN();
