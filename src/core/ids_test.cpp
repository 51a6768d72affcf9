#include "src/core/ids.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "src/core/kernel_argument_error.h"

namespace talvaris {
namespace {

TEST(TypedId, TrimsUnicodeBlanksOnceAndRejectsBlankText) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> id;
  };
  const std::vector<Case> cases = {
      {"plain", "o1", "o1"},
      {"ascii blanks", "  o1\t", "o1"},
      {"no-break and ideographic spaces", "\u00A0o1\u3000", "o1"},
      {"inner blank kept", "o 1", "o 1"},
      {"empty", "", std::nullopt},
      {"only blanks", " \u00A0 ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<OrganizationId> id = OrganizationId::from(c.text);
    ASSERT_EQ(id.has_value(), c.id.has_value());
    if (id) {
      EXPECT_EQ(id->value(), *c.id);
    }
  }
}

TEST(TypedId, FromUuidNeedsTheUuidForm) {
  EXPECT_EQ(ProfileId::fromUuid(" 0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d ")->value(),
            "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
  EXPECT_EQ(ProfileId::fromUuid("p1"), std::nullopt);
  EXPECT_EQ(ProfileId::fromUuid("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4"), std::nullopt);
}

TEST(TypedId, RequireNamesTheArgumentAndTheRejectedText) {
  EXPECT_EQ(ProfileId::require(" p1 ", "profileId", "profileId nie może być pusty").value(), "p1");
  try {
    ProfileId::require(" ", "profileId", "profileId nie może być pusty");
    FAIL() << "a blank id was accepted";
  } catch (const KernelArgumentError& e) {
    EXPECT_EQ(e.argumentName(), "profileId");
    EXPECT_EQ(e.invalidValue(), " ");
    EXPECT_EQ(e.message(), "profileId nie może być pusty");
  }
  try {
    OrganizationId::require("\t");
    FAIL() << "a blank id was accepted";
  } catch (const KernelArgumentError& e) {
    EXPECT_EQ(e.argumentName(), "id");
    EXPECT_EQ(e.message(), "nie może być pusty");
  }
}

TEST(TypedId, ComparesByTextAndHashes) {
  const OrganizationId a = *OrganizationId::from("a");
  const OrganizationId b = *OrganizationId::from(" b");
  EXPECT_LT(a, b);
  EXPECT_EQ(a, *OrganizationId::from("a "));
  EXPECT_TRUE(a == "a");
  EXPECT_FALSE(a == " a");  // text compares exactly, as on the wire
  std::unordered_set<OrganizationId> set{a, b, *OrganizationId::from("a")};
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace talvaris
