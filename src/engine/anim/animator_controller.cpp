/*
 * Turns the JSON form of a controller into an AnimatorController whose transitions, conditions and
 * speed multipliers refer to states and parameters by index instead of by name. Both entry points,
 * one for a file and one for text in memory, hand parsed JSON to fromJson, which runs a
 * ControllerReader over it. The order of reading matters: parameters come first, then all state
 * names, then the state bodies, then the default state and the any-state transitions, since each
 * step looks up names that earlier ones stored. Reading goes on after a problem so that one pass
 * can report several, and fromJson then discards the partly filled controller.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/json_members.h"
#include "engine/core/log.h"
#include "engine/scene/document_context.h"

#include <fmt/format.h>

#include <cmath>

namespace pounce {

using anim_detail::JsonObject;

// Bool is handled by the default branch, which also gives every path a return value. The readers
// here use the name only in error texts.
const char* parameterTypeName(ParameterType t) noexcept {
  switch (t) {
    case ParameterType::Float:
      return "float";
    case ParameterType::Int:
      return "int";
    case ParameterType::Trigger:
      return "trigger";
    default:
      return "bool";
  }
}

// Linear search by exact name. Callers must test for -1 before casting the result to an unsigned
// index, where it would become a huge number.
int AnimatorController::findState(std::string_view stateName) const noexcept {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int AnimatorController::findParameter(std::string_view parameterName) const noexcept {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameterName) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

namespace {

// Parameter values and thresholds as they are kept: an int's within int range, a float's within
// float range (beyond it the value would read as infinity).
bool isWholeInt(const nlohmann::json& v) {
  // The bound is symmetric, so -2147483648 is refused although an int could hold it. The test is
  // on the value and not on how it is written: 3.0 passes, 3.5 does not.
  return v.is_number() && v.get<double>() == std::floor(v.get<double>()) &&
         std::abs(v.get<double>()) <= 2147483647.0;
}
bool fitsFloat(const nlohmann::json& v) {
  return v.is_number() && std::abs(v.get<double>()) <= anim_detail::kLargestFloat;
}

// Reads one controller through the context, which also loads the clip files it names.
class ControllerReader {
 public:
  // Keeps references to the controller and the context, so both must outlive the reader; fromJson
  // uses it as a temporary within one statement.
  ControllerReader(AnimatorController& out, std::string clipFolder, FieldContext& ctx)
      : c_(out), clipFolder_(std::move(clipFolder)), ctx_(ctx) {}

  void read(const nlohmann::json& data) {
    JsonObject o(data, ctx_, "a controller object",
                 {"speed", "parameters", "defaultState", "states", "anyState"});
    if (!o.valid()) {
      return;
    }
    o.number("speed", c_.speed, 0.0f, anim_detail::kFastest);
    // Has to come before the states and any-state transitions: their speed multipliers and
    // conditions call findParameter, which would return -1 for every name while the list is still
    // empty.
    o.with("parameters", [&](const nlohmann::json& p) { readParameters(p); });
    if (!o.with("states", [&](const nlohmann::json& s) { readStates(s); })) {
      o.missing("states", "an object of states by name");
    }
    std::string initial;
    // With no states, an error about "states" has already been reported, so the lookup is skipped
    // rather than adding a second one that offers "(none)" as the choices.
    if (o.text("defaultState", initial, true) && !c_.states.empty()) {
      c_.defaultState = c_.findState(initial);
      if (c_.defaultState < 0) {
        ctx_.push("defaultState");
        ctx_.error("one of the states " + stateNames(), inQuotes(initial));
        ctx_.pop();
        // Puts the index back in range. The error just reported still makes fromJson return null.
        c_.defaultState = 0;
      }
    }
    // Read after the states, because the targets of these transitions are resolved with findState.
    o.with("anyState", [&](const nlohmann::json& list) {
      readTransitions(list, c_.anyStateTransitions, true);
    });
  }

 private:
  // Builds the list of choices for error texts: states idle and run give "idle", "run", each in
  // its own quotes.
  std::string stateNames() const {
    std::string names;
    for (const auto& s : c_.states) {
      names += (names.empty() ? "\"" : ", \"") + s.name + "\"";
    }
    return names.empty() ? "(none)" : names;
  }
  std::string parameterNames() const {
    std::string names;
    for (const auto& p : c_.parameters) {
      names += (names.empty() ? "\"" : ", \"") + p.name + "\"";
    }
    return names.empty() ? "(none)" : names;
  }

  void readParameters(const nlohmann::json& data) {
    if (!data.is_object()) {
      return ctx_.error("an object of parameters by name", describeJson(data));
    }
    // nlohmann::json objects iterate in key order by default, so parameter indices follow the
    // sorted names, not the order in the file.
    for (auto it = data.begin(); it != data.end(); ++it) {
      ctx_.push(it.key());
      AnimatorParameter p;
      p.name = it.key();
      // Either "walk": "bool" or "walk": {"type": "bool", "default": true}.
      const bool shorthand = it.value().is_string();
      const nlohmann::json* type = shorthand ? &it.value() : nullptr;
      const nlohmann::json* def = nullptr;
      // The long form. The two pointers are used after this JsonObject has gone out of scope, so
      // they have to point into the JSON data itself.
      if (!shorthand) {
        JsonObject o(it.value(), ctx_,
                     "a parameter type text or object {\"type\": ..., \"default\": ...}",
                     {"type", "default"});
        type = o.find("type");
        def = o.find("default");
        if (o.valid() && !type) {
          o.missing("type", "\"bool\", \"float\", \"int\" or \"trigger\"");
        }
      }
      if (type) {
        if (!shorthand) {
          ctx_.push("type");
        }
        // A type that is not text matches none of the four names and so ends in the same error as
        // an unknown one.
        const std::string t = type->is_string() ? type->get<std::string>() : "";
        if (t == "bool") {
          p.type = ParameterType::Bool;
        } else if (t == "float") {
          p.type = ParameterType::Float;
        } else if (t == "int") {
          p.type = ParameterType::Int;
        } else if (t == "trigger") {
          p.type = ParameterType::Trigger;
        } else {
          ctx_.error("\"bool\", \"float\", \"int\" or \"trigger\"", describeJson(*type));
        }
        if (!shorthand) {
          ctx_.pop();
        }
      }
      // Handled after the type, because p.type decides which values readDefault accepts.
      if (def) {
        ctx_.push("default");
        readDefault(*def, p);
        ctx_.pop();
      }
      // Stored even when its type or default was wrong, so that conditions naming it still find it
      // and do not add misleading "one of the parameters" errors.
      c_.parameters.push_back(std::move(p));
      ctx_.pop();
    }
  }

  // Stores every kind of default as a double: true becomes 1.0, the int 3 becomes 3.0. When the
  // value is refused, the default stays 0.
  void readDefault(const nlohmann::json& v, AnimatorParameter& p) {
    switch (p.type) {
      case ParameterType::Bool:
      case ParameterType::Trigger:
        if (!v.is_boolean()) {
          return ctx_.error("true or false", describeJson(v));
        }
        p.defaultValue = v.get<bool>() ? 1.0 : 0.0;
        return;
      case ParameterType::Int:
        if (!isWholeInt(v)) {
          return ctx_.error("a whole number", describeJson(v));
        }
        p.defaultValue = v.get<double>();
        return;
      case ParameterType::Float:
        if (!fitsFloat(v)) {
          return ctx_.error("a number that fits a float", describeJson(v));
        }
        // Goes through float on purpose: 0.1 is kept as about 0.100000001, the same value
        // readCondition gets for a threshold of 0.1, so the two compare equal.
        p.defaultValue = static_cast<double>(v.get<float>());
        return;
    }
  }

  void readStates(const nlohmann::json& data) {
    if (!data.is_object() || data.empty()) {
      return ctx_.error("an object of at least one state by name", describeJson(data));
    }
    // Names first, so that transitions may point at states written after them.
    for (auto it = data.begin(); it != data.end(); ++it) {
      c_.states.emplace_back();
      c_.states.back().name = it.key();
    }
    std::size_t i = 0;
    // Iterates the same unchanged object again, so i matches the entry made for this key above. No
    // state is added during this pass, which keeps the reference given to readState valid while
    // its transitions are filled in.
    for (auto it = data.begin(); it != data.end(); ++it, ++i) {
      ctx_.push(it.key());
      readState(it.value(), c_.states[i]);
      ctx_.pop();
    }
  }

  void readState(const nlohmann::json& data, AnimatorState& s) {
    JsonObject o(data, ctx_, "a state object",
                 {"clip", "speed", "speedParameter", "loop", "transitions"});
    if (!o.valid()) {
      return;
    }
    o.with("clip", [&](const nlohmann::json& v) { s.clip = readClip(v, s.name); });
    // The clip must be read before this line. Its own flag is the starting value, which a "loop"
    // member of the state then replaces: a looping clip in a state with "loop": false gives false.
    s.loop = s.clip && s.clip->loop;
    o.flag("loop", s.loop);
    o.number("speed", s.speed, 0.0f, anim_detail::kFastest);
    std::string multiplier;
    if (o.text("speedParameter", multiplier, false)) {
      s.speedParameter = c_.findParameter(multiplier);
      // The test for -1 comes first so that the index below is never made from a negative number.
      // An int parameter is refused as well; only a float one may scale the speed.
      if (s.speedParameter < 0 ||
          c_.parameters[static_cast<std::size_t>(s.speedParameter)].type != ParameterType::Float) {
        ctx_.push("speedParameter");
        ctx_.error("the name of a float parameter", inQuotes(multiplier));
        ctx_.pop();
        s.speedParameter = -1;
      }
    }
    o.with("transitions",
           [&](const nlohmann::json& list) { readTransitions(list, s.transitions, false); });
  }

  // An inline object is built on the spot with the state's name passed along as the clip's name;
  // text is taken as a file path and joined to the controller's folder, so "walk.json" in folder
  // "chars/cat" becomes "chars/cat/walk.json".
  std::shared_ptr<AnimationClip> readClip(const nlohmann::json& v, const std::string& stateName) {
    if (v.is_object()) {
      return AnimationClip::fromJson(v, stateName, ctx_);
    }
    if (!v.is_string()) {
      ctx_.error("a clip file path relative to this file's folder, or a clip object",
                 describeJson(v));
      return nullptr;
    }
    // The asset library keeps it inside the assets folder (links too) and shares one clip a file.
    const std::string path =
        (std::filesystem::path(clipFolder_) / v.get<std::string>()).generic_string();
    // The cast is unchecked. It is right only because the type requested by typeid is the type
    // cast to, so change both together. A null result stays null.
    return std::static_pointer_cast<AnimationClip>(ctx_.loadAsset(typeid(AnimationClip), path));
  }

  // Shared by state and any-state lists; fromAny only adds "toSelf" to the members the object may
  // have. Entries keep their array order, which is the order in which transitions are checked.
  void readTransitions(const nlohmann::json& list, std::vector<AnimatorTransition>& out,
                       bool fromAny) {
    if (!list.is_array()) {
      return ctx_.error("an array of transitions", describeJson(list));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      ctx_.push(std::to_string(i));
      AnimatorTransition t;
      JsonObject o(list[i], ctx_, "a transition object",
                   fromAny ? std::initializer_list<std::string_view>{"to", "conditions", "exitTime",
                                                                     "duration", "toSelf"}
                           : std::initializer_list<std::string_view>{"to", "conditions", "exitTime",
                                                                     "duration"});
      if (o.valid()) {
        std::string to;
        if (o.text("to", to, true)) {
          // May find a state whose body has not been read yet, since readStates stores every name
          // before the first body.
          t.to = c_.findState(to);
          if (t.to < 0) {
            ctx_.push("to");
            ctx_.error("one of the states " + stateNames(), inQuotes(to));
            ctx_.pop();
          }
        }
        o.with("conditions", [&](const nlohmann::json& conds) {
          if (!conds.is_array()) {
            return ctx_.error("an array of conditions", describeJson(conds));
          }
          for (std::size_t k = 0; k < conds.size(); ++k) {
            ctx_.push(std::to_string(k));
            t.conditions.push_back(readCondition(conds[k]));
            ctx_.pop();
          }
        });
        // -1 lies outside the accepted range and so marks "not given". An exit time of 0 is a real
        // value and must stay distinct from having none: 0 sets t.exitTime, while an absent member
        // leaves it empty.
        float exit = -1.0f;
        o.number("exitTime", exit, 0.0f, anim_detail::kLatestExit);
        if (exit >= 0.0f) {
          t.exitTime = exit;
        }
        o.number("duration", t.duration, 0.0f, anim_detail::kLongestClip);
        o.flag("toSelf", t.toSelf);
        // Asks whether the member is present, not whether t.exitTime was set, so an exit time
        // refused for its value does not bring this error too. A faulty condition still adds an
        // entry to the list, with the same effect.
        if (t.conditions.empty() && !o.find("exitTime")) {
          ctx_.error("conditions or an exit time (a transition without either would fire at once)",
                     describeJson(list[i]));
        }
      }
      // Added even after errors, possibly with a target of -1; fromJson never hands out a
      // controller in that case.
      out.push_back(std::move(t));
      ctx_.pop();
    }
  }

  // Resolves the parameter first, because its type decides which other members are allowed. If the
  // name is missing or unknown it returns early, since nothing else could be checked.
  TransitionCondition readCondition(const nlohmann::json& data) {
    TransitionCondition c;
    JsonObject o(data, ctx_, "a condition object {\"parameter\": name, ...}",
                 {"parameter", "is", "greater", "less", "equals", "notEquals"});
    std::string name;
    if (!o.text("parameter", name, true)) {
      return c;
    }
    c.parameter = c_.findParameter(name);
    if (c.parameter < 0) {
      ctx_.push("parameter");
      ctx_.error("one of the parameters " + parameterNames(), inQuotes(name));
      ctx_.pop();
      return c;
    }
    const ParameterType type = c_.parameters[static_cast<std::size_t>(c.parameter)].type;
    static constexpr std::pair<const char*, ConditionMode> kCompare[] = {
        {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},
        {"notEquals", ConditionMode::NotEquals}};
    int comparisons = 0;
    for (const auto& [key, mode] : kCompare) {
      const nlohmann::json* v = o.find(key);
      if (!v) {
        continue;
      }
      // Counted before the value is checked, so a comparison with a bad threshold is reported once
      // and not also as a missing comparison.
      ++comparisons;
      c.mode = mode;
      ctx_.push(key);
      if (type != ParameterType::Float && type != ParameterType::Int) {
        ctx_.error(fmt::format("no comparison: \"{}\" is a {}", name, parameterTypeName(type)),
                   describeJson(*v));
      } else if (type == ParameterType::Int ? !isWholeInt(*v) : !fitsFloat(*v)) {
        ctx_.error(type == ParameterType::Int ? "a whole number" : "a number that fits a float",
                   describeJson(*v));
      } else {
        // Float parameters hold floats: compare with the threshold as a float too.
        c.threshold =
            type == ParameterType::Float ? static_cast<double>(v->get<float>()) : v->get<double>();
      }
      ctx_.pop();
    }
    const nlohmann::json* is = o.find("is");
    switch (type) {
      case ParameterType::Bool:
        if (!is) {
          o.missing("is", fmt::format("true or false (\"{}\" is a bool)", name));
        } else if (!is->is_boolean()) {
          ctx_.push("is");
          ctx_.error("true or false", describeJson(*is));
          ctx_.pop();
        } else {
          c.mode = is->get<bool>() ? ConditionMode::IsTrue : ConditionMode::IsFalse;
        }
        break;
      case ParameterType::Trigger:
        // Naming the trigger is the whole condition. This also replaces any mode the loop above
        // set from a comparison, which was reported there.
        c.mode = ConditionMode::Trigger;
        if (is) {
          ctx_.push("is");
          ctx_.error(fmt::format("nothing more (\"{}\" is a trigger)", name), describeJson(*is));
          ctx_.pop();
        }
        break;
      case ParameterType::Float:
      case ParameterType::Int:
        if (is) {
          ctx_.push("is");
          ctx_.error(fmt::format("greater, less, equals or notEquals (\"{}\" is a number)", name),
                     describeJson(*is));
          ctx_.pop();
        } else if (comparisons != 1) {
          // Catches both none and several: {"greater": 1, "less": 5} counts 2 and is refused. A
          // range is written as two conditions on the same parameter, as all conditions of a
          // transition must hold.
          ctx_.error(
              fmt::format("exactly one of greater, less, equals, notEquals for \"{}\"", name),
              describeJson(data));
        }
        break;
    }
    return c;
  }

  AnimatorController& c_;
  std::string clipFolder_;
  FieldContext& ctx_;
};

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const nlohmann::json& data,
                                                                 std::string name,
                                                                 std::string clipFolder,
                                                                 FieldContext& outer) {
  // Wraps the caller's context so that the problems of this read can be counted while the result
  // is decided below.
  anim_detail::CountingContext ctx(outer);
  auto controller = std::make_shared<AnimatorController>();
  controller->name = std::move(name);
  ControllerReader(*controller, std::move(clipFolder), ctx).read(data);
  // Any error drops the whole controller, so the placeholder indices left by failed lookups never
  // reach an Animator. A controller that is returned has at least one state and a valid
  // defaultState.
  if (ctx.errors() > 0 || controller->states.empty()) {
    return nullptr;
  }
  return controller;
}

std::shared_ptr<AnimatorController> loadAnimatorController(AssetLibrary& assets,
                                                           const std::filesystem::path& file,
                                                           std::string& error) {
  // Gives both the name and the clip folder: "chars/cat.json" yields the name "cat" and the folder
  // "chars", against which the clip paths in the file are resolved.
  const std::filesystem::path assetPath = assets.assetPath(file);
  return loadDocumentAsset(assets, file, error, [&](const nlohmann::json& data, FieldContext& ctx) {
    return AnimatorController::fromJson(data, assetPath.stem().string(),
                                        assetPath.parent_path().generic_string(), ctx);
  });
}

std::shared_ptr<AnimatorController> parseAnimatorController(std::string_view text,
                                                            std::string_view sourceName,
                                                            std::string& error) {
  // Shared by both steps, so problems found while parsing the text reach buildFromDocument along
  // with those found while reading the controller.
  std::vector<SceneProblem> problems;
  const auto doc = JsonDocument::parse(std::string(sourceName), text, problems);
  // The null stands where a file load has its asset library, which is why clips must be inline
  // here; the clip folder is empty for the same reason.
  return buildFromDocument(doc.get(), nullptr, problems, error,
                           [&](const nlohmann::json& data, FieldContext& ctx) {
                             return AnimatorController::fromJson(
                                 data, std::filesystem::path(sourceName).stem().string(), "", ctx);
                           });
}

}  // namespace pounce
