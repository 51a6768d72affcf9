// Tests of the UI side of the tool contract: a tool's screens built from their bindings on kit/ui, the
// result binding's export rule, the session port's change stream and the run cancellation token.
#include "src/tools/platform/sdk/tool_bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/semantics.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_argument_error.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_execution_port.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_session_port.h"

namespace talvaris {
namespace {

using namespace talvaris::testing::screen_test_names;

ToolManifest referenceManifest() {
  return testing::testManifest("reference_text_statistics", {ToolAccessMode::anonymous});
}

// A disabled button gets no tap handler at all, besides the semantics flag that reports it as
// disabled. The one key string serves both as semantics identifier and as the widget key that
// find::byKey looks up.
WidgetPtr button(const std::string& key, const std::string& label, bool enabled,
                 std::function<void()> onTap) {
  kit::ui::GestureDetector::Callbacks callbacks;
  if (enabled) callbacks.onTap = std::move(onTap);
  return make<kit::ui::Semantics>(
      kit::ui::SemanticsProperties{.identifier = key, .enabled = enabled, .button = true},
      kit::ui::keyed<kit::ui::GestureDetector>(kit::ui::Key(key), callbacks, make<kit::ui::Text>(label)));
}

// A small tool whose screens show what their bindings carry.
class ReferencePresentation final : public ToolPresentationAdapter {
 public:
  // Only one key has a translation, Polish for "pl" and English for any other language. Every
  // other key comes back unchanged, so an unlisted failure code appears on the screen as its raw
  // text.
  std::string localize(const std::string& key, const std::string& languageCode) const override {
    if (key == "reference.input.text_empty") return languageCode == "pl" ? "Wpisz tekst." : "Enter a text.";
    return key;
  }
  WidgetPtr buildInput(const ToolInputBinding& binding, const std::string& languageCode) const override {
    kit::ui::WidgetList children;
    // The callback is copied into the tap handler, so the widget does not refer back to the
    // binding after this method returns.
    children.push_back(button("reference-run", languageCode == "pl" ? "Policz" : "Count", binding.enabled,
                              [run = binding.run] {
                                run(Json{{"text", "abc"}});
                              }));
    // Edit ignores binding.enabled, so the input can still be invalidated while the run button is
    // disabled.
    children.push_back(button("reference-edit", "Edit", true, binding.invalidateInput));
    for (const ToolValidationIssue& issue : binding.issues)
      children.push_back(make<kit::ui::Text>(localize(issue.failureCode, languageCode)));
    children.push_back(make<kit::ui::Text>("session " + binding.sessionFingerprint.value_or("none")));
    // A null result is normal on the input screen and simply leaves this line out.
    if (binding.result) children.push_back(make<kit::ui::Text>("last run " + binding.result->runId()));
    return make<kit::ui::Column>(std::move(children));
  }
  // Needs a binding with a non-null result whose payload has "words", because both are read
  // without a check. ToolResultBinding::forHost throws on a null result, so bindings made there
  // meet the first condition.
  WidgetPtr buildResult(const ToolResultBinding& binding, const std::string&) const override {
    kit::ui::WidgetList children;
    children.push_back(
        make<kit::ui::Text>(kit::json::compact(binding.result->payload().at("words")) + " words"));
    // Both export callbacks are empty when export is not offered. Building the buttons only inside
    // this branch keeps a tap from calling an empty callback.
    if (binding.canExport()) {
      children.push_back(button("reference-export", "Export", true, binding.exportResult));
      children.push_back(button("reference-export-csv", "CSV", true,
                                [exportArtifact = binding.exportArtifact] { exportArtifact("words.csv"); }));
    }
    return make<kit::ui::Column>(std::move(children));
  }
};

class ReferenceTool final : public TalvarisTool {
 public:
  // The tool's half of the export rule, returned by canExportResult. A test has to set it before
  // it calls forHost.
  bool exportable = true;
  ToolManifest manifest() const override { return referenceManifest(); }
  std::shared_ptr<ToolExecutor> executor() const override { return nullptr; }
  std::shared_ptr<const ToolPresentationAdapter> presentation() const override {
    return std::make_shared<ReferencePresentation>();
  }
  ToolValidationResult validateInput(const Json&) const override { return ToolValidationResult::valid(); }
  ToolValidationResult validateOutput(const Json&) const override { return ToolValidationResult::valid(); }
  bool canExportResult(const ToolRunResult&) const override { return exportable; }
};

// Only the presence of this port matters to the export rule. The tests record exports through the
// callbacks they pass to forHost, not through save.
class NullExportPort final : public ToolExportPort {
 public:
  kit::Future<void> save(const ToolExportFile&) override { return kit::Future<void>::ready(); }
};

// The payload value 3 becomes "3 words" on the result screen, and the run id is what the input
// screen prints after "last run".
std::shared_ptr<const ToolRunResult> wordCountResult() {
  return std::make_shared<const ToolRunResult>(ToolRunResult::fromManifest(
      referenceManifest(), "reference_text_statistics-1700000000000000-1", Json{{"words", 3}}));
}

TEST(ToolInputBinding, TheInputScreenRunsInvalidatesAndShowsTheState) {
  const ReferenceTool tool;
  std::vector<Json> runs;
  int invalidations = 0;
  // The callbacks capture the two local records by reference, so these are declared before the
  // binding and the tester and outlive both.
  ToolInputBinding binding{.run = [&](const Json& input) { runs.push_back(input); },
                           .issues = {{"reference.input.text_empty", "text"}},
                           .invalidateInput = [&] { ++invalidations; },
                           .result = wordCountResult(),
                           .sessionFingerprint = "inactive::0:0"};
  WidgetTester tester({.locale = "pl"});
  tester.pumpWidget(tool.presentation()->buildInput(binding, "pl"));

  EXPECT_TRUE(tester.exists(find::text("Wpisz tekst.")));
  EXPECT_TRUE(tester.exists(find::text("session inactive::0:0")));
  EXPECT_TRUE(tester.exists(find::text("last run reference_text_statistics-1700000000000000-1")));
  // Each button is tapped once. One recorded run and one invalidation together show that neither
  // button triggers the other's callback.
  tester.tap(find::byKey(kit::ui::Key("reference-edit")));
  tester.tap(find::byKey(kit::ui::Key("reference-run")));
  // Stops the test here on a wrong count, since the next line reads runs[0].
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (Json{{"text", "abc"}}));
  EXPECT_EQ(invalidations, 1);

  // While a run is in progress the run control is disabled.
  binding.enabled = false;
  // The screen read binding.enabled while it was built, so the change shows only after a new tree
  // is built and pumped.
  tester.pumpWidget(tool.presentation()->buildInput(binding, "pl"));
  EXPECT_FALSE(tester.isEnabled(find::byKey(kit::ui::Key("reference-run"))));
  EXPECT_TRUE(tester.isEnabled(find::byKey(kit::ui::Key("reference-edit"))));
}

TEST(ToolResultBinding, OffersExportOnlyWithAPortAndAnExportableResult) {
  struct Case {
    const char* name;
    bool hasExportPort;
    bool exportable;
    bool offered;
  };
  // The full truth table of two conditions: offered is true only in the row where hasExportPort
  // and exportable are both true.
  const Case cases[] = {{"port and exportable", true, true, true},
                        {"no export port", false, true, false},
                        {"tool refuses this result", true, false, false},
                        {"neither", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReferenceTool tool;
    tool.exportable = c.exportable;
    ToolHostServices services;
    if (c.hasExportPort) services.exportPort = std::make_shared<NullExportPort>();
    int defaultExports = 0;
    std::vector<std::string> artifactExports;
    const ToolResultBinding binding = ToolResultBinding::forHost(
        services, tool, wordCountResult(), [&] { ++defaultExports; },
        [&](const std::string& name) { artifactExports.push_back(name); });
    // canExport() and the two callbacks have to agree, so that a screen which checks canExport()
    // may use both callbacks.
    EXPECT_EQ(binding.canExport(), c.offered);
    EXPECT_EQ(static_cast<bool>(binding.exportResult), c.offered);
    EXPECT_EQ(static_cast<bool>(binding.exportArtifact), c.offered);

    WidgetTester tester;
    tester.pumpWidget(tool.presentation()->buildResult(binding, "en"));
    EXPECT_TRUE(tester.exists(find::text("3 words")));
    EXPECT_EQ(tester.exists(find::byKey(kit::ui::Key("reference-export"))), c.offered);
    // The buttons exist only in the offered case, so only then can they be tapped. The counters
    // are new for each case, hence exactly one export of each kind.
    if (c.offered) {
      tester.tap(find::byKey(kit::ui::Key("reference-export")));
      tester.tap(find::byKey(kit::ui::Key("reference-export-csv")));
      EXPECT_EQ(defaultExports, 1);
      EXPECT_EQ(artifactExports, std::vector<std::string>{"words.csv"});
    }
  }
}

TEST(ToolResultBinding, RefusesAMissingResult) {
  // Services are left empty as well, so the refusal of the null result does not depend on an
  // export port being there.
  const ReferenceTool tool;
  EXPECT_THROW(ToolResultBinding::forHost(
                   ToolHostServices{}, tool, nullptr, [] {}, [](const std::string&) {}),
               ToolArgumentError);
}

// Each part logs its own prefix and the arguments it got. Comparing the whole log at the end
// checks the routing, the forwarded values and that each part ran once.
TEST(ToolScreens, EachCallReachesItsOwnPartWithTheBindingAndTheLanguage) {
  // Both widgets are made up front so that the returned pointers can be compared with the very
  // ones the parts handed out.
  const WidgetPtr inputScreen = make<kit::ui::Text>("input");
  const WidgetPtr resultView = make<kit::ui::Text>("result");
  std::vector<std::string> calls;
  const ToolScreens screens(ToolScreens::Parts{
      .input =
          [&](const ToolInputBinding& binding, const std::string& languageCode) {
            calls.push_back("input " + binding.sessionFingerprint.value_or("none") + " " + languageCode);
            return inputScreen;
          },
      .result =
          [&](const ToolResultBinding& binding, const std::string& languageCode) {
            calls.push_back(std::string("result ") + (binding.result ? "with" : "without") + " " +
                            languageCode);
            return resultView;
          },
      .text =
          [&](const std::string& key, const std::string& languageCode) {
            calls.push_back("text " + key + " " + languageCode);
            return key + "@" + languageCode;
          }});
  EXPECT_EQ(screens.buildInput(ToolInputBinding{.sessionFingerprint = std::string("user-1:1")}, "de"),
            inputScreen);
  // A default binding holds no result, which gives the entry "result without en". ToolScreens
  // passes it on as it is, while forHost refuses a null result.
  EXPECT_EQ(screens.buildResult(ToolResultBinding{}, "en"), resultView);
  EXPECT_EQ(screens.localize("reference.name", "pl"), "reference.name@pl");
  EXPECT_EQ(calls,
            (std::vector<std::string>{"input user-1:1 de", "result without en", "text reference.name pl"}));
}

TEST(ToolScreens, RefusesAMissingPart) {
  const ToolScreens::Parts whole{
      .input = [](const ToolInputBinding&, const std::string&) { return WidgetPtr(); },
      .result = [](const ToolResultBinding&, const std::string&) { return WidgetPtr(); },
      .text = [](const std::string& key, const std::string&) { return key; }};
  // The full set has to be accepted first. Otherwise the throws below could have a cause other
  // than the dropped part.
  EXPECT_NO_THROW(ToolScreens{whole});
  const struct {
    const char* name;
    void (*drop)(ToolScreens::Parts&);
  } cases[] = {{"input", [](ToolScreens::Parts& parts) { parts.input = nullptr; }},
               {"result", [](ToolScreens::Parts& parts) { parts.result = nullptr; }},
               {"text", [](ToolScreens::Parts& parts) { parts.text = nullptr; }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for each case, so that exactly one part is missing at a time.
    ToolScreens::Parts parts = whole;
    c.drop(parts);
    EXPECT_THROW(ToolScreens{parts}, kit::ArgumentError);
  }
}

TEST(ToolSessionPort, TheInactivePortNeverChangesAndTakesManyListeners) {
  kit::ManualEventLoop loop;
  const InactivePersonalToolSession port;
  // The fingerprint joins status, user id and revision with colons. With no user the middle is
  // empty, which leaves two colons in a row.
  EXPECT_EQ(port.current().fingerprint(), "inactive::0");
  EXPECT_TRUE(port.changes().isBroadcast());
  int events = 0;
  kit::Subscription first = port.changes().listen([&](const ToolSessionSnapshot&) { ++events; });
  kit::Subscription second = port.changes().listen([&](const ToolSessionSnapshot&) { ++events; });
  // Gives any queued event the chance to arrive, so the count of 0 below is not just a matter of
  // undelivered events.
  loop.runUntilIdle();
  EXPECT_TRUE(first.isActive());
  EXPECT_TRUE(second.isActive());
  EXPECT_EQ(events, 0);
}

// A host session that publishes each change of its snapshot.
class HostSession final : public ToolSessionPort {
 public:
  ToolSessionSnapshot current() const override { return current_; }
  kit::Stream<ToolSessionSnapshot> changes() const override { return changes_.stream(); }
  // Stores the snapshot before publishing it, so current() already returns the new value when a
  // listener hears of it. The stream gets current_ because the argument has been moved from.
  void set(ToolSessionSnapshot snapshot) {
    current_ = std::move(snapshot);
    changes_.add(current_);
  }

 private:
  ToolSessionSnapshot current_;
  kit::StreamController<ToolSessionSnapshot> changes_{kit::StreamMode::broadcast};
};

TEST(ToolSessionPort, ListenersSeeEachSnapshotInOrderUntilTheyCancel) {
  kit::ManualEventLoop loop;
  HostSession session;
  std::vector<std::string> seen;
  kit::Subscription sub =
      session.changes().listen([&](const ToolSessionSnapshot& s) { seen.push_back(s.fingerprint()); });
  // Both changes are made before the loop runs. The listener still gets two events in order, so
  // quick changes are not merged into the latest one.
  session.set({ToolSessionStatus::loading, std::nullopt, 1});
  session.set({ToolSessionStatus::signedIn, "user-1", 2});
  loop.runUntilIdle();
  EXPECT_EQ(seen, (std::vector<std::string>{"loading::1", "signedIn:user-1:2"}));
  EXPECT_EQ(session.current().fingerprint(), "signedIn:user-1:2");
  sub.cancel();
  // The session itself still moves to revision 3. Only the cancelled listener misses it, so its
  // record stays at two entries.
  session.set({ToolSessionStatus::inactive, std::nullopt, 3});
  loop.runUntilIdle();
  EXPECT_EQ(seen.size(), 2u);
}

TEST(ToolCancellationToken, ThrowsOnlyOnceCancelled) {
  ToolCancellationToken token;
  EXPECT_FALSE(token.isCancelled());
  EXPECT_NO_THROW(token.throwIfCancelled());
  token.cancel();
  // A second cancel has no further effect, which lets several callers cancel the same run.
  token.cancel();
  EXPECT_TRUE(token.isCancelled());
  EXPECT_THROW(token.throwIfCancelled(), ToolExecutionCancelled);
}

TEST(ToolHostServices, ProvidesCapabilityExecutionWithAPort) {
  ToolHostServices services;
  // The answer follows the capabilities pointer: false while it is null and true once a port is
  // set, with no separate registration.
  EXPECT_FALSE(services.provides("capability_execution"));
  services.capabilities = std::make_shared<testing::ScriptedCapabilityPort>();
  EXPECT_TRUE(services.provides("capability_execution"));
  const ToolRunContext context{.cancellation = std::make_shared<ToolCancellationToken>(),
                               .capabilities = services.capabilities};
  EXPECT_FALSE(context.cancellation->isCancelled());
}

}  // namespace
}  // namespace talvaris
