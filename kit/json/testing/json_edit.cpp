// Path edits of immutable JSON values for tests.
#include "kit/json/testing/json_edit.h"

#include <functional>
#include <span>
#include <vector>

#include "kit/core/errors.h"

namespace kit::testing {
namespace {

using EditLeaf = std::function<Json(const Json&)>;

// Edits immutable JSON by recursing down a path, applying a leaf function at its end and
// rebuilding each container on the way back, so the input stays as it was. Setting, removing and
// appending share this walk and differ in the leaf they pass. Removal walks only to the parent,
// since a member is taken out of the object that holds it. An index step must name an existing
// element, or ArgumentError is thrown.
Json editJsonAt(const Json& value, std::span<const JsonStep> path, const EditLeaf& edit) {
  if (path.empty()) return edit(value);
  const JsonStep& step = path.front();
  if (step.isIndex) {
    if (!value.isArray() || step.index >= value.size()) throw ArgumentError("JSON path: no such element");
    std::vector<Json> elements(value.elements().begin(), value.elements().end());
    elements[step.index] = editJsonAt(elements[step.index], path.subspan(1), edit);
    return Json::array(std::move(elements));
  }
  JsonObjectBuilder object(value);
  // A missing member continues from a default Json, on which the next key step builds an object.
  const Json* found = value.isObject() ? value.find(step.key) : nullptr;
  object.set(step.key, editJsonAt(found ? *found : Json(), path.subspan(1), edit));
  return object.build();
}

}  // namespace

Json jsonWith(const Json& value, std::initializer_list<JsonStep> path, Json member) {
  // The span points into the initializer list's array, which lives only until the caller's full
  // expression ends, so it must not be kept.
  return jsonWith(value, std::span(path.begin(), path.size()), std::move(member));
}

Json jsonWith(const Json& value, std::span<const JsonStep> path, Json member) {
  // The old value is ignored, so an empty path returns the member itself.
  return editJsonAt(value, path, [&](const Json&) { return member; });
}

Json jsonWithout(const Json& value, std::initializer_list<JsonStep> path) {
  return jsonWithout(value, std::span(path.begin(), path.size()));
}

Json jsonWithout(const Json& value, std::span<const JsonStep> steps) {
  // This must come first: back() on an empty span is undefined.
  if (steps.empty()) throw ArgumentError("JSON path: empty");
  const JsonStep& last = steps.back();
  return editJsonAt(value, steps.first(steps.size() - 1), [&](const Json& parent) {
    if (!parent.isObject()) return parent;
    return JsonObjectBuilder(parent).remove(last.key).build();
  });
}

Json jsonAppended(const Json& value, std::initializer_list<JsonStep> path, Json element) {
  return editJsonAt(value, std::span(path.begin(), path.size()), [&](const Json& array) {
    std::vector<Json> elements(array.elements().begin(), array.elements().end());
    elements.push_back(element);
    return Json::array(std::move(elements));
  });
}

}  // namespace kit::testing
