// Offscreen screenshots of a demo tool's run page in the tools host, light theme, in English and German:
// while it runs (with its cancel) and with its result and the history offer of a signed-in run, written into
// the build folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/ticker_mode.h"
#include "src/app/app_theme.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/platform/catalogue/personal_history_offers.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/host/testing/tools_host_screenshots.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris {
namespace {

using namespace talvaris::testing::screen_test_names;

class ToolsScreenshots : public testing::ScreenshotTest {
 protected:
  // The demo tool's run page of a signed-in person, in `language`: grabbed once its run has started and
  // again once the run's result and the history offer show.
  static void render(const std::string& language) {
    auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
    auto client = kit::backend::Client::create(backend->config(), backend);
    auto session = std::make_shared<testing::ManualToolSessionPort>();
    session->signIn("0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d", 1);
    auto tool = std::make_shared<testing::ControlledTool>(testing::testManifest(
        "demo_text_report", {ToolAccessMode::signedIn}, 1000, 1000, {"personal_library"}));
    auto adapter = TalvarisPersonalToolsAdapter::create(client, session, {{tool->manifest().key(), tool}});
    auto registry = std::make_shared<const ToolRegistry>(withPersonalHistoryOffers(
        ToolRegistry({tool}), adapter,
        [](const ToolRunResult&) { return kit::Future<std::optional<ToolResultId>>::ready(std::nullopt); },
        session));
    ToolHostServices services{.sessionPort = session,
                              .exportPort = std::make_shared<testing::RecordingExportPort>(),
                              .personalLibrary = adapter};
    TalvarisToolsHostOptions options{.registry = registry,
                                     .servicesFor = [services](const TalvarisTool&) { return services; },
                                     .selectedKey = ToolKey("demo_text_report")};

    testing::ScreenshotHost app("tools", {1280, 760});
    // The running page's spinner is held still, so the picture is the same on every run.
    app.setRootWidget(make<kit::ui::TickerMode>(false, testing::toolsHostApp(options, language)));
    app.show();
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    ASSERT_TRUE(tool->startRun(kit::Json{{"text", "x"}}));
    EXPECT_TRUE(kit::qt::testing::runUntil([&tool] { return !tool->runs.empty(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("tool-cancel"))}),
        path("tools-run-running-" + language + ".png")));

    tool->runs.back().complete(kit::Json{{"text", "3 words, 2 lines"}});
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::text("result 3 words, 2 lines"),
                                            find::byKey(kit::ui::Key("personal-result-history-offer"))}),
        path("tools-run-result-" + language + ".png")));
    tool->runs.clear();
    tool->contexts.clear();  // they hold the adapter, which holds the tool
  }
};

TEST_F(ToolsScreenshots, ADemoToolRunningAndWithItsResultAndHistoryOfferInEnglishAndGerman) {
  for (const std::string language : {"en", "de"}) {
    SCOPED_TRACE(language);
    render(language);
  }
}

}  // namespace
}  // namespace talvaris
