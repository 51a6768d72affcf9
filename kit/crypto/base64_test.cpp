// Tests of base64 and base64url: RFC 4648 vectors, the URL-safe alphabet, padding and bad input.
#include "kit/crypto/base64.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/core/errors.h"

namespace {

// Checks the encoders and decoders in three ways: against fixed RFC texts, against a slow
// bit-by-bit encoder kept here as a reference, and against each other by round trips. The
// reference shares no code with the library, so a mistake in the library's block handling cannot
// hide in both. Bad input is checked by the exact exception text, which also pins where decoding
// stopped.
struct Vector {
  std::string bytes;
  std::string text;
};

const Vector kRfcVectors[] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};

// Six bits at a time, the way the RFC describes it.
std::string plainEncode(std::string_view bytes, bool url) {
  // The two alphabets differ only in their last two characters, the values 62 and 63.
  const char* alphabet = url ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                             : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  const std::size_t bits = bytes.size() * 8;
  // Bits are numbered from the top of the first byte. For "f" (01100110) the first group is 011001
  // = 25, 'Z'; the second is 10 followed by four bits past the end, 100000 = 32, 'g'; two '=' then
  // fill the group of four.
  for (std::size_t at = 0; at < bits; at += 6) {
    unsigned value = 0;
    for (std::size_t bit = at; bit < at + 6; ++bit) {
      // Bits past the end count as zero, which is what the decoders require of unused trailing
      // bits; the test on `bit` must come first, as it keeps bytes[bit / 8] in range.
      const bool set = bit < bits && (static_cast<unsigned char>(bytes[bit / 8]) >> (7 - bit % 8) & 1);
      value = value << 1 | (set ? 1 : 0);
    }
    out += alphabet[value];
  }
  while (out.size() % 4 != 0) out += '=';
  return out;
}

// Works on its own copy, so the shared vectors keep their padding.
std::string unpadded(std::string text) {
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
  for (const Vector& v : kRfcVectors) {
    SCOPED_TRACE(v.bytes);
    EXPECT_EQ(kit::base64Encode(v.bytes), v.text);
    EXPECT_EQ(kit::base64Decode(v.text), v.bytes);
    // These texts use no character where the two alphabets differ.
    EXPECT_EQ(kit::base64UrlEncode(v.bytes), unpadded(v.text));
    EXPECT_EQ(kit::base64UrlEncode(v.bytes, true), v.text);
    EXPECT_EQ(kit::base64UrlDecode(v.text), v.bytes);
    EXPECT_EQ(kit::base64UrlDecode(unpadded(v.text)), v.bytes);
  }
}

TEST(Base64, UrlFormUsesDashAndUnderscore) {
  // The bits 111110 111111 1111 give 62, 63 and, with two zero bits added, 60 ('8'): both
  // characters that differ between the alphabets appear in one short text.
  const std::string bytes = "\xFB\xFF";
  EXPECT_EQ(kit::base64Encode(bytes), "+/8=");
  EXPECT_EQ(kit::base64UrlEncode(bytes), "-_8");
  EXPECT_EQ(kit::base64UrlEncode(bytes, true), "-_8=");
  EXPECT_EQ(kit::base64UrlDecode("-_8"), bytes);
  EXPECT_THROW(kit::base64UrlDecode("+/8="), kit::FormatError);
  EXPECT_THROW(kit::base64Decode("-_8="), kit::FormatError);
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<std::uint8_t> all(256);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i);
  std::string bytes(all.begin(), all.end());
  // Lengths 0 to 4 reach each remainder of a division by three, so no padding, one '=' and two '='
  // all occur, with the high bytes up to 0xFF as data.
  for (std::size_t length = 0; length <= 4; ++length) {
    SCOPED_TRACE(length);
    std::string tail = bytes.substr(bytes.size() - length);
    EXPECT_EQ(kit::base64Decode(kit::base64Encode(tail)), tail);
  }
  EXPECT_EQ(kit::base64Encode(std::span<const std::uint8_t>(all)), kit::base64Encode(bytes));
  EXPECT_EQ(kit::base64UrlEncode(std::span<const std::uint8_t>(all), true),
            kit::base64UrlEncode(bytes, true));
  EXPECT_EQ(kit::base64Decode(kit::base64Encode(bytes)), bytes);
  EXPECT_EQ(kit::base64UrlDecode(kit::base64UrlEncode(bytes)), bytes);
}

// Encoding into a caller's buffer writes exactly the announced length, for every length up to 300 (past the
// vector steps of 24 bytes and every tail after them), the text the RFC gives, in both alphabets.
TEST(Base64, EncodesIntoABufferOfExactlyTheAnnouncedLength) {
  std::string bytes;
  // The cast keeps the low eight bits, and the shift changing with i % 5 breaks up the regular
  // steps of the product.
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>((i * 7919 + 251) >> (i % 5)));
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string_view part(bytes.data(), length);
    const std::size_t size = kit::base64EncodedSize(length);
    // The guard sits inside the string, so an encoder that writes one character too many changes
    // the '#' instead of memory the test does not own.
    std::string buffer(size + 1, '#');  // one guard byte past the end
    kit::base64EncodeTo(part, buffer.data());
    EXPECT_EQ(buffer.back(), '#') << "wrote past the announced length";
    buffer.pop_back();
    EXPECT_EQ(buffer, plainEncode(part, false));
    EXPECT_EQ(kit::base64UrlEncode(part, true), plainEncode(part, true));
    EXPECT_EQ(kit::base64Decode(buffer), part);
  }
}

TEST(Base64, RefusesBadCharactersAndPadding) {
  struct Case {
    const char* name;
    std::string text;
    bool url;
    const char* message;
  };
  // Positions in the messages count from 1. Some texts break more than one rule, so the messages
  // also fix which is reported: "Zg==Zg==" is a bad character at byte 3, its first '=', not bad
  // padding. In "Zh==" the 'h' is 33 = 100001, whose low four bits belong to no byte and are not
  // zero.
  const Case cases[] = {
      {"missing padding", "Zg", false, "invalid base64: length 2 is not a multiple of 4"},
      {"short padding", "Zg=", false, "invalid base64: bad padding"},
      {"three pads", "Z===", false, "invalid base64: bad padding"},
      {"only padding", "====", false, "invalid base64: bad padding"},
      {"padding in the middle", "Zg==Zg==", false, "invalid base64: bad character at byte 3"},
      {"line break", "Zm9v\nZm9", false, "invalid base64: bad character at byte 5"},
      {"leading space", " Zm9", false, "invalid base64: bad character at byte 1"},
      {"non-ASCII byte", "Zm9\xC3", false, "invalid base64: bad character at byte 4"},
      {"nonzero trailing bits, one byte", "Zh==", false, "invalid base64: unused trailing bits are not zero"},
      {"nonzero trailing bits, two bytes", "Zm9=", false,
       "invalid base64: unused trailing bits are not zero"},
      {"url: one leftover character", "Zm9vY", true, "invalid base64url: length 5 cannot be decoded"},
      {"url: partial padding", "Zg=", true, "invalid base64url: bad padding"},
      {"url: standard alphabet", "ab+/", true, "invalid base64url: bad character at byte 3"},
      {"url: nonzero trailing bits", "Zh", true, "invalid base64url: unused trailing bits are not zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.url ? kit::base64UrlDecode(c.text) : kit::base64Decode(c.text);
      // Reached only when decoding did not throw; an exception of another type passes the catch
      // below and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const kit::FormatError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
