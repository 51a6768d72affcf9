// The host application and the Qt host on the offscreen platform, judged by screenshots of the surface:
// colours at the pixels kit's layout gave them, Polish letters and icons that draw, the window and the
// root container it mounts.
#include "kit/qt/qt_host_application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPalette>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/qt/qt_fonts.h"
#include "kit/qt/qt_text_input.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/state/state.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/icon.h"
#include "kit/ui/media_query.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"

// A namespace of its own keeps the using-directives below out of the other files of a unity batch.
namespace kit::qt::host_application_test {
namespace {

using namespace kit::ui;
using testing::renderScreenshot;
using testing::ScreenshotOptions;

constexpr Color kWhite{0xFFFFFFFF};
constexpr Color kHostRed{0xFFD01020};

WidgetPtr box(Color color, WidgetPtr child = nullptr) {
  BoxDecoration decoration;
  decoration.color = color;
  return make<DecoratedBox>(decoration, std::move(child));
}

// A white page with `child` at (left, top).
WidgetPtr page(WidgetPtr child, double left = 0, double top = 0) {
  return box(kWhite,
             make<Stack>(WidgetList{make<Positioned>(StackPlacement{.left = left, .top = top}, child)},
                         Alignment::topLeft(), StackFit::expand));
}

// The colour at logical position (x, y) of a screenshot.
QRgb pixelAt(const QImage& image, double x, double y) {
  double ratio = image.devicePixelRatio();
  return image.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)) | 0xFF000000u;
}

// How many pixels differ from the page's white.
int inkedPixels(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) inked += (image.pixel(x, y) | 0xFF000000u) != kWhite.argb;
  }
  return inked;
}

class QtHostApplicationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }
};

TEST_F(QtHostApplicationTest, ColouredBoxShowsItsColourExactlyWhereTheLayoutPutIt) {
  QImage image = renderScreenshot(page(make<SizedBox>(50, 30, box(kHostRed)), 20, 10), {.size = {200, 100}});
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width() / image.devicePixelRatio(), 200);
  EXPECT_EQ(image.height() / image.devicePixelRatio(), 100);
  struct Probe {
    double x, y;
    Color expected;
  };
  const Probe probes[] = {
      {20, 10, kHostRed}, {69, 39, kHostRed}, {45, 25, kHostRed}, {19, 10, kWhite},
      {20, 9, kWhite},    {70, 39, kWhite},   {69, 40, kWhite},   {199, 99, kWhite},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE("at " + std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(pixelAt(image, p.x, p.y), p.expected.argb);
  }
}

WidgetPtr glyph(const std::string& text) {
  TextStyle style;
  style.fontSize = 40;
  style.color = Color{0xFF000000};
  return page(make<Text>(text, TextOptions{.style = style}), 10, 10);
}

TEST_F(QtHostApplicationTest, PolishLettersDrawTheirDiacritics) {
  const ScreenshotOptions size{.size = {80, 80}};
  const QImage missing = renderScreenshot(glyph("\u0378"), size);  // an unassigned code point
  struct Pair {
    const char* withMark;
    const char* plain;
  };
  for (const Pair& pair :
       {Pair{"ą", "a"}, Pair{"ć", "c"}, Pair{"ę", "e"}, Pair{"ł", "l"}, Pair{"ń", "n"}, Pair{"ó", "o"},
        Pair{"ś", "s"}, Pair{"ź", "z"}, Pair{"ż", "z"}, Pair{"Ł", "L"}, Pair{"Ż", "Z"}}) {
    SCOPED_TRACE(pair.withMark);
    QImage marked = renderScreenshot(glyph(pair.withMark), size);
    QImage plain = renderScreenshot(glyph(pair.plain), size);
    ASSERT_FALSE(marked.isNull());
    ASSERT_FALSE(plain.isNull());
    EXPECT_GT(inkedPixels(marked), 20);
    EXPECT_GT(inkedPixels(plain), 20);
    EXPECT_NE(marked, plain);    // the mark drew, not the bare base letter
    EXPECT_NE(marked, missing);  // nor the box of a glyph no font has
  }
  EXPECT_GT(inkedPixels(renderScreenshot(glyph("Zażółć gęślą jaźń"), {.size = {400, 80}})), 300);
}

TEST_F(QtHostApplicationTest, IconsDrawTheirOwnGlyphs) {
  const ScreenshotOptions size{.size = {60, 60}};
  auto icon = [](const char* name) {
    return page(make<Icon>(name, IconOptions{.size = 40, .color = Color{0xFF000000}}), 10, 10);
  };
  QImage add = renderScreenshot(icon("add"), size);
  QImage remove = renderScreenshot(icon("delete"), size);
  ASSERT_FALSE(add.isNull());
  ASSERT_FALSE(remove.isNull());
  EXPECT_GT(inkedPixels(add), 30);
  EXPECT_GT(inkedPixels(remove), 30);
  EXPECT_NE(add, remove);
  // A cross: the centre is inked, the corners of the glyph's square are not.
  EXPECT_NE(pixelAt(add, 30, 30), kWhite.argb);
  EXPECT_EQ(pixelAt(add, 14, 14), kWhite.argb);
}

inline const auto pageColourProvider = kit::Provider<std::uint32_t>([](kit::Ref&) { return kWhite.argb; });

TEST_F(QtHostApplicationTest, MountsTheTreeUnderTheRootContainerWithItsOverrides) {
  auto coloured = make<Consumer>(
      [](BuildContext&, WidgetRef& ref) -> WidgetPtr { return box(Color{ref.watch(pageColourProvider)}); });
  QImage image = renderScreenshot(
      coloured, {.size = {40, 40}, .overrides = {pageColourProvider.overrideWithValue(kHostRed.argb)}});
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(pixelAt(image, 20, 20), kHostRed.argb);
}

TEST_F(QtHostApplicationTest, WindowHasItsTitleAndSizeAndTheSurfaceFollowsIt) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QtHostApplication app(argc, argv, {.title = "Zlecenia — Talvaris", .logicalSize = {320, 200}});
  EXPECT_EQ(app.window().windowTitle().toStdString(), "Zlecenia — Talvaris");
  app.setRootWidget(box(kHostRed));
  int painted = 0;
  app.onFirstPaintedFrame([&] { ++painted; });
  app.show();
  // The first frame is laid out at the window's size before anything is painted.
  EXPECT_EQ(app.root().surfaceSize().width, 320);
  EXPECT_EQ(app.root().surfaceSize().height, 200);
  EXPECT_EQ(app.root().renderView().size().width, 320);
  ASSERT_TRUE(testing::runUntil([&] { return painted > 0; }));
  EXPECT_TRUE(app.hasPaintedFrame());
  EXPECT_EQ(app.root().surfaceSize().width, 320);
  EXPECT_EQ(app.root().surfaceSize().height, 200);
  EXPECT_GE(app.root().scheduler().frameCount(), 1u);

  app.window().resize(500, 260);
  ASSERT_TRUE(testing::runUntil([&] { return app.root().surfaceSize().width == 500; }));
  EXPECT_EQ(app.root().surfaceSize().height, 260);
  EXPECT_EQ(app.surface().width(), 500);
  testing::runFor(std::chrono::milliseconds(20));
  EXPECT_EQ(painted, 1);
  // Registered after the first paint: runs once, soon.
  app.onFirstPaintedFrame([&] { ++painted; });
  ASSERT_TRUE(testing::runUntil([&] { return painted == 2; }));
}

TEST_F(QtHostApplicationTest, FirstPaintedFrameIsTheTreesNotTheEmptyWindows) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QtHostApplication app(argc, argv, {.title = "late tree", .logicalSize = {120, 80}});
  std::optional<QRgb> firstPainted;
  app.onFirstPaintedFrame([&] { firstPainted = pixelAt(app.grabSurface(), 60, 40); });
  // Shown before there is a tree, as an application whose first screen comes after an await.
  app.show();
  testing::runFor(std::chrono::milliseconds(100));
  EXPECT_FALSE(firstPainted.has_value());
  EXPECT_FALSE(app.hasPaintedFrame());

  app.setRootWidget(box(kHostRed));
  ASSERT_TRUE(testing::runUntil([&] { return firstPainted.has_value(); }));
  EXPECT_EQ(*firstPainted, kHostRed.argb);

  // The next painted frame is one drawn after the call.
  std::optional<QRgb> nextPainted;
  app.setRootWidget(box(kWhite));
  app.afterNextPaintedFrame([&] { nextPainted = pixelAt(app.grabSurface(), 60, 40); });
  ASSERT_TRUE(testing::runUntil([&] { return nextPainted.has_value(); }));
  EXPECT_EQ(*nextPainted, kWhite.argb);
}

TEST_F(QtHostApplicationTest, NextPaintedFrameIsNotOneWhosePaintWasAlreadyDue) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QtHostApplication app(argc, argv, {.title = "changed before the first paint", .logicalSize = {120, 80}});
  // Frames are paced far apart, so that Qt paints the first one before the next is drawn.
  app.root().scheduler().setFrameInterval(std::chrono::milliseconds(300));
  app.show();
  testing::runFor(std::chrono::milliseconds(20));
  std::optional<QRgb> nextPainted;
  std::uint64_t changedIn = 0;
  std::uint64_t paintedAfter = 0;
  app.setRootWidget(box(kHostRed));
  // Once the red frame is committed and before Qt paints it, the tree changes and waits for its paint.
  app.root().scheduler().addPostFrameCallback([&](Duration) {
    changedIn = app.root().scheduler().frameCount();
    app.setRootWidget(box(kWhite));
    app.afterNextPaintedFrame([&] {
      paintedAfter = app.root().scheduler().frameCount();
      nextPainted = pixelAt(app.grabSurface(), 60, 40);
    });
  });
  ASSERT_TRUE(testing::runUntil([&] { return nextPainted.has_value(); }));
  EXPECT_GT(paintedAfter, changedIn);
  EXPECT_EQ(*nextPainted, kWhite.argb);
}

// A frame asked for before a due paint is drawn as the running code returns, before work queued earlier (a
// paint already due is such work); before the window shows it waits for the scheduler.
TEST_F(QtHostApplicationTest, AFrameDrawnBeforeADuePaintComesBeforeWorkQueuedEarlier) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QtHostApplication app(argc, argv, {.title = "drawn before the due paint", .logicalSize = {120, 80}});
  app.root().scheduler().setFrameInterval(std::chrono::milliseconds(300));
  app.setRootWidget(box(kHostRed));
  const std::uint64_t hidden = app.root().scheduler().frameCount();
  app.loop().runCallback([&] { app.drawFrameBeforeDuePaint(); });
  EXPECT_EQ(app.root().scheduler().frameCount(), hidden) << "not drawn at once while the window is hidden";

  app.show();
  ASSERT_TRUE(testing::runUntil([&] { return app.hasPaintedFrame(); }));
  const std::uint64_t before = app.root().scheduler().frameCount();
  std::optional<std::uint64_t> seenByEarlierWork;
  app.loop().runCallback([&] {
    app.loop().post([&] { seenByEarlierWork = app.root().scheduler().frameCount(); });
    app.setRootWidget(box(kWhite));
    app.drawFrameBeforeDuePaint();
  });
  ASSERT_TRUE(testing::runUntil([&] { return seenByEarlierWork.has_value(); }));
  EXPECT_GT(*seenByEarlierWork, before);
  EXPECT_EQ(pixelAt(app.grabSurface(), 60, 40), kWhite.argb);
}

// Reads the MediaQuery above it: red on a surface at least 300 wide, white below.
class MediaQueryProbe final : public StatelessWidget {
 public:
  explicit MediaQueryProbe(std::function<void(const MediaQueryData&)> seen) : seen(std::move(seen)) {}
  WidgetPtr build(BuildContext& context) const override {
    MediaQueryData data = MediaQuery::of(context);
    if (seen) seen(data);
    return box(data.size.width >= 300 ? kHostRed : kWhite);
  }
  const std::function<void(const MediaQueryData&)> seen;
};

TEST_F(QtHostApplicationTest, TreeSeesTheSurfaceThroughAMediaQueryThatFollowsResizes) {
  // The screenshot harness mounts through the host application, so a wide and a narrow shot differ.
  QImage wide = renderScreenshot(make<MediaQueryProbe>(nullptr), {.size = {320, 60}});
  QImage narrow = renderScreenshot(make<MediaQueryProbe>(nullptr), {.size = {280, 60}});
  ASSERT_FALSE(wide.isNull());
  ASSERT_FALSE(narrow.isNull());
  EXPECT_EQ(pixelAt(wide, 10, 10), kHostRed.argb);
  EXPECT_EQ(pixelAt(narrow, 10, 10), kWhite.argb);

  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QtHostApplication app(argc, argv, {.title = "media", .logicalSize = {420, 200}});
  MediaQueryData last;
  app.setRootWidget(make<MediaQueryProbe>([&](const MediaQueryData& data) { last = data; }));
  app.show();
  EXPECT_EQ(last.size.width, 420);
  EXPECT_EQ(last.size.height, 200);
  EXPECT_GT(last.devicePixelRatio, 0);
  app.window().resize(260, 150);
  ASSERT_TRUE(testing::runUntil([&] {
    app.root().drawFrameNow();
    return last.size.width == 260;
  }));
  EXPECT_EQ(last.size.height, 150);
}

// The desktop's light or dark choice (the application palette) reaches the tree, and a change while
// running follows.
TEST_F(QtHostApplicationTest, TreeSeesTheDesktopsBrightnessAndFollowsItsChange) {
  auto withWindow = [](QColor window) {
    QPalette p = QGuiApplication::palette();
    p.setColor(QPalette::Window, window);
    return p;
  };
  QPalette original = QGuiApplication::palette();
  QGuiApplication::setPalette(withWindow(QColor(28, 28, 30)));
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  {
    QtHostApplication app(argc, argv, {.title = "brightness", .logicalSize = {200, 100}});
    MediaQueryData last;
    app.setRootWidget(make<MediaQueryProbe>([&](const MediaQueryData& data) { last = data; }));
    app.show();
    EXPECT_EQ(last.platformBrightness, ui::Brightness::dark);
    QGuiApplication::setPalette(withWindow(QColor(246, 246, 246)));
    EXPECT_TRUE(testing::runUntil([&] {
      app.root().drawFrameNow();
      return last.platformBrightness == ui::Brightness::light;
    }));
    QGuiApplication::setPalette(withWindow(QColor(20, 20, 20)));
    EXPECT_TRUE(testing::runUntil([&] {
      app.root().drawFrameNow();
      return last.platformBrightness == ui::Brightness::dark;
    }));
  }
  QGuiApplication::setPalette(original);
}

// The tree is built at the window's size alone; showing, or a resize to the size it has (as a window
// system sends once the window is mapped), builds it no more. A new size does.
TEST_F(QtHostApplicationTest, TreeIsBuiltOnceAtTheWindowsSizeUntilTheSizeChanges) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QtHostApplication app(argc, argv, {.title = "once", .logicalSize = {420, 200}});
  std::vector<Size> seen;
  app.setRootWidget(make<MediaQueryProbe>([&](const MediaQueryData& data) { seen.push_back(data.size); }));
  int painted = 0;
  app.onFirstPaintedFrame([&] { ++painted; });
  app.show();
  ASSERT_TRUE(testing::runUntil([&] { return painted > 0; }));
  QResizeEvent sameSize(app.surface().size(), app.surface().size());
  QCoreApplication::sendEvent(&app.surface(), &sameSize);
  app.root().drawFrameNow();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.front(), (Size{420, 200}));

  app.window().resize(300, 200);
  ASSERT_TRUE(testing::runUntil([&] {
    app.root().drawFrameNow();
    return seen.back().width == 300;
  }));
  EXPECT_EQ(seen.back().height, 200);
}

// A Qt text input made on the surface has the application's face before kit sets its style's font.
TEST_F(QtHostApplicationTest, WidgetsMadeOnTheSurfaceStartInTheApplicationsFace) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QtHostApplication app(argc, argv, {.title = "face", .logicalSize = {200, 100}});
  auto* input = new QLineEdit(&app.surface());
  EXPECT_EQ(QFontInfo(input->font()).family(), QString(kInterFamily));
}

// The families Qt matches fonts for while it lives, read from Qt's font matching log.
class FontRequests {
 public:
  FontRequests() {
    current() = this;
    QLoggingCategory::setFilterRules("qt.text.font.match.debug=true");
    previous_ = qInstallMessageHandler(&FontRequests::record);
  }
  ~FontRequests() {
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules("qt.text.font.match.debug=false");
    current() = nullptr;
  }
  FontRequests(const FontRequests&) = delete;
  FontRequests& operator=(const FontRequests&) = delete;

  std::vector<std::string> families;

 private:
  static FontRequests*& current() {
    static FontRequests* requests = nullptr;
    return requests;
  }
  static void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category == nullptr || std::string_view(context.category) != "qt.text.font.match") {
      if (current()->previous_ != nullptr) current()->previous_(type, context, message);
      return;
    }
    for (const QString& line : message.split('\n')) {
      const QString trimmed = line.trimmed();
      if (trimmed.startsWith("family: "))
        current()->families.push_back(trimmed.mid(8).section(" [", 0, 0).toStdString());
    }
  }
  QtMessageHandler previous_ = nullptr;
};

// A Qt line edit lays its text out in the application's font as it is made: that font is in the
// application's face, so no font of the system's face is built for it; the system's font comes back after.
TEST_F(QtHostApplicationTest, TextInputsMadeOnTheSurfaceBuildNoFontOfTheSystemsFace) {
  // A size nothing has asked for yet, so that every font made below is matched anew.
  const QFont before = QGuiApplication::font();
  QFont system = before;
  system.setPointSizeF(13.25);
  QApplication::setFont(system);
  {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QtHostApplication app(argc, argv, {.title = "face", .logicalSize = {200, 100}});
    FontRequests requests;
    auto* input = new QLineEdit(&app.surface());
    input->setText("Zażółć");
    EXPECT_FALSE(requests.families.empty());  // the line edit's font at that size was matched
    for (const std::string& family : requests.families) EXPECT_EQ(family, kInterFamily);
  }
  EXPECT_EQ(QGuiApplication::font(), system);
  QApplication::setFont(before);
}

// What a host with the fonts being read gets wrong, a line each, where `firstText` is the first text that
// needs them (it answers the font that text lays out in).
std::string lateFontsFaults(const std::function<QFont(QWidget& surface)>& firstText) {
  std::string faults;
  auto check = [&faults](bool ok, const char* what) {
    if (!ok) faults += std::string(what) + "\n";
  };
  check(!applicationFontsPending(), "nothing waits before a read starts");
  startReadingFonts();
  const QString system = QGuiApplication::font().family();
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  {
    QtHostApplication app(argc, argv, {.title = "later", .logicalSize = {200, 100}});
    check(applicationFontsPending(), "the host leaves the fonts to the first text");
    check(QGuiApplication::font().family() == system, "the application's font waits for them");
    ui::TextStyle semiBold;
    semiBold.fontWeight = 600;
    addFontFaces({semiBold});
    const QFont first = firstText(app.surface());
    check(!applicationFontsPending(), "the first text loads them");
    check(QFontInfo(first).family() == kInterFamily, "the first text is in the application's face");
    check(QGuiApplication::font().family() == kInterFamily, "the application's font is set as they load");
    check(app.surface().font().family() == kInterFamily, "the surface's font is set as they load");
    const std::vector<std::string> files = availableFontFiles();
    check(std::find(files.begin(), files.end(), "Inter-SemiBold.otf") != files.end(),
          "a face asked for early is added as they load");
  }
  check(QGuiApplication::font().family() == system, "the system's font comes back after the host");
  return faults;
}

[[noreturn]] void exitWithFaults(const std::string& faults) {
  std::fputs(faults.c_str(), stderr);
  std::_Exit(faults.empty() ? 0 : 1);
}

// With the fonts being read (startReadingFonts) the host leaves them to the first text that needs them: a
// text input or a style's font loads them, and the application's and the surface's fonts and the faces
// asked for early are set as they load. Each case runs in a process of its own, where nothing has loaded
// fonts yet.
TEST_F(QtHostApplicationTest, FontsBeingReadLoadWhereTheFirstTextNeedsThem) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    std::function<QFont(QWidget& surface)> firstText;
  };
  const Case cases[] = {
      {"a text input",
       [](QWidget& surface) {
         QtTextInput input(false, &surface, surface, {});
         return input.widget()->font();
       }},
      {"a style's font", [](QWidget&) { return toQFont(ui::TextStyle{}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(exitWithFaults(lateFontsFaults(c.firstText)), ::testing::ExitedWithCode(0), "");
  }
}

TEST_F(QtHostApplicationTest, RunEndsWithTheExitCodeOrWhenTheWindowCloses) {
  struct Case {
    const char* name;
    std::function<void(QtHostApplication&)> end;
    int expected;
  };
  const Case cases[] = {
      {"quit with a code", [](QtHostApplication& app) { app.quit(3); }, 3},
      {"window closed", [](QtHostApplication& app) { app.window().close(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QtHostApplication app(argc, argv, {.title = "run", .logicalSize = {100, 80}});
    app.setRootWidget(box(kHostRed));
    app.onFirstPaintedFrame([&] { c.end(app); });
    QTimer::singleShot(std::chrono::seconds(10), [&] { app.quit(99); });  // a stuck run fails, not hangs
    EXPECT_EQ(app.run(), c.expected);
    EXPECT_TRUE(app.hasPaintedFrame());
  }
}

}  // namespace
}  // namespace kit::qt::host_application_test
