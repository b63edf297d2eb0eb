/*
 * Reads typed members out of a JSON object and turns each problem into an error on a FieldContext.
 * The JsonObject constructor checks the object's kind and keys first; the readers then look
 * members up through find() and write their output only when the value passes. Each member's key
 * is pushed before its error and popped after, so the context's path stays balanced.
 */
#include "engine/anim/json_members.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace pounce::anim_detail {

// Only errors sent through this wrapper are counted; those reported straight to the inner context
// are not.
void CountingContext::error(std::string_view expected, std::string_view found) {
  ++errors_;
  inner_.error(expected, found);
}

JsonObject::JsonObject(const nlohmann::json& data, FieldContext& ctx, std::string_view what,
                       std::initializer_list<std::string_view> known)
    : data_(data), ctx_(ctx) {
  if (!data.is_object()) {
    // valid_ stays false, so find() returns null for every key and the one error is not followed
    // by more about absent members.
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
    // An unknown key is an error, but the object stays valid and its known members can still be
    // read.
    ctx.push(it.key());
    ctx.error("one of the keys " + names, inQuotes(it.key()));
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

void JsonObject::number(std::string_view key, float& out, float min, float max, bool exclusive) {
  with(key, [&](const nlohmann::json& v) {
    const std::string expected = exclusive
                                     ? fmt::format("a number above {} and at most {}", min, max)
                                     : fmt::format("a number from {} to {}", min, max);
    // Checked as read, before it is a float: beyond float range it would become infinity.
    const double d = v.is_number() ? v.get<double>() : std::nan("");
    // NaN stands for a value that is not a number and fails both comparisons, so the negated range
    // test rejects it too. With min 0, max 100 and exclusive set, 0 is refused and 100 accepted.
    if (!(d >= min && d <= max) || (exclusive && d == min)) {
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
  // The kind is tested first because get_ref throws on a value that is not a string. An empty text
  // is an error even when the member is optional.
  if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
    ctx_.push(key);
    ctx_.error("a text that is not empty", describeJson(*v));
    ctx_.pop();
    return false;
  }
  out = v->get<std::string>();
  return true;
}

}  // namespace pounce::anim_detail
