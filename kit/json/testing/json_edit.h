// Changed copies of JSON values for tests: a member set, removed or appended at a path.
//
//   kit::Json row = kit::testing::jsonWith(fixture, {"downloads", "android"}, "http://host.test/a.apk");
//   row = kit::testing::jsonWithout(row, {"days", 1, "workEnd"});
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "kit/json/json.h"

namespace kit::testing {

// One step of a path: a member name or an array index.
struct JsonStep {
  JsonStep(const char* name) : key(name) {}
  JsonStep(std::string_view name) : key(name) {}
  JsonStep(int position) : index(static_cast<std::size_t>(position)), isIndex(true) {}
  std::string_view key;
  std::size_t index = 0;
  bool isIndex = false;
};

// The value with the member at the path set (replaced where it stands, or added); missing objects on
// the way are made. An index must name an existing element.
Json jsonWith(const Json& value, std::initializer_list<JsonStep> path, Json member);
// The value without the member at the path (unchanged when absent).
Json jsonWithout(const Json& value, std::initializer_list<JsonStep> path);
// The same two edits on a path held in a container.
Json jsonWith(const Json& value, std::span<const JsonStep> path, Json member);
Json jsonWithout(const Json& value, std::span<const JsonStep> path);
// The value with an element appended to the array at the path.
Json jsonAppended(const Json& value, std::initializer_list<JsonStep> path, Json element);

}  // namespace kit::testing
