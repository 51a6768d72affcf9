// The saved-part history panel over a scripted "sheet_history" service: no service means no call; keeping
// a delivery once per run and never a preview; a retry under the same request id; listing with more and
// duplicates skipped; revoked items; the 45 s limit; a sign-out during a call; opening a copy.
#include "src/tools/sheet_metal/view/sheet_history.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "kit/async/completer.h"
#include "kit/json/document.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/sheet_metal/testing/sheet_test_fixtures.h"
#include "src/tools/sheet_metal/view/sheet_metal_tool.h"

namespace talvaris::sheet_metal {
namespace {

using namespace talvaris::testing::screen_test_names;

// Answers each operation with its scripted reply (or failure); held operations wait for `release`.
class HistoryPort final : public ToolExternalServicePort {
 public:
  // Logs the request before choosing an outcome, so held and failed calls count in `requests` too.
  // A held operation wins over a scripted failure, and a failure wins over a reply. An operation
  // with no script at all answers at once with an empty object.
  kit::Future<Json> invoke(const Json& request, const ToolRunContext& context) override {
    requests.push_back(request);
    requestIds.push_back(context.requestId);
    const std::string operation(request["operation"].asString());
    if (held.contains(operation)) {
      // Each held call gets its own completer at the back, in call order. None is removed, so
      // `waiting.size()` is the number of calls held so far and `waiting.back()` is the latest of
      // them.
      waiting.emplace_back();
      return waiting.back().future();
    }
    if (failures.contains(operation)) return kit::Future<Json>::failed(failures[operation]);
    return kit::Future<Json>::ready(replies.contains(operation) ? replies[operation] : Json::object());
  }
  std::vector<std::string> operations() const {
    std::vector<std::string> out;
    for (const Json& r : requests) out.emplace_back(r["operation"].asString());
    return out;
  }
  // Signed in by default, so a test that scripts nothing still gets a panel that can keep and
  // list.
  std::map<std::string, Json> replies{{"status", Json{{"signedIn", true}}}};
  std::map<std::string, std::exception_ptr> failures;
  std::set<std::string> held;
  std::deque<kit::Completer<Json>> waiting;
  std::vector<Json> requests;
  std::vector<std::string> requestIds;
};

// The artifact id is derived from the result id ("r-3" gives "a-r-3"), while the file name is the
// same in each item. The result id in a widget key is therefore what tells two download buttons
// apart.
Json item(const std::string& id, bool revoked = false) {
  return Json{{"resultId", id},
              {"productVersion", "2.1.3"},
              {"createdAt", "2026-12-01T10:00:00Z"},
              {"revoked", revoked},
              {"artifacts", Json::array({Json{{"artifactId", "a-" + id}, {"safeFileName", "part.dxf"}}})}};
}

class SheetHistoryTest : public ::testing::Test {
 protected:
  SheetHistoryTest() : tester({.surfaceSize = {900, 1400}}) {}

  // Builds the app anew from the fixture's fields. The panel's state survives from one call to the
  // next, and tests rely on it: a box ticked before one delivery is still on for the next.
  void pump() {
    ToolInputBinding binding;
    binding.enabled = enabled;
    binding.result = result;
    binding.sessionFingerprint = fingerprint;
    ToolExternalServiceRegistry::Services services;
    // With no port the registry stays empty, which is how a test asks for a workshop without the
    // history service.
    if (port) services.emplace_back("sheet_history", port);
    binding.externalServices = std::make_shared<ToolExternalServiceRegistry>(std::move(services));
    // The home builder copies these locals, so changing a fixture field has no effect on the
    // mounted panel until the next pump().
    const std::string language = locale;
    auto onOpen = [this](const Json& spec) { opened.push_back(spec); };
    auto onRetain = [this](bool on) { retainCalls.push_back(on); };
    const std::optional<std::string> hash = retainHash;
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [=](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<kit::ui::SingleChildScrollView>(make<SheetHistoryPanel>(
                                            binding, language, onOpen, onRetain, hash))});
        }}));
    tester.pumpAndSettle();
  }
  SheetHistoryPanelState& state() {
    auto* element =
        dynamic_cast<kit::ui::StatefulElement*>(tester.element(find::byType<SheetHistoryPanel>()));
    return dynamic_cast<SheetHistoryPanelState&>(element->state());
  }
  // A failed ASSERT leaves only this helper, not the calling test, so the key is put in the
  // message to show which tap went wrong.
  void tap(const std::string& key) {
    ASSERT_TRUE(tester.tap(find::byKey(Key(key)))) << key;
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  // A delivery (files) or a preview of a part, as run `runId`.
  void deliver(const std::string& runId, bool files = true, std::optional<std::string> hash = std::nullopt) {
    const Json part = testing::sheetPart(4);
    Json output = testing::deliveryOutput(part, testing::sheetFiles(part));
    // A preview carries the specification alone, without the delivered files.
    if (!files) output = Json{{"specification", part}};
    result = std::make_shared<const ToolRunResult>(
        ToolRunResult::fromManifest(sheetMetalManifest(), runId, output));
    // By default the hash is that of the delivered part itself, meaning the user asked to keep
    // this delivery. Another text stands for a delivery made without that request.
    retainHash = hash.value_or(toolInputHash(part));
    pump();
  }

  kit::ui::WidgetTester tester;
  std::shared_ptr<HistoryPort> port = std::make_shared<HistoryPort>();
  bool enabled = true;
  std::shared_ptr<const ToolRunResult> result;
  // Stands for the signed-in session. Changing it before a pump() plays a sign-in, a sign-out or a
  // change of person.
  std::optional<std::string> fingerprint = "session:1";
  std::optional<std::string> retainHash;
  std::string locale = "en";
  std::vector<Json> opened;
  std::vector<bool> retainCalls;
};

TEST_F(SheetHistoryTest, WithoutAServiceNothingIsCalled) {
  // The second pointer keeps the port alive after the reset, so its empty log can be checked and
  // the same port put back later.
  const std::shared_ptr<HistoryPort> unused = port;
  port.reset();
  pump();
  EXPECT_TRUE(
      shows("This workshop has no account connection. Download files before closing; account history "
            "requires a connected Talvaris session."));
  EXPECT_TRUE(unused->requests.empty());
  // A status failure: the sign-in line.
  port = unused;
  port->failures["status"] = std::make_exception_ptr(ToolExecutionFailure({{"tool.unavailable", {}}}));
  fingerprint = "session:2";
  pump();
  EXPECT_FALSE(state().signedIn());
  EXPECT_TRUE(shows("Sign in to keep results in your account and return to finished files."));
}

TEST_F(SheetHistoryTest, ADeliveryIsKeptOncePerRunOnlyWhenTheBoxWasOn) {
  port->replies["retain"] = Json{{"state", "saved"}, {"resultId", "h-1"}};
  pump();
  ASSERT_TRUE(state().signedIn());
  deliver("run-1");  // the box off: nothing kept
  EXPECT_EQ(port->operations(), std::vector<std::string>{"status"});
  // Ticking the box does not keep run-1, which is already on screen: after the run-2 preview the
  // log still holds the status call alone.
  tap("sheet-history-keep");
  EXPECT_EQ(retainCalls.back(), true);
  deliver("run-2", false);  // a preview is never kept
  EXPECT_EQ(port->operations(), std::vector<std::string>{"status"});
  deliver("run-3");
  deliver("run-3");  // the same run again: no second keep
  ASSERT_EQ(port->operations(), (std::vector<std::string>{"status", "retain"}));
  // Index 0 is the status call, so the keep is request 1.
  EXPECT_EQ(port->requests[1]["result"]["runId"], Json("run-3"));
  EXPECT_TRUE(shows("Result saved in account history."));
  // The box is on and the run is new, but the hash differs from that of the delivered part, so the
  // count stays at 2.
  deliver("run-4", true, "another delivery");  // a delivery the user did not ask to keep
  EXPECT_EQ(port->operations().size(), 2u);
}

TEST_F(SheetHistoryTest, ARetryKeepsTheRequestIdAndANewRunGetsANewOne) {
  port->failures["retain"] =
      std::make_exception_ptr(ToolExecutionFailure({{"tool.effect.archive_failed", {}}}));
  pump();
  deliver("run-1");
  // The box is never ticked in this test, so each keep comes from a button.
  tap("sheet-history-save-current");
  ASSERT_EQ(port->operations(), (std::vector<std::string>{"status", "retain"}));
  EXPECT_TRUE(
      shows("Files are ready, but saving to history was not confirmed. Retry saving without running the "
            "tool again."));
  tap("sheet-history-retry");
  ASSERT_EQ(port->requests.size(), 3u);
  EXPECT_EQ(port->requests[2]["requestId"], port->requests[1]["requestId"]);
  // The port looks at failures before replies, so without this line the "saved" reply below would
  // never be reached.
  port->failures.clear();
  port->replies["retain"] = Json{{"state", "saved"}, {"resultId", "h-2"}};
  deliver("run-2");
  tap("sheet-history-save-current");
  ASSERT_EQ(port->requests.size(), 4u);
  EXPECT_NE(port->requests[3]["requestId"], port->requests[1]["requestId"]);
  // A saved run no longer offers the button, so it cannot be kept a second time by hand.
  EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-history-save-current"))));
  // An answer that is not "saved" is a failure.
  port->replies["retain"] = Json{{"state", "pending"}, {"resultId", "h-3"}};
  // The call itself succeeds here. It is the state "pending" in the answer that has to lead to the
  // retry button.
  deliver("run-3");
  tap("sheet-history-save-current");
  EXPECT_TRUE(tester.exists(find::byKey(Key("sheet-history-retry"))));
}

TEST_F(SheetHistoryTest, ListingReplacesMoreAppendsAndRevokedItemsOfferNothing) {
  // The cursor "r-2" must come back as `beforeId` when more is asked for.
  port->replies["list"] =
      Json{{"items", Json::array({item("r-1"), item("r-2", true)})}, {"nextCursor", "r-2"}};
  pump();
  tap("sheet-history-refresh");
  ASSERT_EQ(state().items().size(), 2u);
  EXPECT_TRUE(tester.exists(find::byKey(Key("sheet-history-open-r-1"))));
  EXPECT_TRUE(tester.exists(find::byKey(Key("sheet-history-download-r-1-part.dxf"))));
  EXPECT_TRUE(tester.exists(find::byKey(Key("sheet-history-revoked-r-2"))));
  EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-history-open-r-2"))));
  // The second page repeats r-2 on purpose: 2 listed items plus 2 new ones with one duplicate make
  // 3, with r-3 at index 2. The null cursor must then hide the "more" button.
  port->replies["list"] =
      Json{{"items", Json::array({item("r-2", true), item("r-3")})}, {"nextCursor", nullptr}};
  tap("sheet-history-more");
  EXPECT_EQ(port->requests.back(), (Json{{"operation", "list"}, {"beforeId", "r-2"}}));
  ASSERT_EQ(state().items().size(), 3u);
  EXPECT_EQ(state().items()[2]["resultId"], Json("r-3"));
  EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-history-more"))));
  // A refresh starts from the top without `beforeId` and replaces the list. The same scripted page
  // leaves only r-2 and r-3, so the size falls from 3 to 2.
  tap("sheet-history-refresh");
  EXPECT_EQ(port->requests.back(), (Json{{"operation", "list"}}));
  EXPECT_EQ(state().items().size(), 2u);
  // The download has no scripted reply, so the port's empty object is enough for the success
  // notice.
  tap("sheet-history-download-r-3-part.dxf");
  EXPECT_EQ(port->requests.back(),
            (Json{{"operation", "download"}, {"resultId", "r-3"}, {"artifactId", "a-r-3"}}));
  EXPECT_TRUE(shows("Downloaded the finished file from history."));
}

// When each result was kept is written as the language writes a day, not as the wire's ISO text.
TEST_F(SheetHistoryTest, KeptTimesAreWrittenAsTheLanguageWritesThem) {
  for (const auto& [language, day] : std::vector<std::pair<std::string, std::string>>{
           {"pl", "1.12.2026"}, {"de", "1.12.2026"}, {"en", "12/1/2026"}}) {
    SCOPED_TRACE(language);
    locale = language;
    port->replies["list"] = Json{{"items", Json::array({item("r-1")})}, {"nextCursor", nullptr}};
    pump();
    tap("sheet-history-refresh");
    bool dated = false;
    for (const std::string& text : tester.texts()) {
      EXPECT_EQ(text.find("2026-12-01T"), std::string::npos) << text;
      // Only the day in front and the version at the end are fixed. Whatever stands between them,
      // such as a time of day, is left open.
      dated = dated || (text.starts_with(day) && text.ends_with(" · 2.1.3"));
    }
    EXPECT_TRUE(dated);
  }
}

TEST_F(SheetHistoryTest, ACallEndsAfter45SecondsAndASignOutDropsItsAnswer) {
  pump();
  // Held only after the first pump, so the status call is answered and just the listing hangs.
  port->held.insert("list");
  tap("sheet-history-refresh");
  EXPECT_TRUE(state().busy());
  // 44 s is still inside the 45 s limit. The next 2 s make 46 and pass it.
  tester.pump(std::chrono::seconds(44));
  EXPECT_TRUE(state().busy());
  tester.pump(std::chrono::seconds(2));
  tester.pumpAndSettle();
  EXPECT_FALSE(state().busy());
  EXPECT_EQ(state().error(),
            std::optional<std::string>("Account history is unavailable right now. Try again later."));

  tap("sheet-history-refresh");
  // The timed-out call was never answered and still sits at index 0, so `waiting.back()` below is
  // the second refresh.
  ASSERT_EQ(port->waiting.size(), 2u);
  fingerprint = "session:2";
  port->replies["status"] = Json{{"signedIn", false}};
  pump();
  // The late answer carries an item on purpose: if it were still accepted after the session
  // change, r-9 would show up in the list.
  port->waiting.back().complete(Json{{"items", Json::array({item("r-9")})}, {"nextCursor", nullptr}});
  tester.pumpAndSettle();
  EXPECT_TRUE(state().items().empty());
  EXPECT_FALSE(state().signedIn());
  EXPECT_EQ(port->operations().back(), "status");
  EXPECT_TRUE(shows("Sign in to keep results in your account and return to finished files."));
}

TEST_F(SheetHistoryTest, OpeningACopyValidatesTheKeptPart) {
  port->replies["list"] = Json{{"items", Json::array({item("r-1")})}, {"nextCursor", nullptr}};
  const Json part = testing::sheetPart(4);
  pump();
  tap("sheet-history-refresh");
  struct Case {
    Json answer;
    bool opens;
  };
  // Only the first answer may open. The others have a different result id, a revision that is
  // text, and no specification.
  const std::vector<Case> cases = {
      {Json{{"resultId", "r-1"}, {"specification", part}}, true},
      {Json{{"resultId", "r-2"}, {"specification", part}}, false},
      {Json{{"resultId", "r-1"}, {"specification", testing::with(part, "revision", "7")}}, false},
      {Json{{"resultId", "r-1"}}, false},
  };
  for (const Case& c : cases) {
    opened.clear();
    port->replies["get"] = c.answer;
    tap("sheet-history-open-r-1");
    EXPECT_EQ(port->requests.back(), (Json{{"operation", "get"}, {"resultId", "r-1"}}));
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << kit::json::compact(c.answer);
    // A refused answer must also show an error, not just fail to open.
    EXPECT_EQ(state().error().has_value(), !c.opens);
  }
  // Not while the tool runs.
  enabled = false;
  // The listed item outlives this pump, so its button is still there to be found, but disabled.
  pump();
  EXPECT_FALSE(tester.isEnabled(find::byKey(Key("sheet-history-open-r-1"))));
}

}  // namespace
}  // namespace talvaris::sheet_metal
