// Request header checks and case-insensitive lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/http/client.h"

namespace kit::http {
namespace {

// Turns the header check into a string, so one table can list accepted and refused headers side by
// side: an empty string means accepted, anything else is the exact message. Only ArgumentError is
// caught, so another exception type would fail the test. A second test covers lookup, replacement
// and removal by name.
std::string refusalOf(const Headers& headers) {
  try {
    validateRequestHeaders(headers);
  } catch (const ArgumentError& error) {
    return error.what();
  }
  return {};
}

TEST(ValidateRequestHeaders, RefusesUnsafeNamesAndValuesWithAShortPrintableMessage) {
  struct Case {
    const char* name;
    Headers headers;
    std::string refusal;  // empty: accepted
  };
  // F is a token character, so the name is valid at any length; one case adds a space to make the
  // name itself fail, another keeps it valid and fails on the value.
  const std::string longName(5000, 'F');
  // Each refused byte becomes one question mark, so CR LF gives two and so does the two-byte
  // character. The NUL case passes length 3, as a plain literal would end at the NUL.
  const std::vector<Case> cases = {
      {"token names and values",
       {{"Authorization", "Bearer a.b"}, {"Prefer", "return=minimal\tcount=exact"}},
       ""},
      {"empty name", {{"", "v"}}, "invalid HTTP header name: \"\""},
      {"space in the name", {{"Bad Name", "v"}}, "invalid HTTP header name: \"Bad Name\""},
      {"line break in the name", {{"X-A\r\nX-B", "v"}}, "invalid HTTP header name: \"X-A??X-B\""},
      {"bytes above ASCII in the name", {{"X-\xC5\x81", "v"}}, "invalid HTTP header name: \"X-??\""},
      {"a long name is cut",
       {{longName + " ", "v"}},
       "invalid HTTP header name: \"" + longName.substr(0, 64) + "...\""},
      {"line break in the value",
       {{"X-Evil", "a\r\nInjected: 1"}},
       "the value of the HTTP header X-Evil holds a control character"},
      {"NUL in the value",
       {{"X-A", std::string("a\0b", 3)}},
       "the value of the HTTP header X-A holds a control character"},
      {"DEL in the value", {{"X-A", "a\x7F"}}, "the value of the HTTP header X-A holds a control character"},
      {"a long valid name with a bad value is cut",
       {{longName, "\n"}},
       "the value of the HTTP header " + longName.substr(0, 64) + "... holds a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusalOf(c.headers), c.refusal);
  }
}

TEST(Headers, LookUpNamesWithoutCaseAndKeepRepeats) {
  Headers headers{{"Content-Type", "a"}, {"X-Repeat", "1"}, {"x-repeat", "2"}};
  EXPECT_EQ(headers.get("content-type"), "a");
  // Drops both repeats and appends one entry, so with Content-Type two remain.
  headers.set("X-REPEAT", "3");
  ASSERT_EQ(headers.entries().size(), 2u);
  EXPECT_EQ(headers.get("x-repeat"), "3");
  headers.remove("CONTENT-TYPE");
  EXPECT_FALSE(headers.has("Content-Type"));
}

}  // namespace
}  // namespace kit::http
