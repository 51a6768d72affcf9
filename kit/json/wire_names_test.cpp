// Tests of the lookups in an enumeration's table of stored texts.
#include "kit/json/wire_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using namespace kit::json;

// Checks the lookups both ways on a two-entry table, where a text must match exactly, case and
// spaces included. One enumerator is left out of the table so that the reverse lookup has a value
// to miss.
enum class Stage { open, done, archived };
constexpr WireName<Stage> kStages[] = {{"open", Stage::open}, {"done", Stage::done}};

TEST(WireNames, AnswerOnlyExactEntriesBothWays) {
  struct Case {
    std::string_view wire;
    std::optional<Stage> value;
  };
  const Case cases[] = {
      {"open", Stage::open},   {"done", Stage::done}, {"Done", std::nullopt},
      {" done", std::nullopt}, {"", std::nullopt},    {"closed", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(valueOfWire(kStages, c.wire), c.value) << c.wire;
    // Only rows with a value go back, since dereferencing an empty optional is undefined.
    if (c.value) EXPECT_EQ(wireOfValue(kStages, *c.value), c.wire);
  }
  EXPECT_EQ(wireOfValue(kStages, Stage::archived), std::nullopt);
}

}  // namespace
