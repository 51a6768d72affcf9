// The one-pass Base64 and SHA-256 equal the two done apart, for a file whole and in pieces of every length
// that splits groups of three (empty pieces included) and across the encoder's blocks.
#include "kit/crypto/hashed_base64.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"

namespace {

TEST(HashedBase64, EqualsBase64AndSha256ApartForAnySplit) {
  std::string bytes;
  for (int i = 0; i < 3 * 8192 * 2 + 50; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) >> (i % 3)));
  struct Case {
    const char* name;
    std::size_t length;
    std::vector<std::size_t> pieces;  // lengths; the rest of `length` is one last piece
  };
  const std::vector<Case> cases = {
      {"empty", 0, {}},
      {"one byte", 1, {}},
      {"pieces of one", 7, {1, 1, 1, 1, 1, 1}},
      {"groups split after one and two", 20, {1, 5, 0, 2, 4}},
      {"across blocks", bytes.size(), {3 * 8192 + 2, 1}},
      {"block boundary plus tails", bytes.size(), {3 * 8192 + 1, 3 * 8192 - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view file(bytes.data(), c.length);
    std::vector<std::string> pieces;
    std::size_t at = 0;
    for (std::size_t length : c.pieces) {
      pieces.emplace_back(file.substr(at, length));
      at += length;
    }
    pieces.emplace_back(file.substr(at));
    const std::size_t size = kit::base64EncodedSize(file.size());
    std::string split(size + 1, '#'), whole(size + 1, '#');
    EXPECT_EQ(kit::base64EncodeToHashing(pieces, split.data()), kit::sha256Hex(file));
    EXPECT_EQ(kit::base64EncodeToHashing(file, whole.data()), kit::sha256Hex(file));
    EXPECT_EQ(split.back(), '#') << "wrote past the text";
    split.pop_back();
    whole.pop_back();
    EXPECT_EQ(split, kit::base64Encode(file));
    EXPECT_EQ(whole, kit::base64Encode(file));
  }
}

}  // namespace
