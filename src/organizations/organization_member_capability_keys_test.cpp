// How a change of the member's capability keys moves one right.
#include "src/organizations/organization_member_capability_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/core/errors.h"

namespace talvaris {
namespace {

using Keys = kit::AsyncValue<std::set<std::string>>;

// Runs capabilityKeyChange over a table of before and after states, asking about "devices.view" in
// each row. An expected std::nullopt means no reportable move, which differs from false, a right
// that was withdrawn.
Keys with(std::set<std::string> keys) {
  return Keys::data(std::move(keys));
}

TEST(CapabilityKeyChange, MovesOnlyWhenBothSidesAreKnownAndTheRightChanged) {
  struct Case {
    const char* name;
    std::optional<Keys> previous;
    Keys next;
    std::optional<bool> change;
  };
  // The row held on both sides also gains "x.y", showing that a change to another key is not
  // reported.
  const std::vector<Case> cases = {
      {"granted", with({"other.view"}), with({"other.view", "devices.view"}), true},
      {"withdrawn", with({"devices.view"}), with({}), false},
      {"held on both sides", with({"devices.view"}), with({"devices.view", "x.y"}), std::nullopt},
      {"missing on both sides", with({}), with({"other.view"}), std::nullopt},
      {"no keys before", std::nullopt, with({"devices.view"}), std::nullopt},
      {"keys were loading before", Keys::loading(), with({"devices.view"}), std::nullopt},
      {"keys load again", with({"devices.view"}), Keys::loading(), std::nullopt},
      {"the read failed", with({"devices.view"}), Keys::error(kit::StateError("read failed")), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An absent previous becomes a null pointer, while the loading row passes a real object
    // without keys; both must give no change.
    const Keys* previous = c.previous ? &*c.previous : nullptr;
    EXPECT_EQ(capabilityKeyChange(previous, c.next, "devices.view"), c.change);
  }
}

}  // namespace
}  // namespace talvaris
