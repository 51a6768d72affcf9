// The UUID text check.
#include "kit/text/uuid_text.h"

#include <gtest/gtest.h>

namespace {

// Runs the three UUID checks over literal texts: the shape alone, then lower case, then version
// and variant. The two narrower checks also get a text one digit short, since they must refuse
// whatever fails the shape.
TEST(IsUuid, AcceptsAnyVersionInEitherCaseAndNothingElse) {
  struct Case {
    const char* text;
    bool uuid;
  };
  // The "g" rows put the bad digit at the first or last place of a group, where a wrong range
  // bound would miss it. The row with byte C3 has the right length and hyphens, so it gets as far
  // as the hex table, where a negative char would index out of bounds if it were not made unsigned
  // first.
  const Case cases[] = {
      {"3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a", true},
      {"3F2B9C1E-8D4A-4F6E-B1C2-0A9E8D7C6B5A", true},
      {"00000000-0000-0000-0000-000000000000", true},
      {"3f2b9c1e-8d4a-1f6e-c1c2-0a9e8d7c6b5a", true},
      {"", false},
      {"3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5", false},
      {"3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a1", false},
      {"3f2b9c1e8d4a4f6eb1c20a9e8d7c6b5a", false},
      {"3f2b9c1e-8d4a4-f6e-b1c2-0a9e8d7c6b5a", false},
      {"3f2b9c1g-8d4a-4f6e-b1c2-0a9e8d7c6b5a", false},
      {"3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5g", false},
      {"3f2b9c1e-8d4a-4f6e-b1c2-ga9e8d7c6b5a", false},
      {"3f2b9c1e-8d4a-4f6e-b1c\xc3-0a9e8d7c6b5a", false},
      {"{3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5}", false},
      {"3f2b9c1e 8d4a-4f6e-b1c2-0a9e8d7c6b5a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kit::isUuid(c.text), c.uuid);
  }
}

TEST(IsLowerCaseUuid, RefusesAnUpperCaseHexDigit) {
  EXPECT_TRUE(kit::isLowerCaseUuid("0f0e0d0c-1111-4222-8333-a4b5c6d7e8f9"));
  // Differs from the accepted text in one letter, and its shape is still valid.
  EXPECT_FALSE(kit::isLowerCaseUuid("0f0e0d0c-1111-4222-8333-A4b5c6d7e8f9"));
  EXPECT_FALSE(kit::isLowerCaseUuid("0f0e0d0c-1111-4222-8333-a4b5c6d7e8f"));
}

TEST(IsVersionedUuid, AsksForAVersionOneToEightAndTheStandardVariant) {
  struct Case {
    const char* text;
    bool versioned;
  };
  // The version digit is at index 14 and the variant digit at index 19. Versions 0 and 9 lie just
  // outside 1 to 8, and variants 7 and c just outside 8 to b. "org-1" has no index 14 at all, so
  // the shape must be checked before those digits are read.
  const Case cases[] = {
      {"3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a", true},  {"3F2B9C1E-8D4A-8F6E-B1C2-0A9E8D7C6B5A", true},
      {"3f2b9c1e-8d4a-1f6e-8c1c-0a9e8d7c6b5a", true},  {"3f2b9c1e-8d4a-4f6e-9c1c-0a9e8d7c6b5a", true},
      {"3f2b9c1e-8d4a-4f6e-Ac1c-0a9e8d7c6b5a", true},  {"00000000-0000-0000-0000-000000000000", false},
      {"3f2b9c1e-8d4a-0f6e-b1c2-0a9e8d7c6b5a", false}, {"3f2b9c1e-8d4a-9f6e-b1c2-0a9e8d7c6b5a", false},
      {"3f2b9c1e-8d4a-4f6e-c1c2-0a9e8d7c6b5a", false}, {"3f2b9c1e-8d4a-4f6e-71c2-0a9e8d7c6b5a", false},
      {"3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5", false},  {"org-1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kit::isVersionedUuid(c.text), c.versioned);
  }
}

}  // namespace
