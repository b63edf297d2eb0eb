// The bake and its asset: which colliders make furniture, a missing or stale bake reported by
// the load (so by `pounce check`, and the game will not play it), damaged files refused.
#include "nav_room.h"

#include "engine/core/node.h"
#include "support/run_pounce.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <limits>

#include <fstream>
#include <iterator>

namespace pounce::testing {
namespace {

using nlohmann::json;

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the new contents are on disk before
// the caller's next read.
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

json with(json j, const char* key, json value) {
  j[key] = std::move(value);
  return j;
}

TEST(NavBake, OnlyStaticSolidCollidersAreFurniture) {
  // Each extra node below the level: how many bake triangles it adds (a box has 12).
  const json box = {{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}};
  struct Case {
    const char* name;
    json node;
    std::size_t triangles;
  };
  const Case cases[] = {
      {"static box", {{"name", "X"}, {"components", {box}}}, 12},
      {"trigger", {{"name", "X"}, {"components", {with(box, "isTrigger", true)}}}, 0},
      {"switched off", {{"name", "X"}, {"components", {with(box, "enabled", false)}}}, 0},
      {"hidden node", {{"name", "X"}, {"active", false}, {"components", {box}}}, 0},
      {"rigid body", {{"name", "X"}, {"components", {box, {{"type", "Rigidbody"}}}}}, 0},
      {"under a rigid body",
       {{"name", "X"},
        {"components", {{{"type", "Rigidbody"}}}},
        {"children", {{{"name", "Y"}, {"components", {box}}}}}},
       0},
      {"on a walker", {{"name", "X"}, {"components", {box, {{"type", "NavMeshAgent"}}}}}, 0},
  };
  NavRoom plain;
  // The baseline comes from a room without extra nodes. `triangles` holds three entries per
  // triangle, so the floor's box and the level's box give 2 x 12 = 24. The walker adds nothing, as
  // its sphere is a trigger and it carries an agent.
  const std::size_t base = [&] {
    plain.play();
    auto* s = plain.world().scene().find("/Level")->getComponent<NavMeshSurface>();
    return NavGeometry::ofSurface(*s).triangles.size() / 3;
  }();
  EXPECT_EQ(base, 24u);  // the shared floor and the level's box, each once
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomLayout layout;
    layout.extraNodes = json::array({c.node});
    NavRoom room(layout);
    room.play();
    auto* surface = room.world().scene().find("/Level")->getComponent<NavMeshSurface>();
    EXPECT_EQ(NavGeometry::ofSurface(*surface).triangles.size() / 3, base + c.triangles);
  }
}

TEST(NavBake, TheSameSceneBakesTheSameBytes) {
  NavRoom room;
  const auto file = room.folder.path() / "nav/room.navmesh";
  const std::vector<std::uint8_t> first = readBytes(file);
  std::filesystem::remove(file);
  room.bake();
  EXPECT_EQ(readBytes(file), first);
  // Two failed reads would both be empty and compare equal, so the size check rules out that
  // neither bake left a file.
  EXPECT_GT(first.size(), 100u);
}

TEST(NavBake, AMissingOrStaleBakeIsALoadProblemNamingTheSurfaceAndTheFile) {
  struct Case {
    const char* name;
    std::function<void(NavRoom&)> change;
    std::vector<std::string> said;  // pieces of the one problem's message
  };
  const Case cases[] = {
      {"missing",
       [](NavRoom& r) { std::filesystem::remove(r.folder.path() / "nav/room.navmesh"); },
       {"room.json:", "/nodes/1/components/0/navMesh", "/Level",
        "\"nav/room.navmesh\" (no such file in the assets folder)", "build the game again"}},
      {"box moved",
       [](NavRoom& r) {
         // Only the scene changes, since `rewrite` leaves the bake alone: the box now spans x from
         // -0.5 to 1.5 where the mesh was cut for -1 to 1.
         RoomLayout moved;
         moved.boxCenter.x = 0.5f;
         r.rewrite(moved);
       },
       {"room.json:", "/Level", "\"nav/room.navmesh\"", "older than the scene"}},
      {"radius changed",
       [](NavRoom& r) {
         // The geometry stays the same here, so staleness has to be noticed from the surface's
         // bake settings: 0.3 against the baked 0.15.
         RoomLayout wider;
         wider.agentRadius = 0.3f;
         r.rewrite(wider);
       },
       {"/Level", "\"nav/room.navmesh\"", "older than the scene"}},
      {"damaged",
       [](NavRoom& r) {
         const auto file = r.folder.path() / "nav/room.navmesh";
         std::vector<std::uint8_t> bytes = readBytes(file);
         // XOR with a nonzero value is certain to change the byte, and the length stays the same,
         // so the refusal has to come from the contents and not from a size test.
         bytes[bytes.size() / 2] ^= 0x5a;
         writeBytes(file, bytes);
       },
       {"/Level", "\"nav/room.navmesh\"", "damaged navigation mesh"}},
      {"cut short",
       [](NavRoom& r) {
         const auto file = r.folder.path() / "nav/room.navmesh";
         std::vector<std::uint8_t> bytes = readBytes(file);
         bytes.resize(20);
         writeBytes(file, bytes);
       },
       {"\"nav/room.navmesh\"", "too short"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavRoom room;
    // A fresh room has to pass first, otherwise the one problem counted below might not come from
    // `change`.
    ASSERT_TRUE(room.check().ok()) << room.check().text();
    c.change(room);
    const LoadReport report = room.check();
    ASSERT_EQ(report.problems.size(), 1u) << report.text();
    for (const std::string& piece : c.said)
      EXPECT_NE(report.text().find(piece), std::string::npos) << piece << "\n" << report.text();
  }
}

TEST(NavBake, ARebakeMakesAStaleSceneFreshAgain) {
  NavRoom room;
  RoomLayout moved;
  moved.boxCenter.z = 1.0f;
  room.rewrite(moved);
  ASSERT_FALSE(room.check().ok());
  room.bake();
  EXPECT_TRUE(room.check().ok()) << room.check().text();
}

TEST(NavBake, TheGameRefusesToPlayAStaleBake) {
  NavRoom room;
  RoomLayout moved;
  moved.boxCenter.x = -0.7f;
  room.rewrite(moved);
  std::ofstream(room.folder.path() / "house.json") << R"({"nodes": []})";  // marks an assets folder
  TempFolder scratch;
  for (const char* command : {"check", "play"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {command};
    if (std::string(command) == "play") {
      args.insert(args.end(), {"--headless", "--frames", "5", "--assets",
                               room.folder.path().string(), "--scene", room.sceneFile.string()});
    } else {
      args.insert(args.end(), {"--assets", room.folder.path().string(), room.sceneFile.string()});
    }
    const PounceRun run = runPounce(args, scratch, false);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE((run.out + run.err).find("older than the scene"), std::string::npos)
        << run.out << run.err;
  }
}

TEST(NavMesh, RefusesFilesThatAreNotMeshes) {
  std::string error;
  const std::vector<std::uint8_t> text = {'{', '}', '\n'};
  EXPECT_EQ(NavMesh::read(text, error), nullptr);
  EXPECT_EQ(error, "too short for a navigation mesh");
  // Long enough to get past the length test that stops the three bytes above, so the contents
  // decide this time.
  std::vector<std::uint8_t> other(200, 0x41);
  EXPECT_EQ(NavMesh::read(other, error), nullptr);
  EXPECT_EQ(error, "not a navigation mesh file");
}

// A baked tile's sections, to damage one field of it at a time.
struct Tile {
  std::vector<std::uint8_t> bytes;

  // Copied out because a byte buffer promises no alignment for the struct. It is read anew at each
  // call, so an edit to a count in the header moves the offsets computed afterwards.
  dtMeshHeader header() const {
    dtMeshHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    return h;
  }
  // The section offsets form a chain, each starting where the one before ends, in Detour's tile
  // order. Ten vertices of three floats, for example, put the polygons 120 bytes after the
  // vertices. The header alone is rounded up to four bytes, as the later elements' sizes are
  // multiples of four already.
  std::size_t vertsAt() const { return dtAlign4(static_cast<int>(sizeof(dtMeshHeader))); }
  std::size_t polysAt() const { return vertsAt() + sizeof(float) * 3 * header().vertCount; }
  std::size_t linksAt() const { return polysAt() + sizeof(dtPoly) * header().polyCount; }
  std::size_t detailsAt() const { return linksAt() + sizeof(dtLink) * header().maxLinkCount; }
  std::size_t detailTrisAt() const {
    return detailsAt() + sizeof(dtPolyDetail) * header().detailMeshCount +
           sizeof(float) * 3 * header().detailVertCount;
  }
  std::size_t nodesAt() const { return detailTrisAt() + 4 * header().detailTriCount; }
  template <class T>
  void change(std::size_t at, const std::function<void(T&)>& edit) {
    // Copying out and back avoids touching unaligned memory through a T pointer. There is no
    // bounds check: T must be trivially copyable, and `at` plus its size must lie within `bytes`.
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    edit(value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
  }
};

// Damage that keeps the file's checksum right (as a tool rewriting the file would) still has to
// stop at the tile check: Detour trusts every count and corner it reads.
TEST(NavMesh, RefusesResealedTilesThatDetourWouldReadOutOfBounds) {
  NavRoom room;
  const std::vector<std::uint8_t> file = readBytes(room.folder.path() / "nav/room.navmesh");
  constexpr std::size_t fileHeader = 56;
  const Tile baked{{file.begin() + fileHeader, file.end()}};
  struct Case {
    const char* name;
    std::function<void(Tile&)> damage;
    const char* why;  // empty: the tile is whole
  };
  const Case cases[] = {
      {"untouched", [](Tile&) {}, ""},
      {"a corner far away",
       [](Tile& t) { t.change<float>(t.vertsAt(), [](float& x) { x = 1e30f; }); },
       "corners outside the tile"},
      {"bounds far away",
       [](Tile& t) { t.change<dtMeshHeader>(0, [](dtMeshHeader& h) { h.bmin[0] = -1e30f; }); },
       "bounds out of range"},
      {"detail without its boundary",
       [](Tile& t) {
         // A detail triangle is four bytes, three corner indices and then a flag byte that marks
         // boundary edges; the flag of triangle 2 is at 4 * 2 + 3 = 11. Clearing them all leaves
         // no triangle claiming a boundary edge.
         for (int i = 0; i < t.header().detailTriCount; ++i)
           t.change<std::uint8_t>(t.detailTrisAt() + 4 * i + 3, [](std::uint8_t& f) { f = 0; });
       },
       "no edge on its boundary"},
      {"a detail base that wraps round",
       [](Tile& t) {
         t.change<dtPolyDetail>(t.detailsAt(), [](dtPolyDetail& d) {
           // In 32-bit unsigned arithmetic UINT_MAX + 1 is 0, so a check that merely added base
           // and count would accept this; the range has to be tested without wrapping.
           d.vertBase = UINT_MAX;
           d.vertCount = 1;
         });
       },
       "detail outside the tile"},
      {"a search node jumping past the lowest int",
       [](Tile& t) { t.change<dtBVNode>(t.nodesAt(), [](dtBVNode& n) { n.i = INT_MIN; }); },
       "points outside the tile"},
      {"no room for links",
       [](Tile& t) {
         // The links are cut out while the header still holds their count, and the count is zeroed
         // afterwards; the other way round the erase would remove nothing. With both changed the
         // later sections still line up, so the lack of links is the sole damage.
         const auto from = t.bytes.begin() + static_cast<std::ptrdiff_t>(t.linksAt());
         t.bytes.erase(
             from, from + static_cast<std::ptrdiff_t>(sizeof(dtLink) * t.header().maxLinkCount));
         t.change<dtMeshHeader>(0, [](dtMeshHeader& h) { h.maxLinkCount = 0; });
       },
       "no room for links"},
      {"a sliver",
       [](Tile& t) {
         // The width stays positive, so a test for inverted bounds alone would not catch it.
         t.change<dtMeshHeader>(0, [](dtMeshHeader& h) { h.bmax[0] = h.bmin[0] + 3e-6f; });
       },
       "narrower than a centimetre"},
      {"no polygons",
       [](Tile& t) { t.change<dtMeshHeader>(0, [](dtMeshHeader& h) { h.polyCount = 0; }); },
       "no polygons"},
  };
  // The search node case edits the first bounding volume node, so the tile must have one. Detour
  // negates a negative `i` to get how far to skip, and INT_MIN has no positive counterpart in an
  // int.
  ASSERT_GT(baked.header().bvNodeCount, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tile tile = baked;
    c.damage(tile);
    std::string error;
    const auto mesh = NavMesh::read(NavMesh::write(tile.bytes, 0, {}), error);
    // The untouched tile goes through the same write and read, which shows that the repacking is
    // not what gets the others refused.
    if (std::string(c.why).empty()) {
      EXPECT_NE(mesh, nullptr) << error;
    } else {
      EXPECT_EQ(mesh, nullptr);
      EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
  }
}

// Detour walks a grid of tile-sized cells under the search box: a box far wider than the tile
// must not cost one step per cell.
TEST(NavMesh, AnswersASearchFarWiderThanItsTile) {
  NavRoom room;
  std::string error;
  const auto mesh = NavMesh::read(readBytes(room.folder.path() / "nav/room.navmesh"), error);
  ASSERT_NE(mesh, nullptr) << error;
  // This point is on open floor, since the box reaches only to z = -0.3 and the agent's radius to
  // about -0.45, so the nearest point is the query point itself however wide the search.
  const NavPoint near = mesh->nearest({0.0f, 0.0f, -2.0f}, glm::vec3(1.5e5f));
  ASSERT_TRUE(near);
  EXPECT_NEAR(near.position.z, -2.0f, 0.01f);
  EXPECT_FALSE(mesh->nearest({1e30f, 0.0f, 0.0f}, glm::vec3(1.0f)));
  EXPECT_FALSE(
      mesh->nearest({0.0f, 0.0f, 0.0f}, glm::vec3(std::numeric_limits<float>::infinity())));
}

}  // namespace
}  // namespace pounce::testing
