/*
 * Checks how a stored registry value, or its absence, maps to dark, light or no decision.
 */
#include "runner/shared/system_theme.h"

#include <gtest/gtest.h>

#include <optional>

namespace talvaris::runner {
namespace {

TEST(SystemTheme, AppModeValueGivesTheTitleBar) {
  struct Row {
    const char* name;
    std::optional<RegistryValue> value;
    std::optional<bool> dark;
  };
  constexpr std::uint32_t kRegistryString = 1;
  // The bytes are little-endian: {0, 1, 0, 0} reads as 256, so that row fails if only the first
  // byte is examined. The string row has the wrong type as well as the wrong size.
  const Row rows[] = {
      {"0: dark apps", RegistryValue{.type = kRegistryDword, .data = {0, 0, 0, 0}}, true},
      {"1: light apps", RegistryValue{.type = kRegistryDword, .data = {1, 0, 0, 0}}, false},
      {"any other number: light", RegistryValue{.type = kRegistryDword, .data = {0, 1, 0, 0}}, false},
      {"missing: unchanged", std::nullopt, std::nullopt},
      {"a string: unchanged", RegistryValue{.type = kRegistryString, .data = {'0', 0}}, std::nullopt},
      {"too short: unchanged", RegistryValue{.type = kRegistryDword, .data = {0, 0}}, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(darkTitleBar(row.value), row.dark);
  }
}

}  // namespace
}  // namespace talvaris::runner
