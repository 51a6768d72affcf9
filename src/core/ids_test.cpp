/*
 * Pins how the id types treat text: blanks around it are trimmed, blank text gives nullopt from
 * `from` and a KernelArgumentError from `require`, and `fromUuid` also demands the UUID form. The
 * TypedSharedId tests hold ids made from a kit::SharedText to the same results as TypedId, and
 * check that such an id views the reply's bytes instead of a copy. The last test converts between
 * the two kinds, which must stay equal to each other through the round trip.
 */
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
      {"a blank at the end only", "o1\u3000", "o1"},
      {"a blank at the start only", "\to1", "o1"},
      {"one character", "o", "o"},
      {"inner blank kept", "o 1", "o 1"},
      {"empty", "", std::nullopt},
      {"only blanks", " \u00A0 ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<OrganizationId> id = OrganizationId::from(c.text);
    // An assertion, not an expectation: it ends the test on a mismatch, so the dereference of
    // `c.id` below never meets an empty optional.
    ASSERT_EQ(id.has_value(), c.id.has_value());
    if (id) {
      EXPECT_EQ(id->value(), *c.id);
    }
  }
}

TEST(TypedId, FromUuidNeedsTheUuidForm) {
  // The form is judged after trimming, so one space on each side of the 36 characters does no
  // harm.
  EXPECT_EQ(ProfileId::fromUuid(" 0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d ")->value(),
            "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
  EXPECT_EQ(ProfileId::fromUuid("p1"), std::nullopt);
  // The last group has 11 digits instead of 12, so the text is one character short.
  EXPECT_EQ(ProfileId::fromUuid("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4"), std::nullopt);
}

TEST(TypedId, RequireNamesTheArgumentAndTheRejectedText) {
  EXPECT_EQ(ProfileId::require(" p1 ", "profileId", "profileId must not be blank").value(), "p1");
  try {
    ProfileId::require(" ", "profileId", "profileId must not be blank");
    FAIL() << "a blank id was accepted";
  } catch (const KernelArgumentError& e) {
    EXPECT_EQ(e.argumentName(), "profileId");
    // The error carries the text as it was passed, the space included, not the empty text that
    // trimming leaves.
    EXPECT_EQ(e.invalidValue(), " ");
    EXPECT_EQ(e.message(), "profileId must not be blank");
  }
  try {
    // With only the text given, the argument name falls back to "id" and the message to "must not
    // be blank".
    OrganizationId::require("\t");
    FAIL() << "a blank id was accepted";
  } catch (const KernelArgumentError& e) {
    EXPECT_EQ(e.argumentName(), "id");
    EXPECT_EQ(e.message(), "must not be blank");
  }
}

TEST(TypedId, ComparesByTextAndHashes) {
  const OrganizationId a = *OrganizationId::from("a");
  // The order is that of the trimmed text: an untrimmed " b" would sort before "a", since a space
  // is 0x20 and 'a' is 0x61.
  const OrganizationId b = *OrganizationId::from(" b");
  EXPECT_LT(a, b);
  EXPECT_EQ(a, *OrganizationId::from("a "));
  EXPECT_TRUE(a == "a");
  EXPECT_FALSE(a == " a");  // text compares exactly, as on the wire
  // The third id equals the first and must hash like it, so the set keeps two.
  std::unordered_set<OrganizationId> set{a, b, *OrganizationId::from("a")};
  EXPECT_EQ(set.size(), 2u);
}

TEST(TypedSharedId, ChecksAsTypedIdAndKeepsTheReplysBytes) {
  struct Case {
    const char* name;
    std::string text;
    bool uuid;
    std::optional<std::string> id;
  };
  const std::vector<Case> cases = {
      {"plain", "organization-0001", false, "organization-0001"},
      {"padded", " \u00A0organization-0001\t", false, "organization-0001"},
      {"blank", " \u3000", false, std::nullopt},
      {"empty", "", false, std::nullopt},
      {"padded uuid", " 0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d ", true, "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"},
      {"no uuid", "o1", true, std::nullopt},
      {"uuid with a trailing no-break space", "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d\u00A0", true,
       "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reply stays alive in this scope because the id's bytes are compared with its own further
    // down.
    const kit::Json reply(c.text);
    const kit::SharedText text = kit::SharedText::of(reply);
    const std::optional<OrganizationSharedId> id =
        c.uuid ? OrganizationSharedId::fromUuid(text) : OrganizationSharedId::from(text);
    const std::optional<OrganizationId> typed =
        c.uuid ? OrganizationId::fromUuid(c.text) : OrganizationId::from(c.text);
    // Both kinds are checked against the same expectation before either is dereferenced.
    ASSERT_EQ(id.has_value(), c.id.has_value());
    ASSERT_EQ(typed.has_value(), c.id.has_value());
    if (!id) continue;
    EXPECT_EQ(id->view(), *c.id);
    EXPECT_EQ(*id, *typed);
    // Trimmed or not, the id points into the reply's own text (longer texts than a JSON value holds inline).
    const std::string_view bytes = reply.asString();
    // Together the two bounds place the view inside the reply. In the "padded" row it starts 3
    // bytes in (a space, then the two UTF-8 bytes of U+00A0) and ends one byte before the end,
    // ahead of the tab.
    EXPECT_GE(id->view().data(), bytes.data());
    EXPECT_LE(id->view().data() + id->view().size(), bytes.data() + bytes.size());
  }
}

TEST(TypedSharedId, RequireRefusesBlankTextAsTypedIdDoes) {
  EXPECT_EQ(ProjectSharedId::require(kit::SharedText(" p1 "), "projectId").view(), "p1");
  try {
    ProjectSharedId::require(kit::SharedText("\t"), "projectId", "projectId must not be blank");
    FAIL() << "a blank id was accepted";
  } catch (const KernelArgumentError& e) {
    EXPECT_EQ(e.argumentName(), "projectId");
    EXPECT_EQ(e.invalidValue(), "\t");
    EXPECT_EQ(e.message(), "projectId must not be blank");
  }
}

TEST(TypedSharedId, ConvertsToAndFromTheTypedIdAndComparesEqualToIt) {
  const ProjectId typed = ProjectId::require("p1");
  // Copy initialisation compiles only while the conversion is implicit; `back` below asks the same
  // of the other direction.
  const ProjectSharedId shared = typed;
  EXPECT_EQ(shared, typed);
  EXPECT_EQ(typed, shared);
  EXPECT_FALSE(shared == ProjectId::require("p2"));
  const ProjectId back = shared;
  EXPECT_EQ(back, typed);
  EXPECT_TRUE(shared == "p1");
  EXPECT_FALSE(shared == " p1");
  EXPECT_LT(shared, ProjectSharedId(ProjectId::require("p2")));
  // "p1" comes in twice, once from each kind, and collapses to one element beside "p2".
  std::unordered_set<ProjectSharedId> set{shared, ProjectSharedId(typed), ProjectId::require("p2")};
  EXPECT_EQ(set.size(), 2u);
  // The hash is taken over the text, not its address, so equal ids held in different buffers land
  // in the same bucket.
  EXPECT_EQ(std::hash<ProjectSharedId>()(shared), std::hash<std::string_view>()("p1"));
}

}  // namespace
}  // namespace talvaris
