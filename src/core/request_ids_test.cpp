// Tests of the request ids.
#include "src/core/request_ids.h"

#include <gtest/gtest.h>

#include <set>

#include "kit/crypto/testing/fake_random.h"

namespace talvaris {
namespace {

void expectVersion4(const std::string& id) {
  SCOPED_TRACE(id);
  // Asserted first because the fixed indexes below, up to 23, need the full length; a failure
  // leaves only this helper, not the calling test.
  ASSERT_EQ(id.size(), 36u);
  EXPECT_EQ(id[14], '4');
  // The variant sets the top two bits of this digit to 10, which leaves 8, 9, a or b.
  EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
  for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[i], '-');
  for (char c : id) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
}

TEST(RequestIds, SetVersionAndVariantBitsOverTheRandomBytes) {
  // Only bytes 6 and 8 are altered: 0xff becomes 0x4f and 0xbf here, 0x00 becomes 0x40 and 0x80
  // below, and the counted 0x06 and 0x08 become 0x46 and 0x88.
  auto allOnes = kit::testing::FakeRandomSource::repeating(std::string(1, '\xff'));
  EXPECT_EQ(newOperationRequestId(allOnes), "ffffffff-ffff-4fff-bfff-ffffffffffff");
  auto zeros = kit::testing::FakeRandomSource::repeating(std::string(1, '\0'));
  EXPECT_EQ(newOperationRequestId(zeros), "00000000-0000-4000-8000-000000000000");
  auto counting = kit::testing::FakeRandomSource::counting();
  EXPECT_EQ(newOperationRequestId(counting), "00010203-0405-4607-8809-0a0b0c0d0e0f");
}

TEST(RequestIds, SecureIdsAreVersion4AndDistinct) {
  std::set<std::string> ids;
  for (int i = 0; i < 64; ++i) {
    const std::string a = newOperationRequestId();
    const std::string b = newOperationRequestId();
    expectVersion4(a);
    expectVersion4(b);
    ids.insert(a);
    ids.insert(b);
  }
  // 64 rounds of two ids; a repeat would shrink the set.
  EXPECT_EQ(ids.size(), 128u);
}

}  // namespace
}  // namespace talvaris
