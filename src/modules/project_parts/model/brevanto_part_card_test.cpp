// The part card decoder: the size limit, exactly five keys, the schema, each field's rule, and the part's
// own name limit applied on top of the card's.
#include "src/modules/project_parts/model/brevanto_part_card.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "src/modules/project_parts/model/project_part.h"
#include "src/modules/project_parts/testing/project_part_json.h"

namespace talvaris::project_parts {
namespace {

using kit::Json;
using testing::withMember;
using testing::withoutMember;

// Feeds the decoder valid and broken cards and compares the error text. brevantoCardText builds a
// valid card and lets a test replace any field but the schema; withMember and withoutMember change
// the schema or the set of keys. cardFailure turns the outcome into text, so good and bad cards
// share one table. Two further tests check the returned values and pass accepted names on to
// ProjectPart.
constexpr const char* kDesktopProject = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

// The arguments are Json rather than typed values, so a test can put a wrong kind in a field, such
// as the quantity "4" or 1.0.
std::string brevantoCardText(Json name = "Wspornik", Json quantity = 4, Json project = kDesktopProject,
                             Json generation = 12) {
  return kit::json::compact(Json{{"schema", "brevanto-part-1"},
                                 {"name", std::move(name)},
                                 {"quantity", std::move(quantity)},
                                 {"projectId", std::move(project)},
                                 {"generation", std::move(generation)}});
}

// A card padded with spaces after the object to exactly `size` bytes.
std::string cardOfSize(std::size_t size) {
  std::string text = brevantoCardText();
  // The size must not be below the card's own length, or the unsigned subtraction wraps around.
  // Spaces after the object are legal JSON, so size alone decides the outcome.
  text.append(size - text.size(), ' ');
  return text;
}

// The count is of pieces, not bytes: 160 times the two bytes of ł is 160 characters in 320 bytes.
std::string repeated(const char* piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// An empty string means the card was accepted. Catching std::exception also takes in the JSON
// reader's errors.
std::string cardFailure(const std::string& bytes) {
  try {
    (void)decodeBrevantoPartCard(bytes);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

TEST(BrevantoPartCard, RefusesEachBrokenRule) {
  // One capital A is the sole difference from kDesktopProject.
  const std::string mixedCase = "0A1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
  // The four-byte character in the name cases takes two UTF-16 units: 80 of them make 160 units
  // and pass, 160 make 320 and fail, although both cards are far below the 4096-byte limit.
  const struct {
    const char* name;
    std::string bytes;
    std::string failure;  // "*": the JSON reader's own message
  } cases[] = {
      {"a card", brevantoCardText(), ""},
      {"4096 bytes", cardOfSize(4096), ""},
      {"4097 bytes", cardOfSize(4097), "Invalid BREVANTO card size"},
      {"an empty file", "", "Invalid BREVANTO card size"},
      {"a sixth key", kit::json::compact(withMember(Json::parse(brevantoCardText()), "color", "red")),
       "Unsupported BREVANTO part card"},
      {"four keys", kit::json::compact(withoutMember(Json::parse(brevantoCardText()), "generation")),
       "Unsupported BREVANTO part card"},
      {"another schema",
       kit::json::compact(withMember(Json::parse(brevantoCardText()), "schema", "brevanto-part-2")),
       "Unsupported BREVANTO part card"},
      {"a list", "[1,2,3,4,5]", "Unsupported BREVANTO part card"},
      {"160 code points outside the basic plane", brevantoCardText(repeated("\xF0\x9F\x94\xA9", 80)), ""},
      {"160 code points of the basic plane", brevantoCardText(repeated("\xC5\x82", 160)), ""},
      {"161 code points", brevantoCardText(repeated("\xC5\x82", 161)), "Invalid BREVANTO part fields"},
      {"160 code points that are 320 UTF-16 units", brevantoCardText(repeated("\xF0\x9F\x94\xA9", 160)),
       "Invalid BREVANTO part fields"},
      {"a line break in the name", brevantoCardText("Wspor\nnik"), "Invalid BREVANTO part fields"},
      {"a tab in the name", brevantoCardText("Wspor\tnik"), "Invalid BREVANTO part fields"},
      {"a blank name", brevantoCardText("  "), "Invalid BREVANTO part fields"},
      {"a quantity of 1.0", brevantoCardText("Wspornik", 1.0), "Invalid BREVANTO part fields"},
      {"a quantity of 1,000,001", brevantoCardText("Wspornik", 1000001), "Invalid BREVANTO part fields"},
      {"a quantity as text", brevantoCardText("Wspornik", "4"), "Invalid BREVANTO part fields"},
      {"a project id in capitals", brevantoCardText("Wspornik", 4, mixedCase),
       "Invalid BREVANTO part fields"},
      {"generation 0", brevantoCardText("Wspornik", 4, kDesktopProject, 0), ""},
      {"generation 2^53 - 1", brevantoCardText("Wspornik", 4, kDesktopProject, 9007199254740991), ""},
      {"generation 2^53", brevantoCardText("Wspornik", 4, kDesktopProject, 9007199254740992),
       "Invalid BREVANTO part fields"},
      {"a negative generation", brevantoCardText("Wspornik", 4, kDesktopProject, -1),
       "Invalid BREVANTO part fields"},
      {"no JSON", "not a card", "*"},
      {"bytes that are no UTF-8", "{\"schema\":\"\xff\"}", "*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string failure = cardFailure(c.bytes);
    if (std::string(c.failure) == "*") {
      EXPECT_NE(failure, "");
      // Position 0 demands that the message begins with the label the decoder hands to
      // parseStrict, while its rest is left open.
      EXPECT_EQ(failure.find("BREVANTO part card:"), 0u) << failure;
    } else {
      EXPECT_EQ(failure, c.failure);
    }
  }
}

TEST(BrevantoPartCard, GivesTheFormsInitialValues) {
  // The outer spaces go and the one inside the name stays; r12 is the builder's default
  // generation.
  EXPECT_EQ(decodeBrevantoPartCard(brevantoCardText("  Wspornik L  ", 7)),
            (Json{{"name", "Wspornik L"},
                  {"quantity", 7},
                  {"notes", "BREVANTO · " + std::string(kDesktopProject) + " · r12"}}));
}

TEST(BrevantoPartCard, ANameItAcceptsIsAcceptedByThePart) {
  // Both names are exactly 160 UTF-16 units, the most either side takes.
  for (const std::string& name : {repeated("\xF0\x9F\x94\xA9", 80), repeated("\xC5\x82", 160)}) {
    const Json values = decodeBrevantoPartCard(brevantoCardText(name));
    const Json part = withMember(testing::partJson(1), "name", values["name"]);
    EXPECT_NO_THROW((void)ProjectPart::fromJson(part));
  }
}

}  // namespace
}  // namespace talvaris::project_parts
