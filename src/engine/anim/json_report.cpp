/*
 * Loads JSON files and gathers what is wrong with their content as lines of text. While a reader
 * walks the data it pushes and pops path segments on the report, and each error combines the file,
 * the line when known and the current path into one entry. The entries are joined only when the
 * full text is asked for. Reading the file and checking a relative path are separate steps that
 * return nullopt on failure.
 */
#include "engine/anim/json_report.h"

#include "engine/core/field_types.h"
#include "engine/scene/json_document.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace pounce::anim_detail {

FileReport::FileReport(std::string file, std::string_view text)
    : file_(std::move(file)), text_(text) {}

void FileReport::error(std::string_view expected, std::string_view found) {
  std::string where = file_;
  // The text is parsed again at the first error only, and the result is kept for later ones. The
  // flag is set whatever the parse returns, so a failed one is not repeated; entries then carry no
  // line number.
  if (!text_.empty() && !placesRead_) {
    // Places are only needed once something is wrong; the scene's reader knows them.
    std::vector<SceneProblem> ignored;
    places_ = JsonDocument::parse(file_, text_, ignored);
    placesRead_ = true;
  }
  if (places_) {
    std::string pointer;
    for (const std::string& s : path_) appendPointer(pointer, s);
    where += fmt::format(":{}", places_->place(pointer).line);
  }
  std::string at;
  for (const std::string& s : path_) {
    at += "/" + s;
  }
  // An empty path means the problem is the document's root value.
  if (at.empty()) {
    at = "/";
  }
  lines_.push_back(fmt::format("{}: at {}: expected {}, found {}", where, at, expected, found));
}

void FileReport::push(std::string_view segment) {
  path_.emplace_back(segment);
}

// Calling pop_back on an empty vector is undefined, so a surplus pop is ignored.
void FileReport::pop() {
  if (!path_.empty()) {
    path_.pop_back();
  }
}

// Scene nodes, assets and templates cannot be reached through this context: each of the three
// lookups records an error at the current path and returns null.
Node* FileReport::resolveNode(std::string_view path) {
  error("no node reference (animation files cannot name scene nodes)", fmt::format("\"{}\"", path));
  return nullptr;
}

std::shared_ptr<void> FileReport::loadAsset(std::type_index, std::string_view path) {
  error("no asset reference here", fmt::format("\"{}\"", path));
  return nullptr;
}

std::shared_ptr<const Prefab> FileReport::loadPrefab(std::string_view path) {
  error("no template reference here", fmt::format("\"{}\"", path));
  return nullptr;
}

// Adds a finished line as it is, without file or path in front.
void FileReport::note(std::string line) {
  lines_.push_back(std::move(line));
}

// Lines are separated by a line break with none at the end; a report without entries gives an
// empty text.
std::string FileReport::text() const {
  std::string out;
  for (const std::string& l : lines_) {
    if (!out.empty()) {
      out += '\n';
    }
    out += l;
  }
  return out;
}

void CountingContext::error(std::string_view expected, std::string_view found) {
  ++errors_;
  inner_.error(expected, found);
}

JsonObject::JsonObject(const nlohmann::json& data, FieldContext& ctx, std::string_view what,
                       std::initializer_list<std::string_view> known)
    : data_(data), ctx_(ctx) {
  if (!data.is_object()) {
    ctx.error(what, describeJson(data));
    return;
  }
  valid_ = true;
  for (auto it = data.begin(); it != data.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) != known.end()) {
      continue;
    }
    std::string names;
    for (std::string_view k : known) {
      names += (names.empty() ? "" : ", ") + std::string(k);
    }
    ctx.push(it.key());
    ctx.error("one of the keys " + names, fmt::format("\"{}\"", it.key()));
    ctx.pop();
  }
}

const nlohmann::json* JsonObject::find(std::string_view key) const {
  if (!valid_) {
    return nullptr;
  }
  auto it = data_.find(key);
  return it == data_.end() ? nullptr : &*it;
}

void JsonObject::missing(std::string_view key, std::string_view expected) {
  ctx_.push(key);
  ctx_.error(expected, "nothing");
  ctx_.pop();
}

void JsonObject::number(std::string_view key, float& out, float min, bool exclusive) {
  with(key, [&](const nlohmann::json& v) {
    const std::string expected = exclusive ? fmt::format("a number above {}", min)
                                           : fmt::format("a number of at least {}", min);
    if (!v.is_number()) {
      return ctx_.error(expected, describeJson(v));
    }
    const double d = v.get<double>();
    if (d < min || (exclusive && d == min)) {
      return ctx_.error(expected, describeJson(v));
    }
    out = static_cast<float>(d);
  });
}

void JsonObject::flag(std::string_view key, bool& out) {
  with(key, [&](const nlohmann::json& v) {
    if (!v.is_boolean()) {
      return ctx_.error("true or false", describeJson(v));
    }
    out = v.get<bool>();
  });
}

bool JsonObject::text(std::string_view key, std::string& out, bool required) {
  const nlohmann::json* v = find(key);
  if (!v) {
    if (required && valid_) {
      missing(key, "a text");
    }
    return false;
  }
  if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
    ctx_.push(key);
    ctx_.error("a text that is not empty", describeJson(*v));
    ctx_.pop();
    return false;
  }
  out = v->get<std::string>();
  return true;
}

// `content` is filled before parsing, so the caller has the text even when the JSON is refused. It
// stays untouched when the file cannot be opened, and `error` is written only on failure.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path, std::string& content,
                                           std::string& error) {
  // Binary mode keeps the bytes as they are in the file, without line-end translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot be read (missing or not a file)", path.string());
    return std::nullopt;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  content = buffer.str();
  try {
    return nlohmann::json::parse(content);
  } catch (const nlohmann::json::parse_error& e) {
    // An error at the end of the input can lie one past the last byte, for example 11 in a text of
    // 10, so the offset is limited to the size before it is used as an iterator distance.
    const std::size_t upTo = std::min<std::size_t>(e.byte, content.size());
    const auto line =
        1 + std::count(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(upTo), '\n');
    std::string what = e.what();
    // The library starts its message with an identifier in square brackets; everything up to the
    // first "] " is dropped, and a message without it is kept whole.
    if (auto cut = what.find("] "); cut != std::string::npos) {
      what = what.substr(cut + 2);
    }
    error = fmt::format("{}:{}: not valid JSON: {}", path.string(), line, what);
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ("1e400") is refused as out of range, not as a syntax error.
    error = fmt::format("{}: not valid JSON: {}", path.string(), e.what());
    return std::nullopt;
  }
}

// Works on the path text alone and does not look at the disk. Accepted paths come back normalized,
// so "a/./b" becomes "a/b".
std::optional<std::filesystem::path> safeRelativePath(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  const std::filesystem::path p(text);
  // On Windows "C:x" and "\x" are not absolute, yet each would replace part of a folder it is
  // joined to, so root names and root directories are tested separately.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
    return std::nullopt;
  }
  // This has to come before normalizing, which would fold "a/../b" into "b"; as it stands, a ".."
  // anywhere refuses the path.
  for (const auto& part : p) {
    if (part == "..") {
      return std::nullopt;
    }
  }
  return p.lexically_normal();
}

}  // namespace pounce::anim_detail
