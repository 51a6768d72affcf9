// The invoice request and order support dialogs: prefill, validation, request ids kept for unchanged
// details, revisions, the discard question, invalidation and the stale-context close.
#include "src/modules/personal_commerce/ui/order_request_dialogs.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/stream.h"
#include "kit/backend/errors.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"

namespace talvaris::personal_commerce {
namespace {

using kit::Json;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetTester;
namespace find = kit::ui::find;
namespace material = kit::ui::material;

// Builds a load reply for a person whose loaded fields hold a name, country and address but no
// e-mail. The dialog's e-mail field therefore has to be filled from elsewhere: from the request's
// content when one is passed, otherwise from contactEmail.
Json invoiceContext(Json request = Json(), Json contactEmail = Json("kontakt@example.com")) {
  kit::JsonObjectBuilder out;
  out.set(
      "buyer",
      Json{{"kind", "person"},
           {"partyId", nullptr},
           {"fields", Json{{"displayName", "Ala Nowak"},
                           {"countryCode", "PL"},
                           {"registeredAddress",
                            Json{{"line1", "Prosta 1"}, {"postalCode", "00-001"}, {"city", "Warszawa"}}}}}});
  // The default null request leaves the key out rather than storing a null, which stands for an
  // order without an earlier request.
  if (!request.isNull()) out.set("request", request);
  out.set("contactEmail", contactEmail);
  return out.build();
}

// Plays the opener's part. Load and submit return futures of completers that the test completes by
// hand, so a test decides when a dialog leaves its loading or submitting state and with what
// outcome.
class OrderDialogTest : public ::testing::Test {
 protected:
  // Puts up an app with one button, taps it and returns with the load still unanswered. The test
  // has to complete or fail that load next. A test may call it again for another dialog; the
  // vectors then keep growing, so back() is the newest entry.
  void open(bool invoice) {
    OrderRequestDialogOptions options{
        .load = [this]() -> kit::Future<std::optional<Json>> {
          ++loads;
          return loadReplies.emplace_back().future();
        },
        .submit = [this](Json params) -> kit::Future<void> {
          // Recorded at the call and not at the outcome, so submits that fail later count in sent
          // too.
          sent.push_back(std::move(params));
          return submits.emplace_back().future();
        },
        .isCurrent = [this] { return current; },
        .invalidations =
            [this](std::function<void()> listener) {
              // The event's number is dropped: an invalidation only prompts the dialog to ask
              // isCurrent again. The subscription goes to the dialog, which holds it from here on.
              return invalidations.stream().listen([listener](const int&) { listener(); });
            }};
    tester.pumpWidget(make<material::MaterialApp>(material::MaterialAppOptions{
        .home = [this, invoice, options](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::Builder>([this, invoice, options](kit::ui::BuildContext& context) {
                return kit::ui::keyed<material::TextButton>(
                    Key("open"), "open",
                    material::ButtonOptions{.onPressed = [this, invoice, options, &context] {
                      auto shown = invoice ? showInvoiceRequestDialog(context, options)
                                           : showOrderSupportDialog(context, options);
                      // Runs on every way of closing. A removal without a value also sets closed,
                      // and stores an empty result.
                      shown.onComplete([this](const kit::Future<std::optional<bool>>& f) {
                        closed = true;
                        result = f.value();
                      });
                    }});
              })});
        }}));
    tester.tap(find::byKey(Key("open")));
    tester.pump();
  }
  void answerLoad(std::optional<Json> reply) {
    // Answers the latest load, so after a retry this is the second reply and not the failed first
    // one.
    loadReplies.back().complete(std::move(reply));
    tester.pump();
  }
  void tapKey(const char* key) {
    tester.tap(find::byKey(Key(key)));
    tester.pump();
  }
  void type(const char* key, const std::string& text) {
    tester.enterText(find::byKey(Key(key)), text);
    tester.pump();
  }
  bool shows(const char* text) { return tester.exists(find::text(text)); }
  // The field's text (after its label) holds the value.
  bool fieldShows(const char* key, const std::string& value) {
    // A substring match, because the text found under the key includes the label; a longer value
    // that contains the expected one passes as well.
    return tester.textOf(find::byKey(Key(key))).find(value) != std::string::npos;
  }

  // The texts expected in the tests are the English ones, hence the fixed locale.
  WidgetTester tester{{.surfaceSize = {900, 1400}, .locale = "en"}};
  std::vector<kit::Completer<std::optional<Json>>> loadReplies;
  std::vector<kit::Completer<void>> submits;
  std::vector<Json> sent;
  kit::StreamController<int> invalidations{kit::StreamMode::broadcast, kit::StreamDelivery::synchronous};
  int loads = 0;
  // Read through the fixture each time the dialog asks, so changing it reaches a dialog that is
  // already open.
  bool current = true;
  // Tells a dialog still open from one closed without a value, since result is empty in both
  // cases. Nothing resets it on open, so a test that opens a second dialog and checks it again
  // sets it back to false first.
  bool closed = false;
  std::optional<bool> result;
};

// Runs all cases in one open dialog. Name and address come from the loaded reply; only the field
// under test differs from valid details.
TEST_F(OrderDialogTest, InvoiceFieldsAreCheckedBeforeAnyRequest) {
  open(true);
  answerLoad(invoiceContext());
  struct Case {
    const char* name;
    const char* field;
    std::string value;
    bool passes;
  };
  const Case cases[] = {
      {"lower-case country", "invoice-countryCode", "pl", false},
      {"country of three letters", "invoice-countryCode", "POL", false},
      {"upper-case country", "invoice-countryCode", "PL", true},
      {"e-mail without a dot after @", "invoice-email", "ala@example", false},
      {"e-mail with a space", "invoice-email", "ala nowak@example.com", false},
      {"e-mail with a dot on both sides", "invoice-email", "a@b.c", true},
      {"empty city", "invoice-city", "   ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes the count below belong to this case alone. The submits are not cleared, which is why
    // the latest is taken with back().
    sent.clear();
    // Restores the three fields first, so that a bad value from the case before, such as "POL",
    // cannot be the reason this one is refused.
    type("invoice-email", "ala@example.com");
    type("invoice-countryCode", "PL");
    type("invoice-city", "Warszawa");
    type(c.field, c.value);
    tapKey("invoice-request-save");
    EXPECT_EQ(sent.size(), c.passes ? 1u : 0u);
    // Checked both ways: the message has to appear on a refusal and be gone again once a later
    // case passes.
    EXPECT_EQ(
        shows("Complete name, address, country code (2 uppercase letters), valid email and business tax ID."),
        !c.passes);
    // A confirmed submit would close the dialog and end the run. Failing it leaves the dialog open
    // for the next case.
    if (c.passes) {
      submits.back().completeError(kit::StateError("lost"));
      tester.pump();
    }
  }
}

TEST_F(OrderDialogTest, AnOrganizationNeedsATaxNumberAPersonDoesNot) {
  EXPECT_TRUE(invoiceBuyerComplete(Json{{"kind", "person"},
                                        {"name", "A"},
                                        {"line1", "B"},
                                        {"postalCode", "1"},
                                        {"city", "C"},
                                        {"countryCode", "PL"},
                                        {"email", "a@b.pl"},
                                        {"taxNumber", ""}}));
  // Differs from the buyer above only in its kind, so the empty tax number is what fails it.
  EXPECT_FALSE(invoiceBuyerComplete(Json{{"kind", "organization"},
                                         {"name", "A"},
                                         {"line1", "B"},
                                         {"postalCode", "1"},
                                         {"city", "C"},
                                         {"countryCode", "PL"},
                                         {"email", "a@b.pl"},
                                         {"taxNumber", ""}}));
  // A null kind is refused even though the other required details are present.
  EXPECT_FALSE(invoiceBuyerComplete(Json{{"kind", nullptr},
                                         {"name", "A"},
                                         {"line1", "B"},
                                         {"postalCode", "1"},
                                         {"city", "C"},
                                         {"countryCode", "PL"},
                                         {"email", "a@b.pl"}}));
  // In the dialog: spaces only are no tax number.
  open(true);
  answerLoad(invoiceContext());
  type("invoice-email", "ala@example.com");
  tester.tap(find::byKey(Key("invoice-kind")));
  tester.pump();
  tester.tap(find::text("Business / organization"));
  tester.pump();
  type("invoice-taxNumber", "   ");
  tapKey("invoice-request-save");
  EXPECT_TRUE(sent.empty());
  // The trimmed value is what gets sent, not merely what gets checked: " 5260001246 " arrives
  // without its spaces.
  type("invoice-taxNumber", " 5260001246 ");
  tapKey("invoice-request-save");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["buyer_input"]["taxNumber"], Json("5260001246"));
  EXPECT_EQ(sent[0]["buyer_input"]["kind"], Json("organization"));
}

// Follows one dialog through three submits: a conflict, a lost reply to the unchanged details, and
// a confirmed one after an edit. The first two share a request id, the third has its own.
TEST_F(OrderDialogTest, InvoiceRequestIdIsKeptForUnchangedDetailsAndRevisionsDefaultToZero) {
  open(true);
  answerLoad(invoiceContext());
  EXPECT_TRUE(fieldShows("invoice-email", "kontakt@example.com"));  // prefill fallback
  tapKey("invoice-request-save");
  ASSERT_EQ(sent.size(), 1u);
  // The reply holds neither a request nor any revision, so both numbers fall back to 0, while the
  // null party id is passed on as null.
  EXPECT_EQ(sent[0]["expected_revision_input"], Json(0));
  EXPECT_EQ(sent[0]["party_revision_input"], Json(0));
  EXPECT_EQ(sent[0]["party_id_input"], Json(nullptr));
  submits[0].completeError(kit::backend::BackendError(400, "40001", "conflict"));
  tester.pump();
  EXPECT_TRUE(
      shows("Details changed in another tab. Your form is retained; close and load the latest version before "
            "retrying."));
  tapKey("invoice-request-save");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1]["request_id_input"], sent[0]["request_id_input"]);
  submits[1].completeError(kit::StateError("lost"));
  tester.pump();
  // One changed letter is enough for a new id.
  type("invoice-city", "Warszawb");
  tapKey("invoice-request-save");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_NE(sent[2]["request_id_input"], sent[0]["request_id_input"]);
  submits[2].complete();
  tester.pump();
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, std::optional<bool>(true));
}

// The code 40001 decides by itself, whatever the message. With P0001 the message picks the key.
// Any other code here, and an error that is not a BackendError, ends in saveFailed.
TEST_F(OrderDialogTest, InvoiceSubmitFailuresNameTheirCause) {
  const std::pair<std::exception_ptr, std::string_view> cases[] = {
      {std::make_exception_ptr(kit::backend::BackendError(400, "40001", "x")), "conflict"},
      {std::make_exception_ptr(kit::backend::BackendError(400, "P0001", "invoice.request_locked")), "locked"},
      {std::make_exception_ptr(kit::backend::BackendError(400, "P0001", "invoice.tax_number_required")),
       "taxRequired"},
      {std::make_exception_ptr(kit::backend::BackendError(400, "P0001", "invoice.email_required")),
       "emailRequired"},
      {std::make_exception_ptr(kit::backend::BackendError(400, "42501", "denied")), "saveFailed"},
      {std::make_exception_ptr(kit::StateError("tool.unavailable.session")), "saveFailed"},
  };
  for (const auto& [error, key] : cases) EXPECT_EQ(invoiceSubmitErrorKey(error), key);
}

TEST_F(OrderDialogTest, InvoiceCancelAsksOnlyAfterARealChange) {
  open(true);
  // The e-mail stored in the earlier request wins over contactEmail, which this reply also
  // carries.
  answerLoad(invoiceContext(Json{{"revision", 2}, {"content", Json{{"email", "stare@example.com"}}}}));
  EXPECT_TRUE(shows("A request exists for this order. Changes create another revision."));
  EXPECT_TRUE(fieldShows("invoice-email", "stare@example.com"));
  // The question depends on comparing the fields with the loaded values, not on whether something
  // was typed: back at "Warszawa", cancel closes at once with false.
  type("invoice-city", "Kraków");
  type("invoice-city", "Warszawa");  // undone: no change
  tapKey("invoice-request-cancel");
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, std::optional<bool>(false));

  closed = false;
  open(true);
  answerLoad(invoiceContext());
  type("invoice-city", "Kraków");
  tapKey("invoice-request-cancel");
  EXPECT_FALSE(closed);
  EXPECT_TRUE(shows("Discard unsaved details?"));
  tapKey("order-request-keep-editing");
  EXPECT_TRUE(fieldShows("invoice-city", "Kraków"));
  tapKey("invoice-request-cancel");
  tapKey("order-request-discard");
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, std::optional<bool>(false));
}

// An edit is pending, which would normally bring up the discard question. Cancel finds the context
// no longer current, so the dialog goes without asking and gives no value instead of false.
TEST_F(OrderDialogTest, AStaleContextClosesWithoutAResultOrAQuestion) {
  open(true);
  answerLoad(invoiceContext());
  type("invoice-city", "Kraków");
  current = false;
  tapKey("invoice-request-cancel");
  EXPECT_TRUE(closed);
  EXPECT_FALSE(result.has_value());
}

TEST_F(OrderDialogTest, AnInvalidationRemovesTheDialogWhileASubmitIsPending) {
  open(true);
  answerLoad(invoiceContext());
  tapKey("invoice-request-save");
  ASSERT_EQ(sent.size(), 1u);
  invalidations.add(1);  // still current: nothing happens
  tester.pump();
  EXPECT_FALSE(closed);
  // Has to change before the event is sent, because the dialog asks isCurrent in response to it.
  current = false;
  invalidations.add(2);
  tester.pump();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(result.has_value());
  // The reply arrives after the dialog is gone; it must neither raise an error nor turn the empty
  // result into true.
  submits[0].complete();  // its result is ignored
  tester.pump();
  EXPECT_TRUE(tester.takeErrors().empty());
}

TEST_F(OrderDialogTest, AFailedLoadOffersRetry) {
  open(true);
  loadReplies.back().completeError(kit::StateError("offline"));
  tester.pump();
  EXPECT_TRUE(shows("Could not load details. Retry."));
  // Saving stays disabled until a load has succeeded, here the second one after the retry.
  EXPECT_FALSE(tester.isEnabled(find::byKey(Key("invoice-request-save"))));
  tapKey("invoice-request-retry");
  EXPECT_EQ(loads, 2);
  answerLoad(invoiceContext());
  EXPECT_TRUE(tester.isEnabled(find::byKey(Key("invoice-request-save"))));
}

TEST_F(OrderDialogTest, SupportDefaultsAndTheFiveCharacterRule) {
  open(false);
  answerLoad(std::nullopt);
  tapKey("order-support-cancel");  // nothing changed: closes at once
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, std::optional<bool>(false));

  closed = false;
  open(false);
  answerLoad(std::nullopt);
  // Eight characters as typed but four after trimming, so it is refused. The next text trims to
  // exactly five and is sent.
  type("order-support-note", "  abcd  ");
  tapKey("order-support-send");
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(shows("Describe the issue using at least 5 characters."));
  type("order-support-note", "  abcde  ");
  tapKey("order-support-send");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["note_input"], Json("abcde"));
  EXPECT_EQ(sent[0]["reason_input"], Json("other"));
  EXPECT_EQ(sent[0]["expected_revision_input"], Json(0));
}

TEST_F(OrderDialogTest, SupportReusesItsRequestIdAndSendsTheStoredRevision) {
  open(false);
  // The stored reason and revision are sent back untouched, as 3 and "payment", where an order
  // without a request gives 0 and "other".
  answerLoad(Json{{"revision", 3},
                  {"content", Json{{"reason", "payment"}, {"customerNote", "Płatność odrzucona"}}}});
  EXPECT_TRUE(fieldShows("order-support-note", "Płatność odrzucona"));
  tapKey("order-support-send");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["expected_revision_input"], Json(3));
  EXPECT_EQ(sent[0]["reason_input"], Json("payment"));
  submits[0].completeError(kit::StateError("lost"));
  tester.pump();
  EXPECT_TRUE(shows("Save not confirmed. Entered details are retained; retry the same request."));
  tapKey("order-support-send");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1]["request_id_input"], sent[0]["request_id_input"]);
  // Failing the resend as well keeps the dialog open, so the reason can be changed and a third
  // submit compared with the first.
  submits[1].completeError(kit::StateError("lost"));
  tester.pump();
  tester.tap(find::byKey(Key("order-support-reason")));
  tester.pump();
  tester.tap(find::text("Invoice"));
  tester.pump();
  tapKey("order-support-send");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_NE(sent[2]["request_id_input"], sent[0]["request_id_input"]);
  EXPECT_EQ(sent[2]["reason_input"], Json("invoice"));
}

// The note stays empty; moving the reason from its default is a change by itself.
TEST_F(OrderDialogTest, SupportAsksWhenOnlyTheReasonChanged) {
  open(false);
  answerLoad(std::nullopt);
  tester.tap(find::byKey(Key("order-support-reason")));
  tester.pump();
  tester.tap(find::text("Payment"));
  tester.pump();
  tapKey("order-support-cancel");
  EXPECT_FALSE(closed);
  EXPECT_TRUE(shows("Discard unsaved details?"));
}

// The load future succeeds in both cases. It is the reading of the reply that fails, and the
// dialog shows this the same way as a failed load, with sending disabled.
TEST_F(OrderDialogTest, SupportLoadOfAWrongKindFails) {
  struct Case {
    const char* name;
    Json reply;
  };
  // The second number is one more than 9223372036854775807, the largest signed 64-bit value.
  const Case cases[] = {
      {"a revision as text", Json{{"revision", "3"}}},
      {"a revision past the 64-bit range", Json::parse(R"({"revision": 9223372036854775808})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(false);
    answerLoad(c.reply);
    EXPECT_TRUE(shows("Could not load details. Retry."));
    EXPECT_FALSE(tester.isEnabled(find::byKey(Key("order-support-send"))));
    tapKey("order-support-cancel");
  }
}

}  // namespace
}  // namespace talvaris::personal_commerce
