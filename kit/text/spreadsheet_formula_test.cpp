// The spreadsheet formula guard: the starts a spreadsheet evaluates, behind any white space.
#include "kit/text/spreadsheet_formula.h"

#include <gtest/gtest.h>

namespace kit::text {
namespace {

TEST(SpreadsheetFormula, TheStartsASpreadsheetEvaluates) {
  struct Case {
    const char* name;
    std::string_view text;
    bool formula;
  };
  // The tab and carriage return rows have a plain "x" behind them, so the first character alone
  // decides. The blanks, byte-order mark and other space rows need the sign that follows.
  const Case cases[] = {
      {"equals", "=1+2", true},
      {"plus, minus, at", "+1", true},
      {"a negative number", "-5", true},
      {"at sign", "@SUM(1)", true},
      {"blanks first", "   =1", true},
      {"a leading tab", "\tx", true},
      {"a leading carriage return", "\rx", true},
      {"a byte-order mark first", "\xEF\xBB\xBF=1", true},
      {"a no-break space first", "\xC2\xA0=1", true},
      {"an ideographic space first", "\xE3\x80\x80+1", true},
      {"equals inside", "a=1", false},
      {"a quote first", "\"=1", false},
      {"only blanks", "   ", false},
      {"empty", "", false},
  };
  // The rows expecting false cover a sign that is not the first visible character and texts with
  // nothing left after the blanks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(looksLikeSpreadsheetFormula(c.text), c.formula);
  }
}

}  // namespace
}  // namespace kit::text
