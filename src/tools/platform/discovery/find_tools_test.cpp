/*
 * Checks the catalogue search from both ends: whole queries go through findTools over lightweight
 * fake tools, and the discovery helpers are called directly on single words. Each fake tool takes
 * its name and description from a NamedPresentation, and results are reduced to tool keys, so an
 * expected list fixes both which tools match and their order. Most tests walk a table of cases,
 * with SCOPED_TRACE naming the failing row.
 */
#include "src/tools/platform/discovery/find_tools.h"

#include <gtest/gtest.h>

#include <map>

#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"

namespace talvaris {
namespace {

// Feeds the search fixed texts in place of real localization. The language argument is ignored, so
// tests that change the language code change nothing but the code.
class NamedPresentation final : public ToolPresentationAdapter {
 public:
  NamedPresentation(std::string name, std::string description)
      : name_(std::move(name)), description_(std::move(description)) {}
  std::shared_ptr<const kit::ui::Widget> buildInput(const ToolInputBinding&,
                                                    const std::string&) const override {
    return nullptr;
  }
  std::shared_ptr<const kit::ui::Widget> buildResult(const ToolResultBinding&,
                                                     const std::string&) const override {
    return nullptr;
  }
  std::string localize(const std::string& key, const std::string&) const override {
    // A key ending in ".name" gives the name; every other key gives the description.
    return key.ends_with(".name") ? name_ : description_;
  }

 private:
  std::string name_;
  std::string description_;
};

// The default description is shared by the tools that don't set one, so it favours none of them in
// a ranking.
std::shared_ptr<const TalvarisTool> namedTool(const std::string& key, const std::string& name,
                                              const std::string& description = "narzedzie online") {
  auto tool =
      std::make_shared<testing::ControlledTool>(testing::testManifest(key, {ToolAccessMode::anonymous}));
  // The presentation is set while the tool is still held as non-const; callers get a pointer to
  // const.
  tool->presentation_ = std::make_shared<NamedPresentation>(name, description);
  return tool;
}

// Every call creates new tool objects, which matters wherever identity is compared. Several
// expected hits, such as "flanzsa" for sheet_metal, share no word with the name or description
// given here, so the keys must stay as they are.
std::vector<std::shared_ptr<const TalvarisTool>> demoCatalogue() {
  return {namedTool("static_qr", "Kod QR"),
          namedTool("image_optimizer", "Optymalizacja obrazów"),
          namedTool("dxf_to_document", "DXF na dokument"),
          namedTool("pdf_images", "PDF i obrazy"),
          namedTool("sheet_metal", "Kreator blach"),
          namedTool("sheet_bend", "Planer gięcia")};
}

std::vector<std::string> keysOf(const std::vector<std::shared_ptr<const TalvarisTool>>& tools) {
  std::vector<std::string> keys;
  for (const auto& tool : tools) keys.push_back(tool->manifest().key().value());
  return keys;
}

using Keys = std::vector<std::string>;

TEST(FindTools, ConversionQueriesSelectTheToolsThatConvert) {
  struct Case {
    const char* name;
    const char* query;
    Keys expected;
  };
  // The last row shows that a recognised conversion is strict: "dxf na docx" gives nothing,
  // although dxf_to_document has DXF in its name. In "pdf z jpg" the direction word turns the pair
  // round, so the source is jpg and the target pdf.
  const Case cases[] = {
      {"to word", "jpg na pdf", {"pdf_images"}},
      {"arrow character", "jpg → pdf", {"pdf_images"}},
      {"long arrow without blanks", "jpg⟶pdf", {"pdf_images"}},
      {"hyphen and greater-than", "jpg->pdf", {"pdf_images"}},
      {"capitals", "JPG DO PDF", {"pdf_images"}},
      {"from word reverses", "pdf z jpg", {"pdf_images"}},
      {"from word names the source second", "pdf z dxf", {"dxf_to_document"}},
      {"two formats alone", "jpg pdf", {"pdf_images"}},
      {"synonym typo jepg", "jepg na pdf", {"pdf_images"}},
      {"synonym typo pgn", "pgn do pdf", {"pdf_images"}},
      {"one edit pdff", "jpg na pdff", {"pdf_images"}},
      {"another tool", "png na jpg", {"image_optimizer"}},
      {"pdf to png", "pdf na png", {"pdf_images"}},
      {"dxf to pdf", "dxf to pdf", {"dxf_to_document"}},
      {"nothing converts", "dxf na docx", {}},
  };
  const auto catalogue = demoCatalogue();
  // Built once outside the loop, so the rows also show that a find leaves nothing behind that
  // alters the next one.
  const ToolSearchIndex kept(catalogue, "pl", {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keysOf(findTools(catalogue, c.query, "pl", {})), c.expected);
    EXPECT_EQ(keysOf(kept.find(c.query)), c.expected);  // one index serves every keystroke
  }
}

TEST(FindTools, AKeptIndexCoversOnlyItsToolsLanguageAndProfiles) {
  const auto catalogue = demoCatalogue();
  const ToolSearchIndex index(catalogue, "pl", {});
  EXPECT_TRUE(index.covers(catalogue, "pl", {}));
  EXPECT_FALSE(index.covers(catalogue, "de", {}));
  EXPECT_FALSE(index.covers(demoCatalogue(), "pl", {}));  // other tool objects
  // The two iterators select the range constructor, giving the first five of the six tools: a
  // matching prefix of the list is not enough.
  EXPECT_FALSE(index.covers({catalogue.begin(), catalogue.end() - 1}, "pl", {}));
  EXPECT_FALSE(index.covers(catalogue, "pl", {{"sheet_bend", ToolSearchProfile{.keywords = "abkant"}}}));
}

TEST(FindTools, QueryWithoutDirectionWordIsRankedByWords) {
  const auto found = keysOf(findTools(demoCatalogue(), "jpg ze zdjecia pdf", "pl", {}));
  // Must stop the test here on failure, since front() on an empty vector is undefined. Two or more
  // hits also show that the query was ranked by words, as "jpg na pdf" gives one tool.
  ASSERT_GE(found.size(), 2u);
  EXPECT_EQ(found.front(), "pdf_images");
}

TEST(FindTools, ProfileWithEmptyConversionsRemovesTheTool) {
  // The host's entry carries no conversions and takes the place of what pdf_images otherwise
  // offers. The PDF in its name doesn't bring it back, because a conversion query doesn't fall
  // back to words.
  const ToolSearchProfiles profiles = {{"pdf_images", ToolSearchProfile{}}};
  EXPECT_TRUE(findTools(demoCatalogue(), "jpg na pdf", "pl", profiles).empty());
}

TEST(FindTools, WordQueries) {
  struct Case {
    const char* name;
    const char* query;
    Keys expected;
  };
  // Blank and punctuation-only queries differ although both normalize to an empty string: the
  // first lists everything, the second nothing. "GIĘCIE" folds to "giecie", one letter from the
  // "giecia" in the planner's name, and six letters allow one edit.
  const Case cases[] = {
      {"empty query shows all in order",
       "",
       {"static_qr", "image_optimizer", "dxf_to_document", "pdf_images", "sheet_metal", "sheet_bend"}},
      {"blank query shows all",
       "   ",
       {"static_qr", "image_optimizer", "dxf_to_document", "pdf_images", "sheet_metal", "sheet_bend"}},
      {"punctuation only shows nothing", "?!..", {}},
      {"stop words alone", "jak to", {}},
      {"qr alone", "qr", {"static_qr"}},
      {"swapped pair in a 7-letter keyword", "flanzsa", {"sheet_metal"}},
      {"diacritics and capitals folded", "GIĘCIE", {"sheet_bend"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keysOf(findTools(demoCatalogue(), c.query, "pl", {})), c.expected);
  }
}

TEST(FindTools, ShortTermMatchesOnlyEqualWords) {
  // "qrs" begins with "qr" and is one edit away from it, but a two-letter term is below the four
  // letters that prefix and typo matching need.
  const std::vector<std::shared_ptr<const TalvarisTool>> tools = {namedTool("qr_like", "Qrs kody"),
                                                                  namedTool("exact", "Qr")};
  EXPECT_EQ(keysOf(findTools(tools, "qr", "pl", {})), Keys{"exact"});
}

TEST(FindTools, OneOfFourTermsNeedsAScoreAboveSeven) {
  // The name and description match none of the terms, so the score comes from the keyword alone.
  const std::vector<std::shared_ptr<const TalvarisTool>> tools = {namedTool("alpha_tool", "Zeta")};
  const ToolSearchProfiles profiles = {{"alpha_tool", {"alphabet", {}}}};
  struct Case {
    const char* name;
    const char* query;
    Keys expected;
  };
  // A keyword counts twice its similarity: the prefix "alph" gives 3 * 2 = 6, the equal word 4 * 2
  // = 8. With one of four terms matched, 6 is too low and 8 passes; with one of three, 6 is
  // enough.
  const Case cases[] = {
      {"prefix in keywords scores 6", "alph qqqq wwww yyyy", {}},
      {"equal keyword scores 8", "alphabet qqqq wwww yyyy", {"alpha_tool"}},
      {"prefix alone is enough with fewer terms", "alph qqqq wwww", {"alpha_tool"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keysOf(findTools(tools, c.query, "pl", profiles)), c.expected);
  }
}

TEST(FindTools, RankOrdersByScoreThenByKey) {
  // Listed with b_tool before a_tool, so the expected order of these two equal scores can't come
  // from the input order.
  const std::vector<std::shared_ptr<const TalvarisTool>> tools = {
      namedTool("b_tool", "Beta"), namedTool("a_tool", "Alfa"), namedTool("named", "Gamma")};
  const ToolSearchProfiles profiles = {{"b_tool", {"gamma", {}}}, {"a_tool", {"gamma", {}}}};
  // The inner parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(keysOf(findTools(tools, "gamma", "pl", profiles)), (Keys{"named", "a_tool", "b_tool"}));
}

TEST(FindTools, NameEqualToQueryAndNameStartingWithItGainBonuses) {
  // All three names hold both query words, and key order would put b_plain first, so the reverse
  // order has to come from the bonuses.
  const std::vector<std::shared_ptr<const TalvarisTool>> tools = {namedTool("b_plain", "Plus kod kreator"),
                                                                  namedTool("m_prefix", "Kod kreator plus"),
                                                                  namedTool("z_exact", "Kod kreator")};
  EXPECT_EQ(keysOf(findTools(tools, "Kod kreator", "pl", {})), (Keys{"z_exact", "m_prefix", "b_plain"}));
}

TEST(ToolDiscovery, FormatsOfTokens) {
  // "pdx" is one substitution from "pdf", while "pxx" and "webpxx" are two edits from any near
  // format. "jp" is one letter short of "jpg" and still names nothing, so very short tokens get no
  // tolerance.
  const std::map<std::string, std::optional<std::string>> cases = {
      {"jepg", "jpg"},      {"pgn", "png"},           {"word", "docx"},
      {"pdff", "pdf"},      {"pdx", "pdf"},           {"pxx", std::nullopt},
      {"jp", std::nullopt}, {"webpxx", std::nullopt}, {"na", std::nullopt}};
  for (const auto& [token, expected] : cases) {
    SCOPED_TRACE(token);
    EXPECT_EQ(discovery::formatOf(token), expected);
  }
}

TEST(ToolDiscovery, SimilarityAndDistance) {
  struct Case {
    const char* term;
    const char* word;
    int similarity;
  };
  // The allowance follows the term's length, not the word's: "fxxnsza" has 7 letters and fails
  // with two edits, "blachyyy" has 8 and passes with two. "pgn" scores 0 here, though formatOf
  // accepts it as png.
  const Case cases[] = {
      {"flansza", "flansza", 4}, {"flan", "flansza", 3},     {"fla", "flansza", 0},
      {"flanzsa", "flansza", 2}, {"flanszaa", "flansza", 2}, {"flxnsza", "flansza", 2},
      {"fxxnsza", "flansza", 0}, {"blachyyy", "blachy", 2},  {"pgn", "png", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " ~ " + c.word);
    EXPECT_EQ(discovery::similarity(c.term, c.word), c.similarity);
  }
  // Swapping to "ac" and then inserting b would take 2 steps, but that edits the swapped pair
  // again, which this distance forbids.
  EXPECT_EQ(discovery::distance("ca", "abc"), 3);  // optimal alignment edits no substring twice
  EXPECT_EQ(discovery::distance("", "abc"), 3);
}

TEST(ToolDiscovery, TheBoundedCheckAgreesWithTheFullDistance) {
  const std::string long70(70, 'a');
  // The long pairs differ only at their end, by one and two letters, so a check that gives up too
  // early would show there.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"flansza", "flansza"},
      {"flanzsa", "flansza"},
      {"fxxnsza", "flansza"},
      {"ca", "abc"},
      {"", "abc"},
      {"ab", ""},
      {"pgn", "png"},
      {"jepg", "jpeg"},
      {"abcdef", "fedcba"},
      {long70, long70 + "b"},
      {long70 + "xy", long70},
      {"kompresja", "kompresjia"},
  };
  for (const auto& [a, b] : pairs) {
    const int full = discovery::distance(a, b);
    // Limits 0 to 3 fall below, on and above the small distances: "flanzsa" is 1 away, so 0 must
    // fail and 1 to 3 pass.
    for (int limit = 0; limit <= 3; ++limit) {
      SCOPED_TRACE(a + " ~ " + b + " within " + std::to_string(limit));
      EXPECT_EQ(discovery::withinDistance(a, b, limit), full <= limit);
      // The distance is symmetric, so swapping the arguments must not change the answer, even with
      // unequal lengths.
      EXPECT_EQ(discovery::withinDistance(b, a, limit), full <= limit);
    }
  }
}

TEST(ToolDiscovery, NormalizeFoldsTextIntoWords) {
  // A combining accent after a letter vanishes without leaving a blank, so the word isn't split
  // there. "ß" grows into two letters.
  const std::map<std::string, std::string> cases = {{"Zażółć gęślą jaźń", "zazolc gesla jazn"},
                                                    {"Straße  Über", "strasse uber"},
                                                    {"jpg->pdf", "jpg na pdf"},
                                                    {"e\xCC\x81t\xC3\xA9", "et"},
                                                    {"  --!!  ", ""},
                                                    {"a➝b", "a na b"}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(discovery::normalize(text), expected);
  }
}

}  // namespace
}  // namespace talvaris
