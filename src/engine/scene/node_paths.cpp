/*
 * Walks a path one segment at a time, with nullptr standing for the top of the scene, and stops
 * with a reason at the first segment that cannot be followed.
 */
#include "engine/scene/node_paths.h"

#include "engine/core/log.h"
#include "engine/core/node.h"

#include <fmt/format.h>

#include <algorithm>

namespace pounce {

Node* resolveNodePath(std::string_view path, Node* from, const Node* frame,
                      const std::vector<Node*>& top, std::string& why) {
  const std::string written = inQuotes(path);
  auto fail = [&](const std::string& reason) -> Node* {
    why = written + " (" + reason + ")";
    return nullptr;
  };
  if (path.empty()) {
    why = "an empty text";
    return nullptr;
  }
  Node* at = from;  // nullptr: the top of the scene
  if (path.front() == '/') {
    if (frame)
      return fail("a path from the top of the scene, but paths in a template are relative");
    at = nullptr;
    path.remove_prefix(1);
  }
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty segments are skipped like ".", so "A//B/" means "A/B".
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Tested before the step up, so a path that leaves the template and comes back in is refused
      // too.
      if (at && at == frame) return fail("it leaves the template it is written in");
      if (!at) return fail("it goes above the top of the scene");
      // A node listed in `top` steps to the top of the scene, not to its parent(), which keeps the
      // walk among the given nodes.
      at = std::find(top.begin(), top.end(), at) != top.end() ? nullptr : at->parent();
      continue;
    }
    Node* match = nullptr;
    int count = 0;
    auto consider = [&](Node* n) {
      // Counting goes on after the first match so that a shared name is reported instead of
      // silently picking one.
      if (n->alive() && n->name() == part) {
        match = match ? match : n;
        ++count;
      }
    };
    if (at) {
      for (const auto& c : at->children()) consider(c.get());
    } else {
      for (Node* n : top) consider(n);
    }
    const std::string where = at ? "under " + at->path() : "at the top of the scene";
    if (count == 0) return fail("no node named \"" + std::string(part) + "\" " + where);
    if (count > 1)
      return fail(std::to_string(count) + " nodes named \"" + std::string(part) + "\" " + where);
    at = match;
  }
  // Reached by "/" alone, or by ".." from a top node.
  if (!at) return fail("the top of the scene, not a node");
  return at;
}

}  // namespace pounce
