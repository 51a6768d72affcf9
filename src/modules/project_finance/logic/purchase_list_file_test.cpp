// The purchase list file: the golden files of each language byte for byte, the formula guard, quoting and
// the heading count.
#include "src/modules/project_finance/logic/purchase_list_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "src/modules/project_finance/testing/project_finance_json.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"

namespace talvaris::project_finance {
namespace {

using kit::Json;
using kit::testing::jsonWith;
using testing::materialJson;

// Overrides single members of the shared sample JSON and then goes through
// ProjectMaterial::fromJson, so a value given here must also pass the reader's rules.
// Specification, needOn and notes are Json rather than text so that a test can pass null.
ProjectMaterial shortMaterial(int n, const std::string& name, Json specification, const std::string& shortage,
                              const std::string& unit, Json needOn, Json notes) {
  Json json = materialJson(n, shortage, "0", "0", unit);
  json = jsonWith(json, {"name"}, Json(name));
  json = jsonWith(json, {"specification"}, std::move(specification));
  json = jsonWith(json, {"needOn"}, std::move(needOn));
  json = jsonWith(json, {"notes"}, std::move(notes));
  return ProjectMaterial::fromJson(json);
}

// The rows mix ordinary cells with edge cases: quotes to double, a null specification, a leading
// '=', '-', '@' or tab, blanks before '+', an equals sign in the middle, and a semicolon that
// would split an unquoted cell. The expected bytes lie in one file per language, so a change to a
// value here needs the same change in the three golden files.
std::vector<ProjectMaterial> goldenMaterials() {
  return {shortMaterial(1, "Blacha stalowa", Json("2 mm"), "12.5", "kg", Json(nullptr), Json("=SUM(A1)")),
          shortMaterial(2, "Kabel \"YDY\" 3x2,5", Json(nullptr), "3", "piece", Json("2026-12-01"),
                        Json("  +48 123")),
          shortMaterial(3, "Taśma", Json("-20°C"), "0.25", "m", Json(nullptr), Json("\tTab")),
          shortMaterial(4, "a=b", Json("@home"), "1000000", "m2", Json("2027-01-15"),
                        Json("note; with semicolon"))};
}

// Headings, unit labels and number format come from the same language here. The callback copies
// the label into a std::string, so the encoder gets text of its own rather than a view into
// strings.
std::string encodeIn(const std::string& language, const std::vector<ProjectMaterial>& materials) {
  const ProjectMaterialsStrings strings(language);
  return encodeProjectPurchaseList(purchaseListHeadings(language), language, materials,
                                   [&](std::string_view unit) { return std::string(strings.unit(unit)); });
}

// Finds testdata beside this source through __FILE__, so the source tree must be reachable at its
// compile-time path when the test runs. Binary mode keeps CR LF line ends and the byte-order mark
// as stored. A file that cannot be opened gives an empty string, not an error.
std::string goldenFile(const std::string& language) {
  std::string dir = __FILE__;
  dir = dir.substr(0, dir.rfind('/'));
  std::ifstream in(dir + "/testdata/purchase_list_" + language + ".csv", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(PurchaseListFile, MatchesTheGoldenFileOfEachLanguage) {
  for (const char* language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    const std::string golden = goldenFile(language);
    // Tells a missing golden file apart from a wrong encoding; ASSERT leaves the test at once, so
    // later languages are not compared.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(encodeIn(language, goldenMaterials()), golden);
  }
}

TEST(PurchaseListFile, EmptyListIsTheHeadingRowAlone) {
  EXPECT_EQ(
      encodeIn("en", {}),
      "\xEF\xBB\xBF\"Name\";\"Specification\";\"Quantity to purchase\";\"Unit\";\"Needed by (YYYY-MM-DD)\";"
      "\"Notes (optional)\"\r\n");
}

TEST(PurchaseListFile, FormulaGuardAndQuoting) {
  struct Row {
    const char* name;
    const char* note;
    const char* cell;
  };
  // The guard is an apostrophe inside the quotes. It looks past leading blanks, a no-break space
  // or a byte-order mark, and it judges the raw text before quotes are doubled: a note starting
  // with a quote, then =1, gets no apostrophe, just a doubled quote.
  const Row rows[] = {
      {"minus", "-5", "\"'-5\""},
      {"blanks then plus", "   +1", "\"'   +1\""},
      {"tab", "\tx", "\"'\tx\""},
      {"carriage return", "\rx", "\"'\rx\""},
      {"at sign", "@a", "\"'@a\""},
      {"byte-order mark then equals", "\xEF\xBB\xBF=1", "\"'\xEF\xBB\xBF=1\""},
      {"no-break space then equals", "\xC2\xA0=1", "\"'\xC2\xA0=1\""},
      {"equals in the middle", "a=1", "\"a=1\""},
      {"quotes doubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"quote then equals is text", "\"=1", "\"\"\"=1\""},
      {"plain", "ok", "\"ok\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file =
        encodeIn("en", {shortMaterial(1, "n", Json(nullptr), "1", "kg", Json(nullptr), Json(row.note))});
    // Notes are the last column, so the end of the file is enough to check. The leading semicolon
    // and the CR LF pin the whole cell, and a stray apostrophe or a missing one fails.
    const std::string lastCell = std::string(";") + row.cell + "\r\n";
    EXPECT_EQ(file.substr(file.size() - lastCell.size()), lastCell);
  }
}

TEST(PurchaseListFile, QuantitiesPerLanguage) {
  struct Row {
    const char* language;
    const char* shortage;
    const char* unit;
    const char* cell;
  };
  const Row rows[] = {{"pl", "0.25", "kg", "\"0,25\""}, {"de", "0.25", "kg", "\"0,25\""},
                      {"en", "0.25", "kg", "\"0.25\""}, {"pl", "3", "piece", "\"3\""},
                      {"de", "3", "piece", "\"3\""},    {"en", "3", "piece", "\"3\""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.language) + " " + row.shortage);
    const std::string file = encodeIn(row.language, {shortMaterial(1, "n", Json(nullptr), row.shortage,
                                                                   row.unit, Json(nullptr), Json(nullptr))});
    // The null specification is written as an empty quoted cell. Searching for it together with
    // the next cell ties the match to the quantity column.
    EXPECT_NE(file.find(std::string(";\"\";") + row.cell + ";"), std::string::npos) << file;
  }
}

TEST(PurchaseListFile, RequiresSixHeadings) {
  const auto label = [](std::string_view unit) { return std::string(unit); };
  // One heading too few and one too many. The material list is empty, so the refusal does not
  // depend on a row being written.
  for (std::size_t count : {5u, 7u}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(kit::testing::failureOf([&] {
                (void)encodeProjectPurchaseList(std::vector<std::string>(count, "h"), "en", {}, label);
              }),
              "Six export headings required");
  }
}

}  // namespace
}  // namespace talvaris::project_finance
