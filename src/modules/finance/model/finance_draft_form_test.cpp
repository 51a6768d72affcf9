// The draft form's values: the decimal rule, a line's checks and sent form, lines read from a stored
// draft, the form's completeness and the payload's keys, order and normalised texts.
#include "src/modules/finance/model/finance_draft_form.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace talvaris::finance {
namespace {

// Pins the text rules between the draft form and its stored JSON: which decimals pass, when a line
// and a form are complete, and what is sent. The completeness tests start from one valid value and
// spoil a single thing in each row, so a wrong result points to one check. completeLine supplies
// that value for lines and, inside a form, for the form's tests.
TEST(FinanceDraftForm, AcceptsPlainDecimalsWithUpToSixPlaces) {
  const std::pair<const char*, bool> rows[] = {
      {"1", true},   {" 12,5 ", true}, {"12.5", true},   {"0.123456", true}, {"1.1234567", false},
      {"-1", false}, {"1e3", false},   {"", false},      {"  ", false},      {"12.", false},
      {".5", false}, {"1 000", false}, {"1,2,3", false}, {"+1", false},
  };
  for (const auto& [text, accepted] : rows) {
    SCOPED_TRACE(text);
    EXPECT_EQ(isFinanceDecimal(text), accepted);
  }
}

// Passes each check although the name and the quantity are padded and two decimals use a comma, so
// the same line also shows the normalising.
FinanceDraftLine completeLine() {
  return FinanceDraftLine{
      .name = " Przegląd ", .quantity = " 12,5 ", .unit = "h", .unitPrice = "100,00", .taxRate = "23"};
}

TEST(FinanceDraftForm, ALineIsCompleteOnlyWithEveryFieldAndSendsPointDecimals) {
  struct Row {
    const char* name;
    void (*edit)(FinanceDraftLine&);
    bool complete;
  };
  // The decimal rows spread the kinds of bad number over the fields: too many places and a sign in
  // the quantity, an exponent in the price, nothing in the tax rate.
  const Row rows[] = {
      {"complete", [](FinanceDraftLine&) {}, true},
      {"blank name", [](FinanceDraftLine& l) { l.name = "  "; }, false},
      {"blank unit", [](FinanceDraftLine& l) { l.unit = ""; }, false},
      {"seven places", [](FinanceDraftLine& l) { l.quantity = "1.1234567"; }, false},
      {"negative quantity", [](FinanceDraftLine& l) { l.quantity = "-1"; }, false},
      {"exponent price", [](FinanceDraftLine& l) { l.unitPrice = "1e3"; }, false},
      {"no tax rate", [](FinanceDraftLine& l) { l.taxRate = ""; }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh line for each row, so that one edit does not carry over to the next.
    FinanceDraftLine line = completeLine();
    row.edit(line);
    EXPECT_EQ(line.complete(), row.complete);
  }
  // "100,00" is sent as "100.00" with its zeros, which a detour through a number could lose.
  EXPECT_EQ(completeLine().value(), (kit::Json{{"name", "Przegląd"},
                                               {"quantity", "12.5"},
                                               {"unit", "h"},
                                               {"unitPrice", "100.00"},
                                               {"taxRate", "23"}}));
  EXPECT_EQ(FinanceDraftLine{}.quantity, "1");
}

TEST(FinanceDraftForm, ReadsTheLinesOfAStoredDraft) {
  EXPECT_EQ(draftLinesOf(kit::Json::object()).size(), 1u);
  // The first element has only two of the five keys and is still read; the null keeps its place as
  // a default line, so positions match the stored array.
  const auto lines = draftLinesOf(
      kit::Json{{"lines", kit::Json::array({kit::Json{{"name", "A"}, {"quantity", "2"}}, nullptr})}});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].name, "A");
  EXPECT_EQ(lines[0].quantity, "2");
  EXPECT_EQ(lines[1].quantity, "1");
  try {
    (void)draftLinesOf(kit::Json{{"lines", kit::Json::array({"A"})}});
    // Reached only if nothing was thrown; an exception of another type leaves the try block and
    // fails the test as well.
    FAIL() << "no error";
  } catch (const kit::FormatError& error) {
    EXPECT_STREQ(error.what(), "Invalid finance record");
  }
}

TEST(FinanceDraftForm, SavesOnlyACompleteFormAsItsPayload) {
  FinanceDraftForm form{.currency = " pln ",
                        .issueDate = "2026-12-18",
                        .saleDate = "2026-12-18",
                        .paymentDue = " 2027-01-01 ",
                        .externalBuyerId = "cp-1",
                        .lines = {completeLine()}};
  // The currency and the payment date are padded here: blanks around a text do not make the form
  // incomplete, only a text of nothing but blanks does.
  EXPECT_TRUE(form.complete());
  const kit::Json payload = draftPayload(form);
  std::vector<std::string> keys;
  // Collects the keys in member order, so the comparison below checks their order as well as their
  // presence.
  for (const auto& member : payload.members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"currency", "issueDate", "saleDate", "paymentDue", "priceBasis",
                                            "externalBuyerId", "lines"}));
  EXPECT_EQ(payload["currency"].asString(), "PLN");
  EXPECT_EQ(payload["paymentDue"].asString(), "2027-01-01");
  // The form above does not set priceBasis, so this is the struct's default going into the
  // payload.
  EXPECT_EQ(payload["priceBasis"].asString(), "net");
  EXPECT_EQ(payload["lines"][0]["quantity"].asString(), "12.5");

  struct Row {
    const char* name;
    void (*edit)(FinanceDraftForm&);
  };
  const Row incomplete[] = {
      {"no currency", [](FinanceDraftForm& f) { f.currency = " "; }},
      {"no payment due", [](FinanceDraftForm& f) { f.paymentDue = ""; }},
      {"no counterparty", [](FinanceDraftForm& f) { f.externalBuyerId = ""; }},
      {"no lines", [](FinanceDraftForm& f) { f.lines.clear(); }},
      {"101 lines", [](FinanceDraftForm& f) { f.lines.assign(101, completeLine()); }},
      {"an incomplete line", [](FinanceDraftForm& f) { f.lines.push_back(FinanceDraftLine{}); }},
  };
  for (const Row& row : incomplete) {
    SCOPED_TRACE(row.name);
    // Edits a copy, so that each row starts from the form shown to be complete above.
    FinanceDraftForm changed = form;
    row.edit(changed);
    EXPECT_FALSE(changed.complete());
  }
  // The upper bound is inclusive: 100 complete lines pass here, while the 101 in the table fail.
  FinanceDraftForm hundred = form;
  hundred.lines.assign(kFinanceDraftMaxLines, completeLine());
  EXPECT_TRUE(hundred.complete());
}

}  // namespace
}  // namespace talvaris::finance
