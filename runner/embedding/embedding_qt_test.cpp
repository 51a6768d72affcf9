// The embedding interface over kit's Qt host on the offscreen platform: what the Windows runner relies on
// (a created engine and view, the one-shot next-frame callback, the registrars and plugins, failures).
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "kit/os/url_launcher.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "runner/embedding/embedding_entry.h"
#include "runner/embedding/talvaris_embedding.h"

namespace talvaris::embedding {
namespace {

struct Project {
  std::vector<std::string> arguments;
  std::vector<const char*> pointers;
  TalvarisEngineProject value{};

  explicit Project(std::vector<std::string> args, const char* entry = nullptr) : arguments(std::move(args)) {
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    value = {.assetsPath = "/opt/talvaris/data/assets",
             .icuDataPath = "/opt/talvaris/data/icudtl.dat",
             .appLibraryPath = "/opt/talvaris/data/app.so",
             .entryPoint = entry,
             .argumentCount = static_cast<int>(pointers.size()),
             .arguments = pointers.data()};
  }
};

kit::ui::WidgetPtr page() {
  kit::ui::BoxDecoration decoration;
  decoration.color = kit::ui::Color{0xFF10485C};
  return kit::ui::make<kit::ui::DecoratedBox>(decoration, nullptr);
}

class EmbeddingQt : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::qt::testing::ensureGuiApplication();
    clearEntryPoints();
    setEntryPoint("", [this](const EntryContext& context) {
      seen_ = context;
      return page();
    });
  }
  void TearDown() override { clearEntryPoints(); }

  EntryContext seen_;
};

TEST_F(EmbeddingQt, CreatesTheEngineAndViewForTheProject) {
  Project project({"a", "b c", "d", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"});
  TalvarisViewController* controller = talvarisViewControllerCreate(640, 360, &project.value);
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(talvarisViewControllerGetEngine(controller), nullptr);
  TalvarisView* view = talvarisViewControllerGetView(controller);
  ASSERT_NE(view, nullptr);
  auto* window = static_cast<QWidget*>(talvarisViewGetNativeHandle(view));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->size(), QSize(640, 360));  // the offscreen screen's ratio is 1
  EXPECT_EQ(seen_.arguments, project.arguments);
  EXPECT_EQ(seen_.appLibraryPath, "/opt/talvaris/data/app.so");
  EXPECT_EQ(seen_.assetsPath, "/opt/talvaris/data/assets");
  QPointer<QWidget> watched(window);
  talvarisViewControllerDestroy(controller);
  EXPECT_TRUE(watched.isNull());  // the view goes with its controller
}

TEST_F(EmbeddingQt, RefusesWhatItCannotStart) {
  struct Row {
    const char* name;
    const char* entry;
    int width;
  };
  const Row rows[] = {{"unknown entry point", "elsewhere", 640}, {"empty size", nullptr, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Project project({}, row.entry);
    EXPECT_EQ(talvarisViewControllerCreate(row.width, 360, &project.value), nullptr);
  }
  // An entry that gives no tree: an engine without a view.
  setEntryPoint("blank", [](const EntryContext&) { return kit::ui::WidgetPtr(); });
  Project project({}, "blank");
  TalvarisViewController* controller = talvarisViewControllerCreate(640, 360, &project.value);
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(talvarisViewControllerGetEngine(controller), nullptr);
  EXPECT_EQ(talvarisViewControllerGetView(controller), nullptr);
  talvarisViewControllerDestroy(controller);
}

TEST_F(EmbeddingQt, NextFrameCallbackRunsOnceAfterAFrameIsDrawn) {
  Project project({});
  TalvarisViewController* controller = talvarisViewControllerCreate(320, 200, &project.value);
  ASSERT_NE(controller, nullptr);
  TalvarisEngine* engine = talvarisViewControllerGetEngine(controller);
  int first = 0;
  int replaced = 0;
  talvarisEngineSetNextFrameCallback(
      engine, [](void* count) { ++*static_cast<int*>(count); }, &replaced);
  // A later callback replaces the earlier one.
  talvarisEngineSetNextFrameCallback(
      engine, [](void* count) { ++*static_cast<int*>(count); }, &first);
  // The window stays hidden: frames are drawn all the same, so a host can show it on the first one.
  talvarisViewControllerForceRedraw(controller);
  ASSERT_TRUE(kit::qt::testing::runUntil([&] { return first > 0; }));
  // Further frames do not run it again; a new one runs after the next forced frame.
  int second = 0;
  talvarisViewControllerForceRedraw(controller);
  kit::qt::testing::runFor(std::chrono::milliseconds(100));
  talvarisEngineSetNextFrameCallback(
      engine, [](void* count) { ++*static_cast<int*>(count); }, &second);
  talvarisViewControllerForceRedraw(controller);
  ASSERT_TRUE(kit::qt::testing::runUntil([&] { return second > 0; }));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(second, 1);
  talvarisViewControllerDestroy(controller);
}

TEST_F(EmbeddingQt, PluginsRegisterThroughTheirRegistrars) {
  Project project({"talvaris://reset?token=1", "plain", "talvaris:open/2"});
  TalvarisViewController* controller = talvarisViewControllerCreate(320, 200, &project.value);
  ASSERT_NE(controller, nullptr);
  TalvarisEngine* engine = talvarisViewControllerGetEngine(controller);
  ASSERT_NE(seen_.plugins, nullptr);
  EXPECT_EQ(seen_.plugins->urlLauncher, nullptr);
  EXPECT_FALSE(seen_.plugins->deepLinks);
  TalvarisPluginRegistrar* deepLinks = talvarisEngineGetPluginRegistrar(engine, TALVARIS_DEEP_LINK_PLUGIN);
  TalvarisPluginRegistrar* urls = talvarisEngineGetPluginRegistrar(engine, TALVARIS_URL_LAUNCHER_PLUGIN);
  ASSERT_NE(deepLinks, nullptr);
  ASSERT_NE(urls, nullptr);
  talvarisDeepLinkPluginRegister(deepLinks);
  talvarisUrlLauncherPluginRegister(urls);
  EXPECT_TRUE(seen_.plugins->deepLinks);
  EXPECT_EQ(seen_.plugins->pendingLinks,
            (std::vector<std::string>{"talvaris://reset?token=1", "talvaris:open/2"}));
  EXPECT_NE(seen_.plugins->urlLauncher, nullptr);
  // A registrar of an engine that is not running is none; registering with none does nothing.
  EXPECT_EQ(talvarisEngineGetPluginRegistrar(nullptr, TALVARIS_URL_LAUNCHER_PLUGIN), nullptr);
  talvarisDeepLinkPluginRegister(nullptr);
  talvarisUrlLauncherPluginRegister(nullptr);
  // Qt's windows take their native events themselves: nothing is offered as handled.
  intptr_t result = 7;
  EXPECT_FALSE(talvarisEngineProcessTopLevelMessage(engine, nullptr, 0x001D, 0, 0, &result));
  EXPECT_EQ(result, 7);
  EXPECT_EQ(talvarisGetDpiForMonitor(nullptr), 96u);
  talvarisEngineReloadSystemFonts(engine);
  talvarisViewControllerDestroy(controller);
}

}  // namespace
}  // namespace talvaris::embedding
