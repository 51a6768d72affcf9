// The intake screens' computations: the e-mail rule, the required fields, the draft the card sends, the
// review's submission text and the reply states.
#include "src/modules/design_intakes/logic/intake_views.h"

#include <gtest/gtest.h>

#include "src/modules/design_intakes/testing/intake_rows.h"

namespace talvaris::design_intakes {
namespace {

// Checks the e-mail rule with a table of cases, the request checks by blanking one field at a
// time, and the review text on a row read by readSystemDesignIntake. The last test therefore also
// depends on the reader and the English texts, so a changed label there shows up here.
TEST(IntakeViews, ContactEmailNeedsOneAtAndADotAfterIt) {
  struct Case {
    const char* text;
    bool valid;
  };
  // isContactEmail does not trim, so the trailing no-break space must make the address fail; this
  // holds only if the pattern's \s covers that character as well as ASCII spaces.
  for (const Case& c : std::vector<Case>{{"anna@firma.pl", true},
                                         {"a@b.c", true},
                                         {"anna.nowak@sub.firma.example", true},
                                         {"anna@firma", false},
                                         {"anna@.pl", false},
                                         {"anna@firma.", false},
                                         {"@firma.pl", false},
                                         {"anna@@firma.pl", false},
                                         {"anna@fir@ma.pl", false},
                                         {"anna nowak@firma.pl", false},
                                         {"anna@firma.pl\u00a0", false},
                                         {"", false}}) {
    // Adds the address to a failure's message, since all cases share one expectation line.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isContactEmail(c.text), c.valid);
  }
}

TEST(IntakeViews, RequiredFieldsAndTheDraft) {
  // Values stand in kRequestFields order: the fifth is the e-mail, the eighth the budget note. The
  // padded ones show that checks and draft both trim.
  RequestTexts texts{" Dźwigi ", "P", "O", "Anna", " anna@firma.pl ", "", "", " 10 000 zł ", ""};
  EXPECT_TRUE(requestValid(texts, std::string("6-20")));
  EXPECT_FALSE(requestValid(texts, std::nullopt));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // A fresh copy each round keeps just one field blank. Blanking index 0, the industry, must
    // fail the request; blanking index 7, the budget note, must not.
    RequestTexts blank = texts;
    blank[i] = "   ";
    EXPECT_EQ(requestValid(blank, std::string("6-20")), !requestFieldRequired(kRequestFields[i]))
        << requestFieldKey(kRequestFields[i]);
  }
  const SystemDesignIntakeDraft draft = individualRequestDraft(texts, "6-20", "org-1", "req-1");
  EXPECT_EQ(draft.industry, "Dźwigi");
  EXPECT_EQ(draft.contactEmail, "anna@firma.pl");
  EXPECT_EQ(draft.budgetNote, "10 000 zł");
  // Passes only if the optional holds an empty text; an unset optional would not equal "".
  EXPECT_EQ(draft.currentTools, "");
  EXPECT_EQ(draft.path, SystemDesignIntakePath::individual);
  EXPECT_EQ(draft.requestId, "req-1");
}

TEST(IntakeViews, SubmissionTextAndReplyStates) {
  const SystemDesignIntake intake = readSystemDesignIntake(
      testing::intakeRow("i-1", {{"companyName", nullptr}, {"budgetNote", "5000"}}), "i");
  const std::string text = intakeSubmissionText(intake, DesignIntakeTexts("en"));
  // The first blank line ends the short label lines, so this compares just that head. "Company
  // fit" comes from the row's default path, subscription_match.
  EXPECT_EQ(
      text.substr(0, text.find("\n\n")),
      "Path: Company fit\nCompany: No company name\nContact person: Anna Nowak\nEmail: anna@firma.example\n"
      "Industry: Serwis dźwigów\nTeam: 6-20");
  EXPECT_NE(text.find("Budget:\n5000\n\nTimeline:\n—\n\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("This submission is not an order and does not activate a system."));
  EXPECT_STREQ(replyStateLook("pending").actionKey, "intakeReplySend");
  EXPECT_STREQ(replyStateLook("sending").actionKey, "intakeReplyRetry");
  // The last two states have no branch of their own in replyStateLook and stand for unknown ones.
  for (const char* state : {"provider_accepted", "failed", "unclaimed", "lost"})
    EXPECT_EQ(replyStateLook(state).actionKey, nullptr) << state;
  EXPECT_STREQ(replyStateLook("unclaimed").textKey, "intakeReplyNeedsReview");
  EXPECT_STREQ(replyStateLook("lost").textKey, "intakeReplyNeedsReview");
}

}  // namespace
}  // namespace talvaris::design_intakes
