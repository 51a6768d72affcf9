// The personal commerce panel over a scripted store: its views, sections, guarded actions, session
// binding, purchase with a kept intent, order review and checkout, renewal cancellation; and the shortcuts.
#include "src/modules/personal_commerce/ui/personal_tools_panel.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/json/testing/json_edit.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/personal_commerce/testing/personal_commerce_fakes.h"
#include "src/modules/personal_commerce/ui/personal_commerce_shortcuts.h"
#include "src/testing/screen_state_matrix.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"

namespace talvaris::personal_commerce {
namespace {

using kit::Json;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetTester;
using testing::ScriptedCommerceStore;
namespace find = kit::ui::find;
namespace material = kit::ui::material;

// The widget keys of an offer end in this id, as in "personal-offer-buy-sku-units". It is a plain
// C string, so a key has to start from a std::string before it can be joined with +.
constexpr const char* kSku = "sku-units";

// A history result id: the n-th tool UUID.
std::string resultUuid(int n) {
  // The last UUID group has 12 digits, so n is padded with zeros on the left: 149 gives
  // "000000000149". An int has at most 11 characters with its sign, so the subtraction cannot
  // wrap. The 4 and the 8 keep the version and variant positions of a valid UUID, which matters
  // because the panel refuses ids that are no UUID.
  std::string digits = std::to_string(n);
  return "00000000-0000-4000-8000-" + std::string(12 - digits.size(), '0') + digits;
}

// A catalogue row for one offer. Tests vary just the two things that decide where and whether it
// can be bought: an empty price array leaves nothing to pay with, and the billing model "credits"
// moves it out of the offers section.
Json unitsRow(Json prices = Json::array({Json{{"currency", "PLN"}, {"amountMinor", 1900}, {"exponent", 2}},
                                         Json{{"currency", "EUR"}, {"amountMinor", 450}, {"exponent", 2}}}),
              const char* billing = "one_time") {
  return Json{{"skuVersionId", kSku},
              {"toolKey", "demo_text_report"},
              {"definition", Json{{"kind", "capability_units"},
                                  {"billingModel", billing},
                                  {"names", Json{{"en", "Text report: 10 runs"}}},
                                  {"prices", std::move(prices)},
                                  {"unitsPerPack", 10},
                                  {"creditCost", 5}}},
              {"group", Json{{"defaultCurrency", "PLN"}, {"regionCurrencies", Json{{"DE", "EUR"}}}}}};
}

// An order that stores the offer's definition in its terms, not the whole catalogue row, since the
// name shown for an order is read from there. The amount stands both in the order and in its terms
// and is the same 1900 in each.
Json orderOf(const char* id, const char* status) {
  return Json{{"orderId", id},
              {"status", status},
              {"amountMinor", 1900},
              {"currency", "PLN"},
              {"terms", Json{{"sku", unitsRow()["definition"]}, {"amountMinor", 1900}}}};
}

// The replies set here let a purchase run through from preview to created order. A test replaces
// just the reply it is about, and does so before the step that asks for it.
class PanelTest : public ::testing::Test {
 protected:
  PanelTest() {
    // The number is what later tests raise, to 2 or 3, for the same person: that alone counts as a
    // session change.
    store->session->signIn("person-1", 1);
    store->catalogReply =
        ScriptedCommerceStore::value(Json{{"providerMode", "test"}, {"skus", Json::array({unitsRow()})}});
    // The preview is built from the very request it answers, so it agrees with what the panel
    // asked for. A fixed answer would fail the panel's check of the preview, and no confirmation
    // would open.
    store->previewReply = [](const PersonalOrderRequest& r) {
      return kit::Future<Json>::ready(testing::previewJsonOf(r));
    };
    store->createReply = [](const PersonalOrderRequest&) {
      return kit::Future<Json>::ready(orderOf("order-new", "created"));
    };
  }
  PersonalToolsPanelOptions options(bool compact, PersonalToolCommerceSection section) {
    // The panel and the store share one session object, so a single signIn in a test is seen by
    // both.
    return PersonalToolsPanelOptions{.store = store,
                                     .sessionPort = store->session,
                                     .exportPort = exportPort,
                                     .onOpenCheckout =
                                         [this](std::string address) {
                                           // The address is recorded and the future is ready at
                                           // once, so a checkout runs to its end within the frames
                                           // of one tapKey.
                                           opened.push_back(std::move(address));
                                           return kit::Future<void>::ready();
                                         },
                                     .compact = compact,
                                     .initialSection = section,
                                     .onCommerceClosed = [this] { ++commerceClosed; }};
  }
  // Shows the panel in place of whatever the tester held. Tests that need a panel without earlier
  // choices or loaded data pump an empty box first, which unmounts the old one.
  void show(bool compact, PersonalToolCommerceSection section = PersonalToolCommerceSection::offers) {
    showWith(options(compact, section));
  }
  // The options are copied into the home builder, which may run again on any later rebuild, long
  // after the caller's object is gone.
  void showWith(PersonalToolsPanelOptions o) {
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [o](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(make<PersonalToolsPanel>(o))});
        }}));
    tester.pump();
  }
  // Callers drop the result, so a tap that hits nothing shows up only in the expectations after
  // it. A test that taps and then expects an absence should also prove that the target was there.
  bool tapKey(const std::string& key) {
    const auto target = find::byKey(Key(key));
    // Scrolling needs a target that exists, hence the check first. A negative top means the widget
    // lies above the visible part, so the steps go back by 400; otherwise they go forward.
    if (tester.exists(target)) tester.scrollUntilVisible(target, tester.rectOf(target).top < 0 ? -400 : 400);
    const bool ok = tester.tap(target);
    tester.pump();
    tester.pump();  // a dialog's first load answers after the frame that built it
    return ok;
  }
  // Matches the whole text of a widget, while showsPart also finds it inside a longer one. Amounts
  // and failure texts are looked up by part because other words may stand around them.
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  bool showsPart(const std::string& text) { return tester.exists(find::textContaining(text)); }
  bool has(const std::string& key) { return tester.exists(find::byKey(Key(key))); }
  bool enabled(const std::string& key) { return tester.isEnabled(find::byKey(Key(key))); }

  // The expected texts are the English ones, so they hold only with this locale. The surface is
  // very tall so that long sections need little scrolling.
  WidgetTester tester{{.surfaceSize = {1000, 2400}, .locale = "en"}};
  // The panel keeps using this same object, so a reply changed after show() takes effect at the
  // next load, for example after a tap on refresh.
  std::shared_ptr<ScriptedCommerceStore> store = std::make_shared<ScriptedCommerceStore>();
  std::shared_ptr<talvaris::testing::RecordingExportPort> exportPort =
      std::make_shared<talvaris::testing::RecordingExportPort>();
  std::vector<std::string> opened;
  int commerceClosed = 0;
};

TEST_F(PanelTest, WithoutAStoreOrSessionTheSignedOutViewOffersSignIn) {
  PersonalToolsPanelOptions o = options(true, PersonalToolCommerceSection::offers);
  // The session is still signed in from the fixture's constructor, so the missing store alone must
  // lead to the signed-out view.
  o.store = nullptr;
  showWith(o);
  EXPECT_TRUE(has("personal-tools-signed-out"));
  EXPECT_TRUE(has("personal-sign-in"));
  // Now the store is there and the session is not ready: the same view appears, but without the
  // sign-in button, because the user may turn out to be signed in already.
  store->session->set(ToolSessionSnapshot{ToolSessionStatus::loading, std::nullopt, 2});
  showWith(options(true, PersonalToolCommerceSection::offers));
  EXPECT_TRUE(has("personal-tools-signed-out"));
  EXPECT_FALSE(has("personal-sign-in"));  // a progress bar while the session loads
}

TEST_F(PanelTest, CompactBalanceByWalletState) {
  struct Case {
    const char* name;
    ScriptedCommerceStore::Reply wallet;
    std::string value;
  };
  // Never completed, so the wallet load stays open and the balance keeps showing "…". The lambda
  // holds its own copy of the completer.
  kit::Completer<Json> never;
  const Case cases[] = {
      {"running", [never] { return never.future(); }, "…"},
      {"failed", ScriptedCommerceStore::failing<Json>(std::make_exception_ptr(kit::StateError("x"))), "—"},
      {"unlimited beats credits",
       ScriptedCommerceStore::value(
           Json{{"commercialAccess", Json{{"unlimited", true}}},
                {"assets", Json::array({Json{{"assetKey", "credits"}, {"available", 5}}})}}),
       "∞"},
      {"no credits asset",
       ScriptedCommerceStore::value(Json{{"assets", Json::array({Json{{"assetKey", "x"}}})}}), "—"},
      {"credits",
       ScriptedCommerceStore::value(
           Json{{"assets", Json::array({Json{{"assetKey", "credits"}, {"available", 240}}})}}),
       "240"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->walletReply = c.wallet;
    // Unmounts the panel of the case before, so that each case loads the wallet again and no
    // balance is carried over.
    tester.pumpWidget(make<kit::ui::SizedBox>(0, 0));
    // The history section is passed on purpose: the compact form has to ignore it, which the count
    // after the loop confirms.
    show(true, PersonalToolCommerceSection::history);
    EXPECT_EQ(tester.textOf(find::byKey(Key("personal-compact-balance"))), c.value);
    EXPECT_FALSE(has("personal-tools-full"));
  }
  EXPECT_EQ(store->count("history"), 0);  // the compact form loads the wallet whatever its section
}

TEST_F(PanelTest, HistoryOffersMoreUntilAShortPageAndChipsDropExtraPages) {
  // The cursor selects one of three pages: none gives entries 0 and 1, entry 1 gives the 50
  // entries 100 to 149, and anything else gives the three entries 200 to 202. The id ranges do not
  // overlap, so an id tells which page it came from.
  store->historyReply = [](std::optional<ToolResultId> before) {
    std::vector<Json> page;
    const int first = !before ? 0 : (*before == resultUuid(1) ? 100 : 200);
    const int n = !before ? 2 : (first == 100 ? 50 : 3);
    for (int i = 0; i < n; ++i) {
      const std::string id = resultUuid(first + i);
      page.push_back(Json{
          {"resultId", id},
          {"toolKey", "demo_text_report"},
          {"createdAt", "2026-11-20T10:15:00Z"},
          {"manifest",
           Json{{"artifacts", Json::array({Json{{"artifactId", "a"}, {"safeFileName", id + ".json"}}})}}}});
    }
    return kit::Future<std::vector<Json>>::ready(page);
  };
  show(false, PersonalToolCommerceSection::history);
  ASSERT_TRUE(has("personal-history-more"));  // a short first page still offers more
  tapKey("personal-history-more");
  // The cursor is the id of the last entry shown, here the second of two.
  EXPECT_EQ(store->historyCalls.back(), resultUuid(1));
  EXPECT_TRUE(has("personal-history-" + resultUuid(149)));
  ASSERT_TRUE(has("personal-history-more"));  // a full page keeps it
  tapKey("personal-history-more");
  EXPECT_EQ(store->historyCalls.back(), resultUuid(149));
  EXPECT_FALSE(has("personal-history-more"));  // a short page removes it
  // Entry 0 belongs to the first page, so this also proves that later pages are added to the list
  // and do not replace it.
  tapKey("personal-history-download-" + resultUuid(0) + "-a");
  ASSERT_EQ(exportPort->saved.size(), 1u);

  // Leaving the section and coming back starts again with the first page alone: entry 149 is gone,
  // and more entries are on offer again although the last page had been reached before.
  tapKey("personal-section-orders");
  tapKey("personal-section-history");
  EXPECT_FALSE(has("personal-history-" + resultUuid(149)));
  EXPECT_TRUE(has("personal-history-more"));
}

TEST_F(PanelTest, QuotaFiguresAndDownloadsWithoutAnExportPort) {
  // The limit is reached by size alone: 1048576 bytes are exactly 1.00 MiB of 1.00, while only 3
  // of 50 records are used. Being equal to the maximum already counts as reached.
  store->quotaReply = ScriptedCommerceStore::value(
      Json{{"records", 3}, {"maxRecords", 50}, {"bytes", 1048576}, {"maxBytes", 1048576}});
  // The first entry has a file but a tool key without a title; the second has a known tool but is
  // revoked and carries no manifest, so it can offer no file.
  store->historyReply = [](std::optional<ToolResultId>) {
    return kit::Future<std::vector<Json>>::ready(
        {Json{{"resultId", resultUuid(1)},
              {"toolKey", "unknown_tool"},
              {"createdAt", "2026-11-20T10:15:00Z"},
              {"manifest",
               Json{{"artifacts", Json::array({Json{{"artifactId", "a"}, {"safeFileName", "x.json"}}})}}}},
         Json{{"resultId", resultUuid(2)},
              {"toolKey", "demo_text_report"},
              {"createdAt", "2026-11-21T10:15:00Z"},
              {"revoked", true}}});
  };
  PersonalToolsPanelOptions o = options(false, PersonalToolCommerceSection::history);
  o.exportPort = nullptr;
  showWith(o);
  EXPECT_TRUE(shows("Storage (MiB): 1.00 / 1.00"));
  EXPECT_TRUE(shows("The storage limit has been reached. Existing data remains accessible."));
  // Without an export port the button stays visible and is disabled. That differs from the revoked
  // entry below, which has no button at all.
  EXPECT_FALSE(enabled("personal-history-download-" + resultUuid(1) + "-a"));
  EXPECT_TRUE(shows("Tool"));  // an unknown tool's title
  EXPECT_TRUE(shows("Text report"));
  EXPECT_FALSE(has("personal-history-download-" + resultUuid(2) + "-a"));

  // The quota and the history list load with separate results: when the quota fails, its own text
  // says so and the entries remain.
  store->quotaReply = ScriptedCommerceStore::failing<Json>(std::make_exception_ptr(kit::StateError("x")));
  tapKey("personal-commerce-refresh");
  EXPECT_TRUE(shows("The storage limit could not be loaded."));
  EXPECT_TRUE(has("personal-history-" + resultUuid(1)));
}

// A history file is downloaded by its entry's and its own id, both as the tools SDK sends them; a file
// whose entry or own id is blank or malformed is not offered.
TEST_F(PanelTest, HistoryFilesWithoutAValidIdAreNotOffered) {
  auto entry = [](const std::string& result, Json artifacts) {
    return Json{{"resultId", result},
                {"toolKey", "demo_text_report"},
                {"createdAt", "2026-11-20T10:15:00Z"},
                {"manifest", Json{{"artifacts", std::move(artifacts)}}}};
  };
  // The first three entries have a good file but a bad result id: blank, no UUID, and a UUID with
  // a leading space. The fourth has a good result id and three files, of which only the last has a
  // usable id.
  store->historyReply = [entry](std::optional<ToolResultId>) {
    return kit::Future<std::vector<Json>>::ready(
        {entry(" ", Json::array({Json{{"artifactId", "a"}, {"safeFileName", "x.json"}}})),
         entry("r-3", Json::array({Json{{"artifactId", "a"}, {"safeFileName", "x.json"}}})),
         entry(" " + resultUuid(4), Json::array({Json{{"artifactId", "a"}, {"safeFileName", "x.json"}}})),
         entry(resultUuid(3), Json::array({Json{{"artifactId", "  "}, {"safeFileName", "y.json"}},
                                           Json{{"artifactId", "../b"}, {"safeFileName", "w.json"}},
                                           Json{{"artifactId", "b"}, {"safeFileName", "z.json"}}}))});
  };
  show(false, PersonalToolCommerceSection::history);
  // The keys are spelled with the raw ids, spaces included, since the button of a refused file
  // would carry exactly that key.
  const struct {
    const char* name;
    std::string key;
  } refused[] = {
      {"blank result", "personal-history-download- -a"},
      {"result that is no UUID", "personal-history-download-r-3-a"},
      {"padded result", "personal-history-download- " + resultUuid(4) + "-a"},
      {"blank file", "personal-history-download-" + resultUuid(3) + "-  "},
      {"file that is no artifact name", "personal-history-download-" + resultUuid(3) + "-../b"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(has(c.key));
  }
  // Files are judged one by one: two bad ids in the same entry do not take the good file with
  // them.
  ASSERT_TRUE(has("personal-history-download-" + resultUuid(3) + "-b"));
  tapKey("personal-history-download-" + resultUuid(3) + "-b");
  // The store is asked with the two ids unchanged, result first and then file.
  EXPECT_EQ(store->calls.back(), "download " + resultUuid(3) + " b");
  EXPECT_EQ(exportPort->saved.size(), 1u);
}

// The next page is asked after the last entry's id; a page whose last entry names no result offers none.
TEST_F(PanelTest, HistoryPagesOnlyAfterAnEntryThatNamesAResult) {
  // The first entry of the page is valid in every case, so the button depends on the last entry
  // alone.
  const struct {
    const char* name;
    std::string lastId;
    bool more;
  } cases[] = {
      {"a result", resultUuid(2), true},
      {"blank", " ", false},
      {"no UUID", "r-2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The id is copied into the reply, which then does not depend on the loop's case. With a
    // cursor the answer is an empty page, enough to end the paging.
    store->historyReply = [last = c.lastId](std::optional<ToolResultId> before) {
      if (before) return kit::Future<std::vector<Json>>::ready({});
      return kit::Future<std::vector<Json>>::ready(
          {Json{{"resultId", resultUuid(1)},
                {"toolKey", "demo_text_report"},
                {"createdAt", "2026-11-20T10:15:00Z"}},
           Json{{"resultId", last}, {"toolKey", "demo_text_report"}, {"createdAt", "2026-11-21T10:15:00Z"}}});
    };
    tester.pumpWidget(kit::ui::SizedBox::shrink());  // a fresh panel per case
    show(false, PersonalToolCommerceSection::history);
    ASSERT_EQ(has("personal-history-more"), c.more);
    if (!c.more) continue;
    tapKey("personal-history-more");
    // Reached only for the valid id, which must arrive as the cursor without any change.
    EXPECT_EQ(store->historyCalls.back(), c.lastId);
  }
}

TEST_F(PanelTest, OrdersShowTheirStatusHintAndAction) {
  store->ordersReply = ScriptedCommerceStore::rows({
      Json{{"orderId", "o-paid"},
           {"status", "paid"},
           {"amountMinor", 250},
           {"currency", "PLN"},
           {"terms", Json{{"sku", Json{{"names", Json{{"pl", "Raport"}, {"en", "Text report: 10 runs"}}}}}}}},
      Json{{"orderId", "o-expired"}, {"status", "expired"}, {"amountMinor", 500}, {"currency", "JPY"}},
      Json{{"orderId", "o-review"}, {"status", "review_required"}, {"amountMinor", 100}, {"currency", "EUR"}},
  });
  show(false, PersonalToolCommerceSection::orders);
  // Of the three states only the expired order can still be paid, so only its button speaks of
  // payment; the paid one and the one under review just show their terms.
  EXPECT_EQ(tester.textOf(find::byKey(Key("personal-order-review-o-paid"))), "Order terms");
  EXPECT_EQ(tester.textOf(find::byKey(Key("personal-order-review-o-expired"))), "Review and resume payment");
  EXPECT_EQ(tester.textOf(find::byKey(Key("personal-order-review-o-review"))), "Order terms");
  EXPECT_TRUE(shows("Text report: 10 runs"));  // the stored offer name
  // Amounts are stored in minor units and the currency decides the decimals: 250 in PLN reads
  // 2.50, while 500 in JPY, which has no minor unit, stays 500. The last check would catch two
  // decimals applied to every currency.
  EXPECT_TRUE(showsPart("2.50"));
  EXPECT_TRUE(showsPart("500"));
  EXPECT_FALSE(showsPart("5.00"));
}

TEST_F(PanelTest, AWrongTypeInASectionShowsItsFailureText) {
  // The status is a number where a text is expected. The reading error must end as the section's
  // failure text, with refresh still usable, and must not escape into the framework as an uncaught
  // error.
  store->ordersReply = ScriptedCommerceStore::rows(
      {Json{{"orderId", "o"}, {"status", 5}, {"amountMinor", 1}, {"currency", "PLN"}}});
  show(false, PersonalToolCommerceSection::orders);
  EXPECT_TRUE(has("personal-commerce-failure-text"));
  EXPECT_TRUE(enabled("personal-commerce-refresh"));
  EXPECT_TRUE(tester.takeErrors().empty());
}

TEST_F(PanelTest, RenewalCancellationReusesItsIdAndPrefersTheStoredRequest) {
  // Four contracts: one with a cancellation asked for but not confirmed, one with a stored request
  // that differs from its revision, one that has ended, and one whose stored revision is 2^63, one
  // more than an int64 can hold.
  store->subscriptionsReply = ScriptedCommerceStore::rows({
      Json{{"contractId", "c-1"},
           {"revision", 4},
           {"names", Json{{"en", "Plan"}}},
           {"cancelRequested", true},
           {"cancelConfirmed", false}},
      Json{{"contractId", "c-2"},
           {"revision", 7},
           {"names", Json{{"en", "Stored"}}},
           {"cancellationRequest", Json{{"expectedRevision", 6}, {"requestId", "stored-id"}}}},
      Json{{"contractId", "c-3"},
           {"revision", 1},
           {"names", Json{{"en", "Ended"}}},
           {"providerState",
            Json{{"status", "incomplete_expired"}, {"providerStatus", "incomplete_expired"}}}},
      Json{{"contractId", "c-4"},
           {"revision", 9},
           {"names", Json{{"en", "Wide"}}},
           {"cancellationRequest",
            Json::parse(R"({"expectedRevision": 9223372036854775808, "requestId": "wide-id"})")}},
  });
  // Each cancellation fails with its outcome unknown, so the button stays and the same contract
  // can be tried again.
  store->cancelReply = [] {
    return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("lost")));
  };
  show(false, PersonalToolCommerceSection::subscriptions);
  EXPECT_TRUE(shows("Cancellation awaits provider confirmation"));
  EXPECT_TRUE(has("personal-renewal-c-1"));
  EXPECT_FALSE(has("personal-renewal-c-3"));
  // Each round opens the confirmation and accepts it, which sends one call.
  for (int i = 0; i < 2; ++i) {
    tapKey("personal-renewal-c-1");
    tapKey("personal-renewal-cancel");
  }
  ASSERT_EQ(store->cancels.size(), 2u);
  // A recorded call holds the contract id, the revision and the request id, in that order. The
  // retry must repeat the request id, so that both calls stand for one and the same cancellation.
  EXPECT_EQ(store->cancels[0][1], "4");
  EXPECT_EQ(store->cancels[1][2], store->cancels[0][2]);
  tapKey("personal-renewal-c-2");
  tapKey("personal-renewal-cancel");
  ASSERT_EQ(store->cancels.size(), 3u);
  // The stored request wins as a whole: revision 6 is sent although the contract is at 7, because
  // a repeated request has to match the one first made.
  EXPECT_EQ(store->cancels[2], (std::vector<std::string>{"c-2", "6", "stored-id"}));
  // A stored revision no int64 holds gives way to the contract's.
  tapKey("personal-renewal-c-4");
  tapKey("personal-renewal-cancel");
  ASSERT_EQ(store->cancels.size(), 4u);
  // Only the unusable revision is replaced, by the contract's 9; the stored request id is kept.
  EXPECT_EQ(store->cancels[3], (std::vector<std::string>{"c-4", "9", "wide-id"}));
}

// The panel as one row of a screen-state table sees it.
struct PanelScreen final : PanelTest {
  // GoogleTest leaves TestBody pure virtual, so the fixture can be created as a plain object only
  // with this empty body. No SetUp is needed because the fixture prepares everything in its
  // constructor. The using lines open its protected members to the table's lambdas.
  void TestBody() override {}
  using PanelTest::enabled;
  using PanelTest::has;
  using PanelTest::show;
  using PanelTest::store;
  using PanelTest::tapKey;
  using PanelTest::tester;
};

TEST(PersonalToolsPanelSubscriptions,
     CancelRenewalIsOfferedOnlyUntilTheCancellationIsConfirmedOrTheContractEnded) {
  using State = talvaris::testing::ScreenState<PanelScreen>;
  // Returns the step that enters a state: it lays the given flags over a plain contract, scripts
  // it as the only row and shows the section. A flag with the name of a base member replaces that
  // member.
  auto contract = [](Json flags) {
    return [flags](PanelScreen& p) {
      Json row{{"contractId", "c-1"}, {"revision", 4}, {"names", Json{{"en", "Plan"}}}};
      for (const kit::JsonMember& member : flags.members())
        row = kit::testing::jsonWith(row, {member.key}, member.value);
      p.store->subscriptionsReply = ScriptedCommerceStore::rows({row});
      p.show(false, PersonalToolCommerceSection::subscriptions);
    };
  };
  // Shared because the table copies its lambdas: the entering step hands out the future, and the
  // check completes the same one later.
  auto held = std::make_shared<kit::Completer<void>>();
  // The button goes away only once the end of the renewal is certain, by a confirmed cancellation
  // or by the provider's state. A mere request keeps it, so a lost one can be sent again. While a
  // call runs it is still there but disabled.
  const std::vector<State> states{
      {.state = "renewing",
       .enter = contract(Json{{"providerState", Json{{"status", "active"}}}}),
       .shows = {.enabled = {"personal-renewal-c-1"}}},
      {.state = "cancellation asked for, not yet confirmed",
       .enter = contract(Json{{"cancelRequested", true}, {"cancelConfirmed", false}}),
       .shows = {.texts = {"Cancellation awaits provider confirmation"},
                 .enabled = {"personal-renewal-c-1"}}},
      {.state = "cancellation confirmed",
       .enter = contract(Json{{"cancelRequested", true}, {"cancelConfirmed", true}}),
       .shows = {.texts = {"Renewal disabled"},
                 .notTexts = {"Cancellation awaits provider confirmation"},
                 .absent = {"personal-renewal-c-1"}}},
      {.state = "cancelled at the end of the period at the provider",
       .enter = contract(Json{{"providerState", Json{{"status", "active"}, {"cancelAtPeriodEnd", true}}}}),
       .shows = {.absent = {"personal-renewal-c-1"}}},
      {.state = "cancelled at the provider",
       .enter =
           contract(Json{{"providerState", Json{{"status", "canceled"}, {"providerStatus", "canceled"}}}}),
       .shows = {.absent = {"personal-renewal-c-1"}}},
      {.state = "expired at the provider",
       .enter = contract(Json{{"providerState", Json{{"status", "incomplete_expired"},
                                                     {"providerStatus", "incomplete_expired"}}}}),
       .shows = {.absent = {"personal-renewal-c-1"}}},
      {.state = "a cancellation in flight",
       .enter =
           [contract, held](PanelScreen& p) {
             // The contract is shown first, and the held reply is set before the confirmation is
             // accepted, so the call is still open when the row's expectations are checked.
             contract(Json{{"providerState", Json{{"status", "active"}}}})(p);
             p.store->cancelReply = [held] { return held->future(); };
             p.tapKey("personal-renewal-c-1");
             p.tapKey("personal-renewal-cancel");
           },
       .shows = {.disabled = {"personal-renewal-c-1"}},
       .check =
           [held](PanelScreen& p) {
             EXPECT_EQ(p.store->cancels.size(), 1u);
             // Lets the open action finish while its panel still exists, so nothing is left
             // pending when the next state starts.
             held->complete();
             p.tester.pumpAndSettle();
           }},
  };
  talvaris::testing::runScreenStateMatrix<PanelScreen>("PersonalToolsPanel", states);
}

TEST_F(PanelTest, DiscountCodesAreCheckedBeforeAnyPreview) {
  show(false, PersonalToolCommerceSection::offers);
  const std::string field = std::string("personal-offer-code-") + kSku;
  const std::string buy = std::string("personal-offer-buy-") + kSku;
  // The cases mark the borders of the rule: two characters are too few and three are enough, the
  // first may not be an underscore or a hyphen, and inner spaces are refused while outer ones are
  // cut off.
  const std::pair<const char*, bool> cases[] = {{"AB", false},    {"_AB", false}, {"-AB", false},
                                                {"A B C", false}, {"ABC", true},  {"  XYZ  ", true}};
  for (const auto& [code, passes] : cases) {
    SCOPED_TRACE(code);
    // Previews add up over the loop, so each case compares with the count before its own tap: one
    // more for an accepted code, none for a refused one.
    const std::size_t before = store->previews.size();
    tester.enterText(find::byKey(Key(field)), code);
    tester.pump();
    tapKey(buy);
    EXPECT_EQ(store->previews.size(), before + (passes ? 1 : 0));
    if (passes) {
      EXPECT_EQ(store->previews.back().discountCode->find(' '), std::string::npos);
      // Closes the confirmation, which would otherwise cover the code field that the next case
      // types into.
      tapKey("personal-preview-cancel");
    } else {
      EXPECT_TRUE(showsPart("Check the code"));
    }
  }
}

TEST_F(PanelTest, TheBusyBarRunsOnlyWhileACallRunsNotWhileAConfirmationWaits) {
  // Completed by hand in the last step, which holds the order creation open long enough to see the
  // bar.
  kit::Completer<Json> creating;
  store->createReply = [&creating](const PersonalOrderRequest&) { return creating.future(); };
  show(false, PersonalToolCommerceSection::offers);
  struct Step {
    const char* name;
    std::function<void()> act;
    bool busy;
  };
  // The steps build on each other and must run in this order. With the preview open its call has
  // already answered and the panel waits for the user, so no bar runs; creation is a call again,
  // and the bar lasts until it answers.
  const Step steps[] = {
      {"idle", [] {}, false},
      {"the price preview is open", [&] { tapKey(std::string("personal-offer-buy-") + kSku); }, false},
      {"the order is being created", [&] { tapKey("personal-preview-confirm"); }, true},
      {"the order answered",
       [&] {
         creating.complete(orderOf("order-new", "created"));
         tester.pumpAndSettle();
       },
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(has("personal-tools-busy"), step.busy);
  }
}

TEST_F(PanelTest, ALostOrderKeepsItsIntentAndResendsTheSameRequest) {
  int attempts = 0;
  store->createReply = [&attempts](const PersonalOrderRequest&) -> kit::Future<Json> {
    // Only the first attempt times out. After a timeout the order may or may not exist, so the
    // panel must ask again with the same request and not make a new one.
    if (++attempts == 1) return kit::Future<Json>::failed(std::make_exception_ptr(kit::TimeoutError("lost")));
    return kit::Future<Json>::ready(orderOf("order-new", "created"));
  };
  show(false, PersonalToolCommerceSection::offers);
  tapKey(std::string("personal-offer-buy-") + kSku);
  tapKey("personal-preview-confirm");
  ASSERT_EQ(store->creates.size(), 1u);
  EXPECT_TRUE(showsPart("The save result is unconfirmed"));
  EXPECT_EQ(tester.textOf(find::byKey(Key(std::string("personal-offer-buy-") + kSku))), "Check order again");
  // The code field is locked, since another code would make a different request under the same id.
  EXPECT_FALSE(enabled(std::string("personal-offer-code-") + kSku));
  tapKey(std::string("personal-offer-buy-") + kSku);
  ASSERT_EQ(store->creates.size(), 2u);
  EXPECT_EQ(store->previews.size(), 1u);  // no new preview
  EXPECT_EQ(store->creates[1].requestId, store->creates[0].requestId);
  // No second preview was made, so this hash can only come from the kept request. A resend without
  // it would no longer be the order the user confirmed.
  EXPECT_EQ(store->creates[1].expectedCalculationHash, std::string(64, 'c'));
  EXPECT_TRUE(has("personal-review-checkout"));  // the created order's review
  tapKey("personal-review-checkout");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(has("personal-section-content-orders"));  // the orders section after checkout
}

TEST_F(PanelTest, CreationRefusalsDecideAboutTheIntent) {
  struct Case {
    const char* name;
    const char* code;
    bool keeps;
  };
  // Changed terms make the confirmed price void, so the intent is dropped and the user starts
  // again with a preview. A revision conflict does not settle what became of the order, so the
  // intent is kept and can be checked again.
  const Case cases[] = {{"changed terms", "tool.discount.changed", false},
                        {"revision conflict", "tool.draft.revision_conflict", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string code = c.code;
    store->createReply = [code](const PersonalOrderRequest&) -> kit::Future<Json> {
      return kit::Future<Json>::failed(std::make_exception_ptr(ToolExecutionFailure({{code, std::nullopt}})));
    };
    show(false, PersonalToolCommerceSection::offers);
    tapKey(std::string("personal-offer-buy-") + kSku);
    tapKey("personal-preview-confirm");
    EXPECT_EQ(tester.textOf(find::byKey(Key(std::string("personal-offer-buy-") + kSku))),
              c.keeps ? "Check order again" : "Review price");
    // Removes the panel together with its intent, so the next case starts with the preview button
    // again.
    tester.pumpWidget(make<kit::ui::SizedBox>(0, 0));
  }
}

TEST_F(PanelTest, AMismatchedPreviewCreatesNothing) {
  store->previewReply = [](const PersonalOrderRequest& r) {
    // Starts from a matching preview and changes only the hash. It keeps the length of 64 but uses
    // a capital letter, so a check of the length alone would let it pass.
    kit::JsonObjectBuilder broken(testing::previewJsonOf(r));
    broken.set("calculationHash", std::string(64, 'C'));
    return kit::Future<Json>::ready(broken.build());
  };
  show(false, PersonalToolCommerceSection::offers);
  tapKey(std::string("personal-offer-buy-") + kSku);
  EXPECT_FALSE(has("personal-preview-confirm"));
  EXPECT_TRUE(store->creates.empty());
}

TEST_F(PanelTest, CheckoutOnAnotherHostOpensNothing) {
  store->ordersReply = ScriptedCommerceStore::rows(
      {Json{{"orderId", "o-1"}, {"status", "failed"}, {"amountMinor", 100}, {"currency", "PLN"}}});
  store->receiptReply = [](const PersonalOrderId&) {
    return kit::Future<Json>::ready(orderOf("o-1", "failed"));
  };
  // The store refuses to give an address, so there is nothing to hand to onOpenCheckout. The count
  // of one shows that the panel does not ask a second time by itself.
  store->checkoutReply = [](const PersonalOrderId&) {
    return kit::Future<std::string>::failed(
        std::make_exception_ptr(ToolExecutionFailure({{"tool.capability.unavailable", std::nullopt}})));
  };
  show(false, PersonalToolCommerceSection::orders);
  tapKey("personal-order-review-o-1");
  tapKey("personal-review-checkout");
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(store->count("checkout"), 1);
}

TEST_F(PanelTest, AnOrderOrRenewalWithoutAnIdSendsNothing) {
  {
    SCOPED_TRACE("an order row without an id cannot be reviewed");
    store->ordersReply = ScriptedCommerceStore::rows(
        {Json{{"orderId", "  "}, {"status", "failed"}, {"amountMinor", 100}, {"currency", "PLN"}}});
    show(false, PersonalToolCommerceSection::orders);
    // The order is still listed, so the user sees that it exists; only its button is disabled. The
    // key contains the two spaces of the raw id.
    EXPECT_TRUE(has("personal-order-review-  "));
    EXPECT_FALSE(enabled("personal-order-review-  "));
    tester.pumpWidget(make<kit::ui::SizedBox>(0, 0));
  }
  {
    SCOPED_TRACE("a receipt without an id opens no review and no checkout");
    store->ordersReply = ScriptedCommerceStore::rows(
        {Json{{"orderId", "o-1"}, {"status", "failed"}, {"amountMinor", 100}, {"currency", "PLN"}}});
    store->receiptReply = [](const PersonalOrderId&) {
      // The row's id is good and the receipt's is blank, so the check must be made on the receipt,
      // whose id a checkout would use. The user gets a failure message and not an empty review.
      return kit::Future<Json>::ready(orderOf(" ", "failed"));
    };
    show(false, PersonalToolCommerceSection::orders);
    tapKey("personal-order-review-o-1");
    EXPECT_FALSE(has("personal-review-checkout"));
    EXPECT_TRUE(tester.exists(find::semanticsId("personal-commerce-failure")));
    EXPECT_EQ(store->count("checkout"), 0);
    tester.pumpWidget(make<kit::ui::SizedBox>(0, 0));
  }
  {
    SCOPED_TRACE("a renewal without a contract id is not cancelled");
    store->subscriptionsReply = ScriptedCommerceStore::rows(
        {Json{{"contractId", " "}, {"revision", 4}, {"names", Json{{"en", "Plan"}}}}});
    show(false, PersonalToolCommerceSection::subscriptions);
    // The cancellation must stop before the confirmation opens: asking the user to confirm
    // something that cannot be sent would mislead.
    tapKey("personal-renewal- ");
    EXPECT_FALSE(has("personal-renewal-cancel"));
    EXPECT_TRUE(store->cancels.empty());
  }
}

TEST_F(PanelTest, ASessionChangeForgetsIntentsAndTurnsConfirmationsIntoANotice) {
  // The order is left unconfirmed, which gives the panel an intent to keep and the session change
  // something to forget.
  store->createReply = [](const PersonalOrderRequest&) -> kit::Future<Json> {
    return kit::Future<Json>::failed(std::make_exception_ptr(kit::TimeoutError("lost")));
  };
  show(false, PersonalToolCommerceSection::offers);
  tapKey(std::string("personal-offer-buy-") + kSku);
  tapKey("personal-preview-confirm");
  ASSERT_EQ(tester.textOf(find::byKey(Key(std::string("personal-offer-buy-") + kSku))), "Check order again");
  // The same person signs in again with a higher number. That is enough: the kept order belongs to
  // the earlier session and must not be sent in this one.
  store->session->signIn("person-1", 2);
  tester.pump();
  EXPECT_EQ(tester.textOf(find::byKey(Key(std::string("personal-offer-buy-") + kSku))), "Review price");

  tapKey(std::string("personal-offer-buy-") + kSku);
  ASSERT_TRUE(has("personal-preview-confirm"));
  // This time the change comes while the confirmation is open. The dialog stays but its content is
  // swapped, so the user learns what happened and has no confirm button left to press.
  store->session->signIn("person-1", 3);
  tester.pump();
  EXPECT_FALSE(has("personal-preview-confirm"));
  EXPECT_TRUE(has("personal-confirmation-close"));
  tapKey("personal-confirmation-close");
  // The one creation is the timed-out attempt from before the first change.
  EXPECT_TRUE(store->creates.size() == 1u);  // nothing confirmed after the change
}

TEST_F(PanelTest, AStaleActionFailsWithoutASnackBar) {
  kit::Completer<Json> pending;
  store->previewReply = [&pending](const PersonalOrderRequest&) { return pending.future(); };
  show(false, PersonalToolCommerceSection::offers);
  tapKey(std::string("personal-offer-buy-") + kSku);
  // The preview is still on its way when the session changes, so its answer arrives for a session
  // that is gone.
  store->session->signIn("person-1", 2);
  tester.pump();
  pending.completeError(std::make_exception_ptr(kit::StateError("late")));
  tester.pump();
  EXPECT_FALSE(tester.exists(find::semanticsId("personal-commerce-failure")));
  // The change itself has to release the panel. Waiting for the old call would block the new
  // session for as long as that call takes.
  EXPECT_TRUE(enabled(std::string("personal-offer-buy-") + kSku));  // busy cleared by the change
}

TEST_F(PanelTest, OneActionRunsAtATime) {
  kit::Completer<Json> pending;
  store->previewReply = [&pending](const PersonalOrderRequest&) { return pending.future(); };
  show(false, PersonalToolCommerceSection::offers);
  tapKey(std::string("personal-offer-buy-") + kSku);
  // Everything that could start a second action or move the panel away is disabled while the call
  // runs: the offer itself, the section chips and refresh.
  EXPECT_FALSE(enabled(std::string("personal-offer-buy-") + kSku));
  EXPECT_FALSE(enabled("personal-section-orders"));  // no section change meanwhile
  EXPECT_FALSE(enabled("personal-commerce-refresh"));
  EXPECT_EQ(store->previews.size(), 1u);
  // The answer is made from the recorded request so that it passes the check and opens the
  // confirmation. Cancelling that ends the action and frees the buttons.
  pending.complete(testing::previewJsonOf(store->previews[0]));
  tester.pump();
  tapKey("personal-preview-cancel");
  EXPECT_TRUE(enabled(std::string("personal-offer-buy-") + kSku));
}

TEST_F(PanelTest, ASessionChangeForgetsTheRenewalCancellationId) {
  store->subscriptionsReply = ScriptedCommerceStore::rows(
      {Json{{"contractId", "c-1"}, {"revision", 4}, {"names", Json{{"en", "Plan"}}}}});
  store->cancelReply = [] {
    return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("lost")));
  };
  show(false, PersonalToolCommerceSection::subscriptions);
  tapKey("personal-renewal-c-1");
  tapKey("personal-renewal-cancel");
  store->session->signIn("person-1", 2);
  // The change makes the section load again, which can take more than one frame until the contract
  // is back and can be tapped.
  tester.pump();
  tester.pump();
  tapKey("personal-renewal-c-1");
  tapKey("personal-renewal-cancel");
  ASSERT_EQ(store->cancels.size(), 2u);
  // Within one session a retry repeats the id; after a change a new one is made, so the new
  // session does not continue a request of the old one.
  EXPECT_NE(store->cancels[1][2], store->cancels[0][2]);
}

TEST_F(PanelTest, OffersWithoutPricesOrPaidWithCredits) {
  store->catalogReply = ScriptedCommerceStore::value(
      Json{{"providerMode", "live"}, {"skus", Json::array({unitsRow(Json::array())})}});
  show(false, PersonalToolCommerceSection::offers);
  // The offer is listed but cannot be bought, as it has no price in any currency.
  EXPECT_FALSE(enabled(std::string("personal-offer-buy-") + kSku));
  EXPECT_FALSE(shows("Test environment – no real charge."));

  // No empty box is pumped here, so the panel already on screen has to follow the new initial
  // section. The offer is paid with money and therefore is missing among the credit packs.
  show(false, PersonalToolCommerceSection::credits);  // another section: no credit packs
  EXPECT_TRUE(has("personal-section-content-credits"));
  EXPECT_FALSE(has(std::string("personal-offer-") + kSku));

  store->catalogReply = ScriptedCommerceStore::value(
      Json{{"providerMode", "live"}, {"skus", Json::array({unitsRow(Json::array(), "credits")})}});
  // A fresh panel is needed so that the changed catalogue is loaded.
  tester.pumpWidget(make<kit::ui::SizedBox>(0, 0));
  PersonalToolsPanelOptions o = options(false, PersonalToolCommerceSection::offers);
  showWith(o);
  EXPECT_FALSE(has(std::string("personal-offer-") + kSku));  // money only in the offers section
}

TEST_F(PanelTest, AShortcutOpensTheDialogAndTheBalanceReloadsAfterIt) {
  show(true);
  tapKey("personal-shortcut-orders");
  EXPECT_TRUE(has("personal-commerce-dialog"));
  EXPECT_TRUE(has("personal-section-content-orders"));
  // Counted only after the dialog is open, so that a wallet load made for the dialog is not
  // mistaken for the reload after closing.
  const int wallets = store->count("wallet");
  tapKey("personal-commerce-close");
  EXPECT_EQ(commerceClosed, 1);
  EXPECT_EQ(store->count("wallet"), wallets + 1);  // the compact panel reloads
}

class ShortcutsTest : public ::testing::Test {
 protected:
  // The shortcuts fill the whole surface, so its width is the width that decides the number of
  // columns. The size is set before the build and can differ for each call in a test.
  void show(double width) {
    tester.setSurfaceSize({width, 900});
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<kit::ui::SingleChildScrollView>(
              make<PersonalCommerceShortcuts>([this](PersonalToolCommerceSection s) { opened.push_back(s); },
                                              make<kit::ui::SizedBox>(10, 80)));
        }}));
    tester.pump();
  }
  kit::ui::Rect rect(const char* key) { return tester.rectOf(find::byKey(Key(key))); }
  WidgetTester tester{{.surfaceSize = {839, 900}, .locale = "en"}};
  std::vector<PersonalToolCommerceSection> opened;
};

TEST_F(ShortcutsTest, ColumnsByWidth) {
  // Each pair sits on the two sides of a border: four columns from 840, three from 600, two from
  // 300 and one below that.
  EXPECT_EQ(shortcutColumns(840), 4);
  EXPECT_EQ(shortcutColumns(839), 3);
  EXPECT_EQ(shortcutColumns(600), 3);
  EXPECT_EQ(shortcutColumns(599), 2);
  EXPECT_EQ(shortcutColumns(300), 2);
  EXPECT_EQ(shortcutColumns(299), 1);
  // At 839 there are three columns for four cards, so offers, orders and history fill the first
  // row and the wallet wraps.
  show(839);
  const auto offers = rect("personal-shortcut-offers");
  const auto history = rect("personal-shortcut-history");
  const auto wallet = rect("personal-wallet-card");
  EXPECT_DOUBLE_EQ(offers.top, history.top);
  EXPECT_GT(wallet.top, offers.bottom);              // alone in the second row
  EXPECT_DOUBLE_EQ(wallet.left, offers.left);        // left-aligned
  EXPECT_NEAR(wallet.width(), offers.width(), 0.5);  // one column wide
  // One pixel below the last border everything stands in a single column, in the order offers,
  // orders, history, wallet.
  show(299);
  EXPECT_GT(rect("personal-shortcut-orders").top, rect("personal-shortcut-offers").bottom);
  EXPECT_GT(rect("personal-shortcut-history").top, rect("personal-shortcut-orders").bottom);
  EXPECT_GT(rect("personal-wallet-card").top, rect("personal-shortcut-history").bottom);
}

TEST_F(ShortcutsTest, TheWalletCardOpensTheWalletAndItsTopUpTheCredits) {
  // At 1000 all four cards share one row, which the height comparison at the end needs.
  show(1000);
  // The top-up button lies on the wallet card but has its own target: it must report the credits
  // once and not the wallet as well. The exact list of three entries proves that.
  tester.tap(find::byKey(Key("personal-shortcut-wallet")));
  tester.tap(find::byKey(Key("personal-wallet-top-up")));
  tester.tap(find::byKey(Key("personal-shortcut-history")));
  EXPECT_EQ(opened, (std::vector<PersonalToolCommerceSection>{PersonalToolCommerceSection::wallet,
                                                              PersonalToolCommerceSection::credits,
                                                              PersonalToolCommerceSection::history}));
  // In the wallet card's row the tiles take its height.
  EXPECT_NEAR(rect("personal-shortcut-offers").height(), rect("personal-wallet-card").height(), 0.5);
  // The lower bound keeps the tiles at a usable height even if the wallet card were to become very
  // low.
  EXPECT_GE(rect("personal-shortcut-offers").height(), 116);
}

}  // namespace
}  // namespace talvaris::personal_commerce
