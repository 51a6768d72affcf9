// Tests of location parsing, normalisation, percent-encoding and query parameters.
#include "kit/router/location.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/errors.h"

namespace {

using kit::router::Location;
using kit::router::QueryParameters;

// Checks parsing and writing of locations and query parameters against each other. Tables of named
// cases cover the accepted and the rejected spellings, and the query tests use literal strings.
// Accepted input is also written out and parsed again, so a change to one direction that the other
// does not follow fails here.
TEST(Location, NormalisesToOneCanonicalText) {
  struct Case {
    const char* name;
    const char* text;
    const char* canonical;
    // The decoded form, which tells an escaped slash inside a segment from a separating one.
    std::vector<std::string> segments;
  };
  const Case cases[] = {
      {"empty is the root", "", "/", {}},
      {"root", "/", "/", {}},
      {"trailing slash", "/customers/", "/customers", {"customers"}},
      {"several trailing slashes", "/customers///", "/customers", {"customers"}},
      {"missing leading slash", "customers/7", "/customers/7", {"customers", "7"}},
      {"case kept", "/Customers", "/Customers", {"Customers"}},
      {"lower-case hex",
       "/customers/%c5%81%c3%b3d%c5%ba",
       "/customers/%C5%81%C3%B3d%C5%BA",
       {"customers", "Łódź"}},
      {"raw non-ASCII", "/customers/Łódź", "/customers/%C5%81%C3%B3d%C5%BA", {"customers", "Łódź"}},
      {"encoded slash stays in its segment", "/files/a%2Fb", "/files/a%2Fb", {"files", "a/b"}},
      {"space", "/notes/a b", "/notes/a%20b", {"notes", "a b"}},
      {"empty inner segment kept", "/a//b", "/a//b", {"a", "", "b"}},
      {"query only", "?x=1", "/?x=1", {}},
      {"trailing slash before query", "/devices/?ownership=owned", "/devices?ownership=owned", {"devices"}},
      {"empty query dropped", "/devices?", "/devices", {"devices"}},
      {"fragment", "/help#top", "/help#top", {"help"}},
  };
  for (const Case& c : cases) {
    // Names the failing row in the output, as all rows share the same assertions.
    SCOPED_TRACE(c.name);
    Location location = Location::parse(c.text);
    EXPECT_EQ(location.toString(), c.canonical);
    EXPECT_EQ(location.segments(), c.segments);
    // Compares whole locations, so the query and the fragment, which the table does not list, are
    // covered as well.
    EXPECT_EQ(Location::parse(location.toString()), location) << "the canonical text parses to the same";
  }
}

TEST(Location, RejectsMalformedText) {
  // The first three rows and the query row fail on the escape itself. The UTF-8 rows have
  // well-formed escapes or a raw byte and fail only when the decoded bytes are validated. The last
  // row fails on the ':' before its first '/'.
  const std::pair<const char*, const char*> cases[] = {
      {"not hex", "/customers/%zz"},
      {"cut-off escape", "/customers/%4"},
      {"lone percent", "/customers/%"},
      {"truncated UTF-8", "/customers/%C5"},
      {"overlong UTF-8", "/customers/%C0%AF"},
      {"surrogate", "/customers/%ED%A0%80"},
      {"raw invalid byte", "/customers/\xff"},
      {"broken query escape", "/customers?organizationId=%G1"},
      {"absolute address", "https://example.org/customers"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    EXPECT_THROW(Location::parse(text), kit::FormatError);
  }
}

TEST(QueryParameters, KeepOrderAndRepeatedKeys) {
  // Seven pieces between the '&' signs, one of them empty, leave the six entries counted below.
  QueryParameters query =
      QueryParameters::parse("tag=b&kind=vehicle&tag=a&&flag&name=J%C3%B3zef+Nowak&sum=1%2B1");
  EXPECT_EQ(query.get("tag"), "b");
  EXPECT_EQ(query.getAll("tag"), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(query.get("flag"), "") << "a key without '=' has an empty value";
  EXPECT_EQ(query.get("name"), "Józef Nowak") << "'+' is a space in a query";
  EXPECT_EQ(query.get("sum"), "1+1");
  // An absent key gives no value at all, unlike "flag" above, which is present and empty.
  EXPECT_FALSE(query.get("missing"));
  EXPECT_EQ(query.valueOr("missing", "all"), "all");
  EXPECT_EQ(query.entries().size(), 6u);

  // Of the six entries, this merges the two tags at the place of the first, and the next line
  // drops one more, leaving four.
  query.set("tag", "c");
  query.remove("flag");
  // The space that was read from '+' is written as "%20", while the literal plus stays "%2B".
  EXPECT_EQ(query.toString(), "tag=c&kind=vehicle&name=J%C3%B3zef%20Nowak&sum=1%2B1");
  EXPECT_EQ(QueryParameters::parse(query.toString()), query);
}

TEST(QueryParameters, EncodeWhatWouldChangeTheirMeaning) {
  // The first two entries hold characters that would split or alter the query if left bare; the
  // third holds '/' and ':', which stay readable.
  QueryParameters query{{"a&b", "x=y"}, {"q", "50% #1 ?"}, {"path", "/settings:main"}};
  EXPECT_EQ(query.toString(), "a%26b=x%3Dy&q=50%25%20%231%20%3F&path=/settings:main");
  EXPECT_EQ(QueryParameters::parse(query.toString()), query);
}

}  // namespace
