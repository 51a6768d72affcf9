// Tests of version 4 UUIDs and the UUID text check.
#include "kit/crypto/uuid.h"

#include <gtest/gtest.h>

#include <set>

#include "kit/core/errors.h"
#include "kit/crypto/testing/fake_random.h"

namespace {

using kit::testing::FakeRandomSource;

// Tests uuidV4() with deterministic sources, whose exact output or stream is known, and once with
// the secure source. The fake sources also count the bytes taken, and a source that gives too
// little must lead to an error.
TEST(UuidV4, SetsVersionAndVariantBitsOverTheRandomBytes) {
  struct Case {
    const char* name;
    FakeRandomSource random;
    const char* uuid;
  };
  // All ones show that the fixed bits are cleared where needed, all zeros that they are set.
  Case cases[] = {
      {"counting", FakeRandomSource::counting(), "00010203-0405-4607-8809-0a0b0c0d0e0f"},
      {"all ones", FakeRandomSource::repeating("\xFF"), "ffffffff-ffff-4fff-bfff-ffffffffffff"},
      {"all zeros", FakeRandomSource::repeating(std::string(1, '\0')),
       "00000000-0000-4000-8000-000000000000"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kit::uuidV4(c.random), c.uuid);
    EXPECT_EQ(c.random.bytesServed(), 16u);
  }
}

TEST(UuidV4, EveryIdIsAVersion4LowerCaseUuid) {
  // The seed fixes the stream, so the count of distinct ids below can't vary between runs.
  FakeRandomSource random = FakeRandomSource::seeded(42);
  std::set<std::string> seen;
  for (int i = 0; i < 500; ++i) {
    std::string id = kit::uuidV4(random);
    SCOPED_TRACE(id);
    ASSERT_TRUE(kit::isUuid(id));
    EXPECT_EQ(id[14], '4');
    // Variant bits 10 leave two free bits in this digit: 8, 9, a or b.
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    EXPECT_EQ(id.find_first_of("ABCDEF"), std::string::npos);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 500u);
}

TEST(UuidV4, SecureIdsDiffer) {
  std::string a = kit::uuidV4();
  EXPECT_TRUE(kit::isUuid(a));
  EXPECT_EQ(a[14], '4');
  EXPECT_NE(a, kit::uuidV4());
}

class ShortSource final : public kit::RandomSource {
 public:
  // One byte short: 15 for a UUID.
  std::string bytes(std::size_t n) override { return std::string(n - 1, 'x'); }
};

TEST(UuidV4, RefusesASourceThatGivesTooFewBytes) {
  ShortSource source;
  EXPECT_THROW(kit::uuidV4(source), kit::StateError);
}

}  // namespace
