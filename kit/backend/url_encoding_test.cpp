// Percent-encoding and PostgREST list quoting.
#include "kit/backend/url_encoding.h"

#include <gtest/gtest.h>

namespace {

using kit::backend::percentDecode;
using kit::backend::percentEncode;
using kit::backend::postgrestListValue;

TEST(UrlEncoding, EncodesAllButUnreservedBytes) {
  EXPECT_EQ(percentEncode("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(percentEncode("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
  EXPECT_EQ(percentEncode("Żółw"), "%C5%BB%C3%B3%C5%82w");
  EXPECT_EQ(percentEncode("*", true), "*");
  EXPECT_EQ(percentEncode("*"), "%2A");
  EXPECT_EQ(kit::backend::percentEncodePath("logos/org 1/ż.png"), "logos/org%201/%C5%BC.png");
}

TEST(UrlEncoding, DecodesAndKeepsMalformedEscapes) {
  EXPECT_EQ(percentDecode("a%20b%C5%BB"), "a bŻ");
  EXPECT_EQ(percentDecode("100%"), "100%");
  EXPECT_EQ(percentDecode("%zz%4"), "%zz%4");
  EXPECT_EQ(percentDecode("a+b", true), "a b");
  EXPECT_EQ(percentDecode("a+b"), "a+b");
}

// As the backend's own client: quoted only for a comma or a parenthesis (and where PostgREST would
// otherwise read another value: nothing at all, or a value that starts with a quote).
TEST(UrlEncoding, QuotesListValuesOnlyWhenPostgrestNeedsIt) {
  struct Case {
    const char* value;
    const char* written;
  };
  for (const Case& c : {
           Case{"plain", "plain"},
           Case{"Łódź", "Łódź"},
           Case{"v1.2", "v1.2"},
           Case{"12:30", "12:30"},
           Case{"two words", "two words"},
           Case{"say \"hi\"", "say \"hi\""},
           Case{"back\\slash", "back\\slash"},
           Case{"a,b", "\"a,b\""},
           Case{"f(x)", "\"f(x)\""},
           Case{"a)", "\"a)\""},
           Case{"(a", "\"(a\""},
           Case{"\"quoted\"", "\"\\\"quoted\\\"\""},
           Case{"x, \"y\\", "\"x, \\\"y\\\\\""},
           Case{"", "\"\""},
       }) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(postgrestListValue(c.value), c.written);
  }
}

TEST(UrlEncoding, ParsesQueries) {
  auto pairs = kit::backend::parseQuery("a=1&b=x%20y&flag&c=p+q&&d=");
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>("b", "x y")));
  EXPECT_EQ(pairs[2], (std::pair<std::string, std::string>("flag", "")));
  EXPECT_EQ(pairs[3], (std::pair<std::string, std::string>("c", "p q")));
  EXPECT_EQ(pairs[4], (std::pair<std::string, std::string>("d", "")));
}

}  // namespace
