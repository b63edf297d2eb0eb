// Node paths in scene files: "/A/B" from the top of the scene being loaded; anything else is
// relative to the node holding the field ("Child", "./Child", "../Sibling", "." for itself).
// In a template, paths are relative and may not leave the template's copy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pounce {

class Node;

/// The node `path` names, read from `from` or (absolute) from the new top nodes `top`. With a
/// `frame` (the root of the template copy the path was written in), the path must stay inside
/// it. A name shared by siblings on the way is ambiguous. nullptr with `why` otherwise.
[[nodiscard]] Node* resolveNodePath(std::string_view path, Node* from, const Node* frame,
                                    const std::vector<Node*>& top, std::string& why);

}  // namespace pounce
