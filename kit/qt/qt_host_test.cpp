// The Qt host on an offscreen surface: views where kit laid them out, input back to kit, bounded views.
#include "kit/qt/qt_host.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "kit/paint/canvas.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_fonts.h"
#include "kit/qt/qt_image_codec.h"
#include "kit/qt/qt_text_measurer.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/image.h"
#include "kit/ui/lazy_list.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/text_input_formatter.h"
#include "kit/ui/material/tooltip.h"
#include "kit/ui/pointer_listener.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/visibility.h"

// A namespace of its own keeps the using-directives below out of the other files of a unity batch.
namespace kit::qt::host_test {
namespace {

using namespace kit::ui;
using namespace kit::ui::material;

// The lambda holds the body by value, so the application can build its home again after page() has
// returned, and each build gets the same widget. Tests with text fields, dialogs or tooltips mount
// through this; plain boxes and texts are mounted bare.
WidgetPtr page(WidgetPtr body) {
  return make<MaterialApp>(MaterialAppOptions{.home = [body](BuildContext&) { return body; }});
}

// The usual path of a test: mount() hands kit a tree and settles, the test finds the resulting Qt
// widgets by name or position or reads pixels with shot(), sends input through click(), wheel() or
// type(), and settles again before it checks anything. What kit asks of Qt shows in host_.counts()
// and liveViewCount().
class QtHostTest : public ::testing::Test {
 protected:
  // The fonts come first, so that no text is measured without them. The host is built before the
  // root, which takes its address, so the root can reach the host only here, through attach(),
  // once both exist.
  QtHostTest() {
    loadApplicationFonts();
    surface_.resize(800, 600);
    surface_.show();
    root_.setRootWidget(make<SizedBox>(0, 0));
    host_.attach(root_);
  }

  // The new tree replaces the old one in place, so a second mount() acts as a rebuild, and tests
  // count on views being kept across it. A test that needs fresh views mounts an empty SizedBox in
  // between.
  void mount(WidgetPtr widget) {
    root_.setRootWidget(std::move(widget));
    settle();
  }
  // Nothing may be checked before this returns: input and rebuilds take effect in a later frame.
  // The ASSERT leaves only settle() when it fails; the calling test records the failure and runs
  // on.
  void settle() {
    FrameScheduler& frames = root_.scheduler();
    // A frame may schedule another one, so both conditions must hold at once: none waiting and
    // none being worked on.
    ASSERT_TRUE(testing::runUntil(
        [&] { return !frames.hasScheduledFrame() && frames.phase() == FrameScheduler::Phase::idle; }));
    // Qt holds back deferred deletions until control returns to an outer event loop, which a test
    // body does not do. Without this, widgets given to deleteLater() would still be children of
    // the surface and turn up in findChildren().
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Object names come from the semantics identifiers in the mounted tree. The result is null when
  // no widget bears the name, so callers assert on it before use.
  QWidget* named(const char* objectName) const { return surface_.findChild<QWidget*>(objectName); }
  // QRect::center() rounds down to a whole pixel: for a widget of 40 x 30 it is (19, 14). The
  // result is in the surface's coordinates, as click() and under() expect.
  QPointF centreOf(const QWidget* w) const { return w->mapTo(&surface_, QPointF(w->rect().center())); }
  // The live views showing `text`.
  std::size_t textViews(const QString& text) const {
    // The whole name must match, so a view showing "Zlecenie 22" does not count for "Zlecenie 2".
    // A widget that takes its accessible name from a semantics label counts too, not just a text
    // view.
    std::size_t n = 0;
    for (QWidget* w : surface_.findChildren<QWidget*>())
      if (!w->isHidden() && w->accessibleName() == text) ++n;
    return n;
  }

  // Mouse input as the window system delivers it: to the topmost widget under the point that takes mouse
  // events, as a spontaneous event (so that a click also moves Qt's focus).
  QWidget* under(QPointF at) {
    // childAt() gives null where no child lies under the point; the surface itself then takes the
    // event.
    QWidget* target = surface_.childAt(at.toPoint());
    return target ? target : &surface_;
  }
  // The point is in the surface's coordinates, while QTest wants the target's own, hence the
  // mapping. Settling afterwards lets callbacks and the rebuilds they cause finish before the
  // caller looks.
  void click(QPointF at) {
    QWidget* target = under(at);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&surface_, at.toPoint()));
    settle();
  }
  // Positive notches turn the wheel towards the user and make the scroll offset grow.
  void wheel(QPointF at, int notches) {
    QWidget* target = under(at);
    // A notch is 120 in Qt's angle units, and a turn towards the user is negative: 2 notches give
    // an angle delta of -240. The pixel delta stays empty, as with a plain mouse wheel, so the
    // distance must come from the angle.
    QWheelEvent e(target->mapFrom(&surface_, at), surface_.mapToGlobal(at), QPoint(),
                  QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
    settle();
  }
  // This does not settle, so that the caller decides when frames run. QTest sends such keys as
  // Latin-1 characters, so letters such as "ń" have to come through a QInputMethodEvent instead.
  void type(QWidget* target, const QString& text) { QTest::keyClicks(target, text); }
  // grab() renders the widgets anew, so this shows what they would paint now, whatever the window
  // held before. To check the pixels left by earlier repaints, use keptPixels().
  QImage shot() { return surface_.grab().toImage(); }

  // The order of these members matters. The root takes the loop and pointers to the measurer and
  // the host, and the host refers to the surface, so the root comes last: it is built after them
  // and destroyed before them.
  QtEventLoop loop_;
  QWidget surface_;
  QtTextMeasurer measurer_;
  QtHost host_{surface_};
  // The size must agree with the resize() in the constructor, or kit would lay out for another
  // area than the one shown.
  UiRoot root_{loop_, {.surfaceSize = {800, 600}, .textMeasurer = &measurer_, .host = &host_}};
};

TEST_F(QtHostTest, PaintsBoxesWhereKitLaidThemOutAndRepaintsAChange) {
  // The padding puts the box at x 100 to 139 and y 50 to 79. The Align lets it keep its own size
  // of 40 x 30 instead of being stretched over the rest of the surface.
  auto square = [](Color c) {
    return make<Padding>(EdgeInsets::only(100, 50, 0, 0),
                         make<Align>(make<Container>(ContainerOptions{.color = c, .width = 40, .height = 30}),
                                     Alignment::topLeft()));
  };
  mount(square(Color::fromRgb(255, 0, 0)));
  QImage before = shot();
  EXPECT_EQ(before.pixelColor(110, 60), QColor(255, 0, 0));
  // The last pixel inside the box, at its bottom right corner; the two checks after it look just
  // past the right and the lower edge.
  EXPECT_EQ(before.pixelColor(139, 79), QColor(255, 0, 0));
  EXPECT_NE(before.pixelColor(141, 60), QColor(255, 0, 0));
  EXPECT_NE(before.pixelColor(110, 81), QColor(255, 0, 0));

  // The same tree with nothing but the colour changed: place and size stay, so the view has to be
  // repainted for the change to show.
  mount(square(Color::fromRgb(0, 0, 255)));
  EXPECT_EQ(shot().pixelColor(110, 60), QColor(0, 0, 255));
}

TEST_F(QtHostTest, ADecorationPaintsItsRadiusBorderAndShadow) {
  // The card covers x 50 to 249 and y 50 to 149. Moved down by 6, its shadow's lower edge lies at
  // y 156 and a blur of 6 carries it to about 162, so row 153 is in the shadow and row 170 is past
  // it.
  BoxDecoration card{
      .color = Color::fromRgb(255, 255, 255),
      .border = BorderSide{Color::fromRgb(0, 0, 200), 2},
      .borderRadius = BorderRadius::circular(12),
      .boxShadow = {BoxShadow{.color = Color::fromArgb(0x80, 0, 0, 0), .offset = {0, 6}, .blurRadius = 6}}};
  // The white container behind the card gives the shadow a known background: lightness below 240
  // can then come only from the shadow.
  mount(make<Container>(ContainerOptions{.color = Color::fromRgb(255, 255, 255)},
                        make<Padding>(EdgeInsets::all(50),
                                      make<Align>(make<SizedBox>(200, 100, make<DecoratedBox>(card, nullptr)),
                                                  Alignment::topLeft()))));
  QImage image = shot();
  EXPECT_EQ(image.pixelColor(150, 100), QColor(255, 255, 255));  // inside
  EXPECT_EQ(image.pixelColor(150, 51), QColor(0, 0, 200));       // the border, inside the box
  EXPECT_NE(image.pixelColor(51, 51), QColor(0, 0, 200));        // the rounded corner leaves it out
  EXPECT_LT(image.pixelColor(150, 153).lightness(), 240);        // the shadow below the box
  EXPECT_EQ(image.pixelColor(150, 170), QColor(255, 255, 255));  // and no further than it reaches
}

// `picture` as PNG bytes (empty when it cannot be written).
std::shared_ptr<const std::string> pngOf(const QImage& picture) {
  // The buffer writes into this array and does not own it, so the array is declared first and
  // outlives the buffer.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // A failed write gives an empty string rather than null, so callers can dereference the result
  // and assert that it is not empty.
  if (!picture.save(&buffer, "PNG")) return std::make_shared<const std::string>();
  // The length is passed because PNG data contains zero bytes, at which a string built from the
  // bare pointer would end.
  return std::make_shared<const std::string>(png.constData(), static_cast<std::size_t>(png.size()));
}

TEST_F(QtHostTest, AnImageFillsItsBoxAsItsFitSays) {
  QImage picture(8, 4, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 30));
  const auto bytes = pngOf(picture);
  ASSERT_FALSE(bytes->empty());
  QtImageCodec codec;
  // A picture of 8 x 4 in a box of 80 x 80 can grow by the smaller of 80 / 8 and 80 / 4, which is
  // 10. It becomes 80 x 40 and leaves a bar of 20 rows above and below, so it covers y 20 to 59.
  mount(make<ImageCodecScope>(
      &codec,
      make<Align>(make<SizedBox>(80, 80, make<ImageFromBytes>(bytes, ImageOptions{.fit = BoxFit::contain})),
                  Alignment::topLeft())));
  QImage image = shot();
  EXPECT_EQ(image.pixelColor(40, 40), QColor(200, 30, 30));  // contained: 80 x 40, centred
  // Near the picture's left edge and just under its top row at 20; a picture placed at y 0 or
  // drawn at its own 8 x 4 would also fail one of these four checks.
  EXPECT_EQ(image.pixelColor(2, 22), QColor(200, 30, 30));
  EXPECT_NE(image.pixelColor(40, 10), QColor(200, 30, 30));
  EXPECT_NE(image.pixelColor(40, 70), QColor(200, 30, 30));
}

// A picture under a transform that scales (a zoomed preview) is drawn at its scaled size and place.
TEST_F(QtHostTest, AnImageUnderAScalingTransformIsDrawnScaled) {
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(QColor(0, 0, 255));
  // One quarter in another colour tells a scaled picture from one that is merely cropped or
  // repeated at its own size.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) picture.setPixelColor(x, y, QColor(255, 0, 0));  // the top-left quarter red
  const auto bytes = pngOf(picture);
  ASSERT_FALSE(bytes->empty());
  QtImageCodec codec;
  // The affine takes a point (x, y) of the box to (3x + 10, 3y + 20), so the box of 40 x 40 is
  // drawn from (10, 20) to (130, 140). Layout still sees 40 x 40, and a view cut to that size
  // would miss most of the picture.
  mount(make<ImageCodecScope>(
      &codec,
      make<Align>(make<Transform>(
                      Affine{3, 0, 0, 3, 10, 20},
                      make<SizedBox>(40, 40, make<ImageFromBytes>(bytes, ImageOptions{.fit = BoxFit::fill}))),
                  Alignment::topLeft())));
  QImage image = shot();
  EXPECT_EQ(image.pixelColor(10 + 50, 20 + 50), QColor(255, 0, 0));    // the red quarter, 60 px a side
  EXPECT_EQ(image.pixelColor(10 + 90, 20 + 90), QColor(0, 0, 255));    // beyond the box's own 40 px
  EXPECT_EQ(image.pixelColor(10 + 115, 20 + 115), QColor(0, 0, 255));  // up to 120 px
  EXPECT_NE(image.pixelColor(10 + 125, 20 + 60), QColor(0, 0, 255));   // and no further
}

TEST_F(QtHostTest, ViewsStackInKitsPaintOrderWhenChildrenMove) {
  const QColor red(220, 0, 0), blue(0, 0, 220);
  // The key ties a square to its earlier self when the order of the children changes. Without it
  // the rebuild could match by position and just swap colour and place, and nothing would be
  // restacked.
  auto square = [](const char* key, double left, Color c) {
    return keyed<Positioned>(Key(key), StackPlacement{.left = left, .top = 0, .width = 100, .height = 100},
                             make<Container>(ContainerOptions{.color = c}));
  };
  auto a = [&] { return square("a", 0, Color::fromRgb(220, 0, 0)); };
  auto b = [&] { return square("b", 50, Color::fromRgb(0, 0, 220)); };
  // Square "a" covers x 0 to 99 and "b" x 50 to 149. The probe at x 75 lies in their overlap,
  // where the colour tells which one is on top.
  mount(make<Stack>(WidgetList{a(), b()}));
  EXPECT_EQ(shot().pixelColor(75, 50), blue);  // the later child on top
  // The first mount creates views; the counts start again here so that they tell of the reordering
  // alone.
  host_.resetCounts();

  mount(make<Stack>(WidgetList{b(), a()}));
  EXPECT_EQ(shot().pixelColor(75, 50), red);
  EXPECT_EQ(host_.counts().created, 0u);  // the same views, restacked
  EXPECT_EQ(host_.counts().destroyed, 0u);
}

// A view that paints its whole widget opaque is marked so, and Qt leaves out what lies below it; any view
// through which something below shows is not, and what lies below is drawn and shows through.
TEST_F(QtHostTest, OnlyAViewThatHidesAllBelowItIsMarkedOpaque) {
  const Color red = Color::fromRgb(220, 0, 0);
  // With left at 20 the box covers pixels 20 to 119 both ways and lies exactly on the red one.
  // With left at 20.5 it covers just half of column 20, so what lies below shows there.
  auto box = [](double left, BoxDecoration decoration) {
    return make<Positioned>(StackPlacement{.left = left, .top = 20, .width = 100, .height = 100},
                            make<DecoratedBox>(std::move(decoration), nullptr));
  };
  auto below = [&] { return box(20, BoxDecoration{.color = red}); };
  const BoxDecoration blue{.color = Color::fromRgb(0, 0, 220)};
  auto radius = blue;
  radius.borderRadius = BorderRadius::circular(8);
  auto shadow = blue;
  shadow.boxShadow = {BoxShadow{.color = Color::fromArgb(0x80, 0, 0, 0), .blurRadius = 4}};
  // `probe` is where what lies below must show (or, for the opaque box, where the box alone does).
  struct Case {
    const char* name;
    WidgetPtr top;
    bool opaque;
    QPoint probe;
    bool redBelowShows;
  };
  // The probes follow from the box at 20 to 119: (20, 20) is the corner that a radius leaves out,
  // and (121, 70) is past the right edge, where there is shadow but no red box. That is why the
  // shadow case expects no red although its view is not opaque either.
  Case cases[] = {
      {"an opaque colour on whole pixels", box(20, blue), true, {70, 70}, false},
      {"a translucent colour",
       box(20, BoxDecoration{.color = Color::fromArgb(0x80, 0, 0, 220)}),
       false,
       {70, 70},
       true},
      {"rounded corners", box(20, radius), false, {20, 20}, true},
      {"a shadow", box(20, shadow), false, {121, 70}, false},
      {"at half a pixel", box(20.5, blue), false, {20, 70}, true},
      {"inside a translucent container",
       make<Positioned>(StackPlacement{.left = 20, .top = 20, .width = 100, .height = 100},
                        make<Opacity>(0.5, make<DecoratedBox>(blue, nullptr))),
       false,
       {70, 70},
       true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    mount(make<Stack>(WidgetList{below(), c.top}));
    std::size_t marked = 0;
    // The attribute is read from the widgets themselves, since that is what Qt goes by when it
    // decides whether to paint what lies below.
    for (QWidget* w : surface_.findChildren<QWidget*>())
      if (w->testAttribute(Qt::WA_OpaquePaintEvent)) ++marked;
    EXPECT_EQ(marked, c.opaque ? 2u : 1u);  // the red box below is marked in every case
    const QColor at = shot().pixelColor(c.probe);
    // Skipping what lies below a view that does not cover its area would leave pixels undrawn; a
    // fully opaque result shows that something was painted there.
    EXPECT_EQ(at.alpha(), 255) << "every pixel is drawn";
    if (c.opaque) EXPECT_EQ(at, QColor(0, 0, 220));
    // Half-transparent blue over red of 220 leaves about 110 of red, and the left-out corner the
    // full 220. The limit of 60 is well below both and well above the 0 of blue alone.
    if (c.redBelowShows) EXPECT_GT(at.red(), 60) << "the red box below shows through";
  }
  // Moved onto half a pixel, the view is no longer marked.
  mount(make<Stack>(WidgetList{below(), box(20, blue)}));
  // This is an update of the mounted tree, so the mark set by the mount before has to be taken
  // back; setting it when a view is created would not be enough.
  mount(make<Stack>(WidgetList{below(), box(20.5, blue)}));
  std::size_t marked = 0;
  for (QWidget* w : surface_.findChildren<QWidget*>())
    if (w->testAttribute(Qt::WA_OpaquePaintEvent)) ++marked;
  EXPECT_EQ(marked, 1u);
}

TEST_F(QtHostTest, ARebuildThatChangesOneTextUpdatesExactlyOneView) {
  // Aligning to the start fixes the left edge of the three texts. When the second grows wider its
  // neighbours stay where they are, which the limit on moved views below relies on.
  auto texts = [](const std::string& second) {
    return make<Column>(WidgetList{make<Text>("Zlecenie 1"), make<Text>(second), make<Text>("Zlecenie 3")},
                        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start});
  };
  mount(texts("Zlecenie 2"));
  ASSERT_EQ(textViews("Zlecenie 2"), 1u);
  // Counting from here leaves out the three texts' first mount.
  host_.resetCounts();

  mount(texts("Zlecenie 22"));
  // Exactly one: the two unchanged texts must not be sent to their views again although the
  // rebuild makes new widgets for them.
  EXPECT_EQ(host_.counts().updated, 1u);
  EXPECT_EQ(host_.counts().created, 0u);
  EXPECT_EQ(host_.counts().destroyed, 0u);
  EXPECT_LE(host_.counts().moved, 1u);  // the changed text only, as it grew
  EXPECT_EQ(textViews("Zlecenie 22"), 1u);
  EXPECT_EQ(textViews("Zlecenie 2"), 0u);
  EXPECT_EQ(textViews("Zlecenie 1"), 1u);
}

TEST_F(QtHostTest, SemanticsBecomeObjectAndAccessibleNames) {
  // Two names meet here: the Semantics widget has a view with the identifier as object name and
  // the label as accessible name, while the Text inside keeps a view named by its own text.
  mount(make<Center>(
      make<Semantics>(SemanticsProperties{.identifier = "order-total", .label = "Suma zamówienia"},
                      make<Text>("1 250,00 zł"))));
  QWidget* total = named("order-total");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->accessibleName(), "Suma zamówienia");
  ASSERT_EQ(textViews("1 250,00 zł"), 1u);
  for (QWidget* w : surface_.findChildren<QWidget*>()) {
    if (w->accessibleName() != "1 250,00 zł") continue;
    // This is the interface that Qt hands to assistive technology, so role and name are checked as
    // a screen reader would receive them, not just as widget properties.
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->role(), QAccessible::StaticText);
    EXPECT_EQ(text->text(QAccessible::Name), "1 250,00 zł");
  }
}

TEST_F(QtHostTest, AButtonPressCallsItsCallbackOnlyWhenEnabled) {
  struct Case {
    const char* name;
    bool enabled;
    int expected;
  };
  for (const Case& c : {Case{"enabled", true, 1}, Case{"disabled", false, 0}}) {
    SCOPED_TRACE(c.name);
    int presses = 0;
    // Left empty, the function means that the button has no callback, which is how a button is
    // disabled; there is no flag of its own for it.
    std::function<void()> onPressed;
    if (c.enabled) onPressed = [&] { ++presses; };
    mount(page(make<Center>(
        make<FilledButton>("Zapisz", ButtonOptions{.onPressed = onPressed, .semanticsIdentifier = "save"}))));
    QWidget* button = named("save");
    ASSERT_NE(button, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Zapisz");
    // The disabled state must reach accessibility as well as the click handling checked below.
    EXPECT_EQ(accessible->state().disabled, !c.enabled);
    click(centreOf(button));
    EXPECT_EQ(presses, c.expected);
    // The callback refers to `presses`, which ends with this round of the loop, so the button is
    // taken down first. The next case then also starts with a new button.
    mount(make<SizedBox>(0, 0));
  }
}

// Adds a page with one text field whose options the test can change while it is mounted. The
// fixture's members are the source: the builder reads them on each build, rebuild() changes them
// and triggers a build, and findInput() then looks up the Qt widget again.
class QtHostTextTest : public QtHostTest {
 protected:
  // The inputs under test: a single-line field (QLineEdit) and a multi-line one (QPlainTextEdit).
  struct Kind {
    const char* name;
    int maxLines;
  };
  // A field of one line becomes a QLineEdit and one with more lines a QPlainTextEdit. Most tests
  // below run for both, as the two widgets have different interfaces for text, cursor and
  // selection.
  static constexpr Kind kKinds[] = {{"single line", 1}, {"multi-line", 3}};

  // A page with the field; rebuild() changes what the field is built with.
  void mountField(int maxLines) {
    mount(make<SizedBox>(0, 0));  // a fresh application
    maxLines_ = maxLines;
    helper_.clear();
    // The builder captures the fixture, not copies of its members, so a later build sees the
    // values current at that time.
    mount(page(make<StatefulBuilder>([this](BuildContext&, const StatefulBuilder::SetState& setState) {
      // Kept so that rebuild() can start a build from outside the tree. It belongs to the tree
      // mounted last, so rebuild() is for use after mountField().
      setState_ = setState;
      // The copy starts from field_, then the fixture's own values overwrite controller,
      // decoration, line count, callback and identifier; setting one of those five in field_ has
      // no effect.
      TextFieldOptions o = field_;
      o.controller = controller_;
      o.decoration = InputDecoration{.helperText = helper_};
      o.maxLines = maxLines_;
      o.onChanged = [this](const std::string& t) { changes_.push_back(t); };
      o.semanticsIdentifier = "city";
      return make<Center>(make<SizedBox>(300, 120, make<TextField>(std::move(o))));
    })));
    findInput();
  }
  // The change runs inside kit's setState, which schedules the build that reads it. The input is
  // looked up again afterwards because a change of line count replaces the widget.
  void rebuild(const std::function<void()>& change) {
    setState_(change);
    settle();
    findInput();
  }
  // The second assertion ties the widget's class to maxLines_. The helpers below rely on it: when
  // the cast to QLineEdit fails they take the widget for a QPlainTextEdit without a further check.
  void findInput() {
    input_ = named("city");
    ASSERT_NE(input_, nullptr);
    ASSERT_EQ(qobject_cast<QPlainTextEdit*>(input_) != nullptr, maxLines_ != 1);
  }
  // This replaces the controller but mounts nothing, and it leaves field_ as it is; a test that
  // has set options there sets them again for its next case.
  void reset(std::string text) {
    controller_ = std::make_shared<TextEditingController>(std::move(text));
    changes_.clear();
  }

  QString shown() const {
    if (auto* line = qobject_cast<QLineEdit*>(input_)) return line->text();
    return static_cast<QPlainTextEdit*>(input_)->toPlainText();
  }
  // Qt counts in UTF-16 units and the controller in UTF-8 bytes, so the two numbers differ after a
  // Polish letter: behind "Gdań" the cursor is at 4 here and at 5 in the controller.
  int cursor() const {
    if (auto* line = qobject_cast<QLineEdit*>(input_)) return line->cursorPosition();
    return static_cast<QPlainTextEdit*>(input_)->textCursor().position();
  }
  QString selected() const {
    if (auto* line = qobject_cast<QLineEdit*>(input_)) return line->selectedText();
    return static_cast<QPlainTextEdit*>(input_)->textCursor().selectedText();
  }
  // textCursor() returns a copy, so moving it does nothing until it is set back. Both branches
  // also drop a selection.
  void putCursor(int position) {
    if (auto* line = qobject_cast<QLineEdit*>(input_)) return line->setCursorPosition(position);
    auto* area = static_cast<QPlainTextEdit*>(input_);
    QTextCursor c = area->textCursor();
    c.setPosition(position);
    area->setTextCursor(c);
  }

  std::shared_ptr<TextEditingController> controller_ = std::make_shared<TextEditingController>();
  // The texts given to onChanged, in order, since the last reset(). Being empty means that the
  // field reported no edit.
  std::vector<std::string> changes_;
  // Not owned: the widget belongs to the surface's tree and may be replaced by a rebuild, after
  // which findInput() refreshes this pointer.
  QWidget* input_ = nullptr;
  int maxLines_ = 1;
  std::string helper_;
  TextFieldOptions field_;  // the rest of the field's options (keyboard kind, formatters, max length)
  StatefulBuilder::SetState setState_;
};

TEST_F(QtHostTextTest, TypingAndInputMethodTextReachTheController) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    reset({});
    mountField(kind.maxLines);
    // The field takes the keyboard through a click, as for a user; typing below relies on that
    // focus.
    click(centreOf(input_));
    EXPECT_EQ(surface_.focusWidget(), input_);

    type(input_, "Gd");
    // The rest of the word arrives as one committed string, the way an input method delivers it,
    // and must land behind the two typed letters.
    QInputMethodEvent composed;
    composed.setCommitString("ańsk");
    QApplication::sendEvent(input_, &composed);
    settle();

    // The cursor is at 7, not 6, because "ń" takes two bytes in UTF-8.
    EXPECT_EQ(controller_->value(), (TextEditingValue{"Gdańsk", 7, 7}));
    ASSERT_FALSE(changes_.empty());
    EXPECT_EQ(changes_.back(), "Gdańsk");
    EXPECT_EQ(shown(), "Gdańsk");
  }
}

TEST_F(QtHostTextTest, AControllerChangeReachesTheInputWithoutLosingItsCursor) {
  struct Case {
    const char* name;
    const char* text;  // the controller's value: text, selection base and extent in UTF-8 bytes
    int base, extent;
    const char* shown;  // what the input shows, its cursor in UTF-16 units and its selection
    int cursor;
    const char* selected;
  };
  // The offsets traced: "GDAŃ" is 1 + 1 + 1 + 2 = 5 bytes but 4 units. "Zł" and the emoji are 1 +
  // 2 + 4 = 7 bytes and 1 + 1 + 2 = 4 units, since a character outside the basic plane is a pair
  // in UTF-16. Treating one kind of offset as the other would fail in these rows.
  const Case cases[] = {
      {"new text, same cursor", "GDAŃSK", 5, 5, "GDAŃSK", 4, ""},
      {"selection", "GDAŃSK", 0, 5, "GDAŃSK", 4, "GDAŃ"},
      {"text replaced, cursor at the end", "Sopot", 5, 5, "Sopot", 5, ""},
      {"a character outside the basic plane", "Zł\U0001F600ty", 7, 7, "Zł\U0001F600ty", 4, ""},
  };
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    reset("Gdańsk");
    mountField(kind.maxLines);
    click(centreOf(input_));
    // Remembered to show that the rebuild keeps this very widget, not an equal new one.
    QWidget* const input = input_;
    putCursor(4);  // after "Gdań"
    settle();
    // The cursor was moved in the Qt widget, so this also shows the way back: from the widget to
    // the controller, with 4 units turned into 5 bytes.
    ASSERT_EQ(controller_->value().selectionExtent, 5);  // UTF-8 bytes

    // A rebuild around the input (a new helper text) leaves the widget, its cursor and its focus alone.
    rebuild([&] { helper_ = "Nazwa miasta"; });
    EXPECT_EQ(input_, input);
    EXPECT_EQ(cursor(), 4);
    EXPECT_EQ(surface_.focusWidget(), input);

    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const TextEditingValue value{c.text, c.base, c.extent};
      // The cases run one after another on the same field, so each starts from what the one before
      // left; the second keeps the text and changes nothing but the selection.
      controller_->setValue(value);
      settle();
      EXPECT_EQ(shown(), QString::fromUtf8(c.shown));
      EXPECT_EQ(cursor(), c.cursor);
      EXPECT_EQ(selected(), QString::fromUtf8(c.selected));
      EXPECT_EQ(controller_->value(), value);  // the widget did not echo a different value back
    }
  }
}

TEST_F(QtHostTextTest, AnInputThatBecomesMultiLineGetsATextAreaWithItsTextAndFocus) {
  reset("Gdańsk");
  mountField(1);
  click(centreOf(input_));
  ASSERT_EQ(surface_.focusWidget(), input_);
  // The line count decides the widget's class, so here a new widget is unavoidable, and text,
  // focus and cursor have to be carried over. findInput() inside rebuild() checks that it is a
  // text area now.
  rebuild([&] { maxLines_ = 3; });
  EXPECT_EQ(shown(), "Gdańsk");
  EXPECT_EQ(surface_.focusWidget(), input_);
  // The "!" also tests the cursor: one that fell back to 0 in the exchange would give "!Gdańsk".
  type(input_, "!");
  settle();
  EXPECT_EQ(controller_->text(), "Gdańsk!");
}

TEST_F(QtHostTextTest, TabMovesKitsFocusAndTheKeyboardWithIt) {
  mount(page(make<Column>(WidgetList{
      make<SizedBox>(300, 80, make<TextField>(TextFieldOptions{.semanticsIdentifier = "first"})),
      make<SizedBox>(300, 80, make<TextField>(TextFieldOptions{.semanticsIdentifier = "second"})),
  })));
  QWidget* first = named("first");
  QWidget* second = named("second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  click(centreOf(first));
  ASSERT_EQ(surface_.focusWidget(), first);

  // The key goes to the input that has the keyboard, as it would from the window system. It must
  // not stay there as text but move kit's focus, which Qt's focus then follows.
  QTest::keyClick(first, Qt::Key_Tab);
  settle();
  EXPECT_EQ(surface_.focusWidget(), second);
  // Qt reports Shift and Tab together as a key of its own, Key_Backtab, with the Shift modifier.
  QTest::keyClick(second, Qt::Key_Backtab, Qt::ShiftModifier);
  settle();
  EXPECT_EQ(surface_.focusWidget(), first);
}

TEST_F(QtHostTextTest, EnterSubmitsTheInput) {
  std::vector<std::string> submitted;
  controller_->setText("Gdynia");
  mount(page(make<Center>(make<SizedBox>(
      300, 80,
      make<TextField>(TextFieldOptions{.controller = controller_,
                                       .onSubmitted = [&](const std::string& t) { submitted.push_back(t); },
                                       .semanticsIdentifier = "city"})))));
  auto* edit = qobject_cast<QLineEdit*>(named("city"));
  ASSERT_NE(edit, nullptr);
  // The event is sent straight to the widget, so the field needs no click first. sendEvent()
  // returns after it is handled, and the callback is expected to have run by then, without waiting
  // for a frame.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(edit, &enter);
  EXPECT_EQ(submitted, (std::vector<std::string>{"Gdynia"}));
}

TEST_F(QtHostTextTest, TheKeyboardKindBecomesTheInputsInputMethodHints) {
  // What an obscured field must ask for whatever its keyboard kind: the text is hidden, and the
  // input method is told neither to predict from it nor to change its case.
  const Qt::InputMethodHints secret =
      Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
  struct Case {
    const char* name;
    TextInputType type;
    bool obscure;
    int maxLines;
    Qt::InputMethodHints hints;
  };
  // One field rebuilt with each kind in turn; the multi-line ones come last (they get a text area).
  const Case cases[] = {
      {"text", TextInputType::text, false, 1, Qt::ImhNone},
      {"number", TextInputType::number, false, 1, Qt::ImhDigitsOnly},
      {"decimal", TextInputType::decimal, false, 1, Qt::ImhFormattedNumbersOnly},
      {"phone", TextInputType::phone, false, 1, Qt::ImhDialableCharactersOnly},
      {"e-mail", TextInputType::emailAddress, false, 1, Qt::ImhEmailCharactersOnly},
      {"url", TextInputType::url, false, 1, Qt::ImhUrlCharactersOnly},
      {"visible password", TextInputType::visiblePassword, false, 1,
       Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText},
      {"obscured", TextInputType::text, true, 1, secret},
      {"obscured digits", TextInputType::number, true, 1, secret | Qt::ImhDigitsOnly},
      {"back to text", TextInputType::text, false, 1, Qt::ImhNone},
      {"several lines", TextInputType::text, false, 3, Qt::ImhMultiLine},
      {"several lines of a url", TextInputType::url, false, 3, Qt::ImhUrlCharactersOnly | Qt::ImhMultiLine},
  };
  reset({});
  mountField(1);
  click(centreOf(input_));
  // The single-line cases must all keep this widget; the comparison is skipped once the field has
  // several lines.
  QWidget* const line = input_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kind, obscuring and line count change in one build. Going from the password kinds back to
    // plain text shows that hints are replaced, not added up.
    rebuild([&] {
      field_.keyboardType = c.type;
      field_.obscureText = c.obscure;
      maxLines_ = c.maxLines;
    });
    if (c.maxLines == 1) {
      EXPECT_EQ(input_, line);  // the same input, its hints changed
    }
    EXPECT_EQ(input_->inputMethodHints(), c.hints);
    // The query is the way an input method learns the hints, so it must agree with the widget's
    // property.
    EXPECT_EQ(input_->inputMethodQuery(Qt::ImHints).toInt(), static_cast<int>(c.hints));
    EXPECT_EQ(surface_.focusWidget(), input_);
  }
}

TEST_F(QtHostTextTest, FormattersLeaveTheInputShowingTheKeptText) {
  struct Case {
    const char* name;
    std::vector<TextInputFormatter> formatters;
    std::optional<int> maxLength;
    const char* text;  // before typing, with the cursor at `at` (UTF-16 units)
    int at;
    const char* typed;
    const char* kept;  // what the input and the controller hold after, with the cursor in UTF-16 units
    int cursor;
  };
  // Two rows traced: with digits only, "x" typed at 2 in "1234" is refused and leaves the cursor
  // at 2, then "5" goes in there and gives "12534" with the cursor at 3. The maximum length counts
  // characters, not bytes: "Gdań" has 5 bytes but fills a limit of 4.
  const Case cases[] = {
      {"digits only", {formatters::digitsOnly()}, {}, "", 0, "12a3", "123", 3},
      {"digits only, typed inside", {formatters::digitsOnly()}, {}, "1234", 2, "x5", "12534", 3},
      {"upper case", {formatters::upperCase()}, {}, "", 0, "gdansk", "GDANSK", 6},
      {"upper case after a Polish letter", {formatters::upperCase()}, {}, "GDAŃ", 4, "sk", "GDAŃSK", 6},
      {"upper case inside", {formatters::upperCase()}, {}, "GDSK", 2, "an", "GDANSK", 4},
      {"at the maximum length", {}, 4, "Gdań", 4, "sk", "Gdań", 4},
      {"at the maximum length, typed inside", {}, 4, "Gdań", 1, "x", "Gdań", 1},
      {"upper case to the maximum length", {formatters::upperCase()}, 5, "", 0, "gdansk", "GDANS", 5},
  };
  struct Pace {
    const char* name;
    bool framePerKey;
  };
  // Without a frame between keys, the next key meets whatever the input holds at that moment. Text
  // corrected only in the next frame would let keys build on characters that should have been
  // refused.
  const Pace paces[] = {{"a frame after each key", true}, {"keys faster than frames", false}};
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    for (const Pace& pace : paces) {
      SCOPED_TRACE(pace.name);
      for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset(c.text);
        // Both options are set for each case, also when they are empty, so nothing remains from
        // the case before.
        field_.inputFormatters = c.formatters;
        field_.maxLength = c.maxLength;
        mountField(kind.maxLines);
        click(centreOf(input_));
        putCursor(c.at);
        settle();
        const TextEditingValue before = controller_->value();

        const QString typed = QString::fromUtf8(c.typed);
        for (QChar ch : typed) {
          // The typed strings are plain ASCII, so the conversion to a Latin-1 character loses
          // nothing.
          QTest::keyClick(input_, ch.toLatin1());
          if (pace.framePerKey) settle();
        }
        settle();

        const QString kept = QString::fromUtf8(c.kept);
        EXPECT_EQ(shown(), kept);
        EXPECT_EQ(cursor(), c.cursor);
        // The table gives the cursor in UTF-16 units; the bytes of the text before it give the
        // controller's offset. For "GDAŃSK" and 6 that is 7.
        const int byteCursor = static_cast<int>(kept.left(c.cursor).toUtf8().size());
        EXPECT_EQ(controller_->value(), (TextEditingValue{c.kept, byteCursor, byteCursor}));
        // Comparing with the value before typing tells a wholly refused edit from a partly
        // accepted one. Just the last report is compared, since the number of reports depends on
        // how many keys were accepted.
        if (controller_->value().text == before.text) {
          EXPECT_TRUE(changes_.empty());  // a refused edit changes nothing
        } else {
          ASSERT_FALSE(changes_.empty());
          EXPECT_EQ(changes_.back(), c.kept);
        }
      }
    }
  }
}

TEST_F(QtHostTextTest, ComposedTextReachesTheControllerOnceWhenCommitted) {
  auto compose = [&](const QString& preedit, const QString& commit) {
    // The attribute puts a visible caret behind the composed part: its start is the length of that
    // part, and the 1 makes the caret shown.
    QList<QInputMethodEvent::Attribute> attributes{
        {QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1, QVariant()}};
    QInputMethodEvent e(preedit, attributes);
    // An empty commit string with a composed part continues the composition; a commit with no
    // composed part ends it.
    e.setCommitString(commit);
    QApplication::sendEvent(input_, &e);
    settle();
  };
  // The composed part is not in the widget's text, so the caret's place is the evidence that it is
  // being shown.
  auto caretX = [&] { return input_->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x(); };
  struct Case {
    const char* name;
    std::vector<TextInputFormatter> formatters;
    const char* committed;  // the controller's text after "ań" is committed behind "Gd"
    const char* finished;   // and after "sk" is typed
  };
  const Case cases[] = {
      {"plain", {}, "Gdań", "Gdańsk"},
      {"upper case", {formatters::upperCase()}, "GDAŃ", "GDAŃSK"},
  };
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      reset("Gd");
      // Replaces the whole set of options, not just the formatters, so none is left over between
      // cases.
      field_ = {.inputFormatters = c.formatters};
      mountField(kind.maxLines);
      click(centreOf(input_));
      putCursor(2);
      settle();
      const double caretBefore = caretX();

      compose("a", {});
      // The second step replaces the first: "an" stands for the whole composed part, not for an
      // addition to "a".
      compose("an", {});
      // While composing, the controller keeps the text without the composed part, through a rebuild too,
      // and the input keeps composing (its caret stays behind the composed part).
      EXPECT_EQ(controller_->value(), (TextEditingValue{"Gd", 2, 2}));
      // The rebuild gives the field its controller's value, "Gd", again. Writing that into the
      // widget as if it were new would break off the composition.
      rebuild([&] { helper_ = "Nazwa miasta"; });
      EXPECT_EQ(controller_->value(), (TextEditingValue{"Gd", 2, 2}));
      EXPECT_EQ(shown(), "Gd");
      EXPECT_GT(caretX(), caretBefore + 5);
      EXPECT_TRUE(changes_.empty());

      compose({}, "ań");
      // "Gdań" is 5 bytes long, so the controller's cursor is 5 while the widget's is 4.
      EXPECT_EQ(controller_->value(), (TextEditingValue{c.committed, 5, 5}));
      EXPECT_EQ(shown(), QString::fromUtf8(c.committed));
      EXPECT_EQ(cursor(), 4);
      // Exactly one report: neither the two composing steps nor the rebuild may have produced one.
      // With upper case the report holds the formatted text, not the text as committed.
      EXPECT_EQ(changes_, (std::vector<std::string>{c.committed}));

      type(input_, "sk");
      settle();
      EXPECT_EQ(controller_->text(), c.finished);
      EXPECT_EQ(shown(), QString::fromUtf8(c.finished));
    }
  }
}

TEST_F(QtHostTextTest, TheInputsTextStartsWhereKitPlacesIt) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    reset("Gdańsk");
    field_ = {};
    mountField(kind.maxLines);
    click(centreOf(input_));
    // At position 0 the caret marks the left edge of the text itself, inside whatever margins the
    // Qt widget adds.
    putCursor(0);
    settle();
    const RenderBox* box = nullptr;
    // A search through the whole render tree for the box where kit lays out the editable text. It
    // is a std::function because it has to call itself; the page holds one field, so there is one
    // match.
    std::function<void(const RenderBox&)> find = [&](const RenderBox& b) {
      if (dynamic_cast<const RenderEditableText*>(&b)) box = &b;
      for (const RenderBox* child : b.children()) find(*child);
    };
    find(root_.renderView());
    ASSERT_NE(box, nullptr);
    // The caret's rectangle lies around its position, give or take half a pixel.
    const QRectF caret = input_->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    // The caret is given in the input's coordinates; adding the input's origin makes it comparable
    // with the render box, which is in the surface's.
    const QPointF at = QPointF(input_->mapTo(&surface_, QPoint(0, 0))) + caret.center();
    EXPECT_NEAR(at.x(), box->globalRect().left, 0.5);
  }
}

TEST_F(QtHostTest, AnInputDrawsItsTextWhereATextOfItsStyleDrawsIt) {
  TextStyle style;
  style.fontSize = 24;
  style.color = Color::fromRgb(0, 0, 0);
  // The first column with ink between the rows of `band`.
  auto firstInk = [](const QImage& image, QRect band) {
    for (int x = 0; x < image.width(); ++x)
      for (int y = std::max(0, band.top()); y <= band.bottom() && y < image.height(); ++y)
        if (image.pixelColor(x, y).lightness() < 128) return x;
    return -1;
  };
  for (int maxLines : {1, 3}) {
    SCOPED_TRACE(maxLines == 1 ? "single line" : "multi-line");
    auto controller = std::make_shared<TextEditingController>("Hyla");
    // A white background and black text make the lightness limit of 128 meaningful. The Text and
    // the EditableText stand in one column aligned to the start, so kit gives both the same left
    // edge.
    mount(make<Container>(
        ContainerOptions{.color = Color::fromRgb(255, 255, 255)},
        make<Padding>(
            EdgeInsets::only(40, 40, 0, 0),
            make<Align>(make<SizedBox>(
                            300, 200,
                            make<Column>(
                                WidgetList{
                                    make<Text>("Hyla", TextOptions{.style = style}),
                                    make<EditableText>(controller, EditableTextOptions{.style = style,
                                                                                       .maxLines = maxLines}),
                                },
                                FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start})),
                        Alignment::topLeft()))));
    QWidget* text = nullptr;
    for (QWidget* w : surface_.findChildren<QWidget*>())
      if (w->accessibleName() == "Hyla") text = w;
    // The multi-line case is a different Qt class with margins of its own, hence the lookup by
    // class.
    QWidget* input = maxLines == 1 ? static_cast<QWidget*>(surface_.findChild<QLineEdit*>())
                                   : surface_.findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(input, nullptr);
    const QImage image = shot();
    const int textInk = firstInk(image, text->geometry()), inputInk = firstInk(image, input->geometry());
    EXPECT_GE(textInk, 40);
    // One pixel is allowed for smoothed glyph edges; a text margin of the Qt widget that was not
    // taken out would shift the ink further.
    EXPECT_NEAR(inputInk, textInk, 1);
  }
}

TEST_F(QtHostTextTest, TypingIntoAWrappingInputNeverScrollsItSideways) {
  // Typed key by key, as a person types: at these widths a line fills up to the edge just before a space,
  // and the caret after that space lies beyond the edge. Scrolling to it would cut the start off every line.
  const QString typed =
      "Wymiana uszczelki pompy oraz czyszczenie filtra wody i kontrola cisnienia w ukladzie chlodzenia jak "
      "najszybciej bo jutro rano przyjezdza klient z reklamacja i trzeba wszystko sprawdzic jeszcze raz "
      "dokladnie wraz z zaworami";
  // Where a line fills up to the edge depends on the width, so several are tried with the same
  // text.
  for (double width : {440.0, 443.0, 460.0, 474.0}) {
    SCOPED_TRACE(width);
    reset("");
    mount(page(make<Align>(
        make<SizedBox>(width, 300,
                       make<TextField>(TextFieldOptions{
                           .controller = controller_, .maxLines = 5, .semanticsIdentifier = "description"})),
        Alignment::topLeft())));
    input_ = named("description");
    ASSERT_NE(input_, nullptr);
    click(centreOf(input_));
    auto* area = qobject_cast<QPlainTextEdit*>(input_);
    ASSERT_NE(area, nullptr);
    int furthest = 0;
    // Splitting removes the spaces; they are typed again behind all words but the last, so the
    // controller's text can be compared with the whole string.
    const QStringList words = typed.split(' ');
    for (qsizetype i = 0; i < words.size(); ++i) {
      type(area, i + 1 < words.size() ? words[i] + ' ' : words[i]);
      settle();
      // The maximum is kept because a sideways scroll could be undone by the next word and would
      // not show at the end.
      furthest = std::max(furthest, area->horizontalScrollBar()->value());
    }
    EXPECT_EQ(controller_->text(), typed.toStdString());
    EXPECT_EQ(furthest, 0);
  }
}

TEST_F(QtHostTest, ScrollingATenThousandRowListKeepsTheViewsBounded) {
  // The test holds the controller too, to read the offset and to jump.
  auto scroll = std::make_shared<ScrollController>();
  mount(page(make<ListView>(
      10000, [](BuildContext&, int i) { return make<Text>("Wiersz " + std::to_string(i)); },
      ListViewOptions{.itemExtent = 40, .controller = scroll})));
  ASSERT_EQ(textViews("Wiersz 0"), 1u);
  // The largest number of live views seen is updated after each way of scrolling, since a brief
  // surplus would not show in a final count.
  std::size_t most = host_.liveViewCount();
  for (int i = 0; i < 60; ++i) {
    wheel({400, 300}, 1);
    most = std::max(most, host_.liveViewCount());
  }
  EXPECT_GT(scroll->offset(), 1000);  // the wheel reached kit's scroll
  const double wheeled = scroll->offset();
  // Press, moves and release all go to the widget first pressed. The pointer goes up from y 400 to
  // 200 in steps of 20, so the list must scroll by 200, including the distance covered before the
  // drag was recognised.
  QWidget* list = under({400, 300});
  QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, list->mapFrom(&surface_, QPoint(400, 400)));
  for (int y = 380; y >= 200; y -= 20) QTest::mouseMove(list, list->mapFrom(&surface_, QPoint(400, y)));
  QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, list->mapFrom(&surface_, QPoint(400, 200)));
  settle();
  EXPECT_NEAR(scroll->offset(), wheeled + 200, 1);  // so did the drag
  most = std::max(most, host_.liveViewCount());
  EXPECT_EQ(textViews("Wiersz 0"), 0u);
  // The division gives the row at the top edge, which may be partly scrolled out; the next one is
  // checked. At offset 1210 that is 1210 / 40 = 30, and row 31 starts at 1240.
  int firstShown = static_cast<int>(scroll->offset() / 40);
  EXPECT_EQ(textViews(QString("Wiersz %1").arg(firstShown + 1)), 1u);

  // The rows make up 400,000 px, so a view of 600 is filled up to offset 399,400. The jump asks
  // for 399,600; the last row is in sight at either offset.
  scroll->jumpTo(9990 * 40);
  settle();
  most = std::max(most, host_.liveViewCount());
  EXPECT_EQ(textViews("Wiersz 9999"), 1u);
  // About 15 rows of 40 px fit into the height of 600. The limit leaves room for rows kept near
  // the edges and for the page's own views, yet is far from 10,000.
  EXPECT_LT(most, 80u);
  RecordProperty("mostLiveViews", static_cast<int>(most));
}

// A list of 10,000 rows at (40, 40, 720 x 520) over `below`: every other row is a coloured box, the others
// let what lies below show through.
WidgetPtr rowsOver(WidgetPtr below, std::shared_ptr<ScrollController> scroll) {
  // At 37 px a row, 520 px hold 14 rows and 2 px of another, so the list's lower edge cuts through
  // a row from the start.
  WidgetPtr rows = make<ListView>(
      10000,
      [](BuildContext&, int i) -> WidgetPtr {
        WidgetPtr text = make<Text>("Wiersz " + std::to_string(i));
        if (i % 2 == 1) return text;
        // Blue runs through seven values, from 200 to 248, so neighbouring coloured rows differ
        // and a strip moved to the wrong place shows up in a comparison.
        return make<Container>(ContainerOptions{.color = Color::fromRgb(240, 240, 200 + i % 7 * 8)}, text);
      },
      ListViewOptions{.itemExtent = 37, .controller = std::move(scroll)});
  return make<Stack>(WidgetList{
      std::move(below),
      make<Positioned>(StackPlacement{.left = 40, .top = 40, .width = 720, .height = 520}, std::move(rows))});
}

// A card (rounded, with a shadow) whose flat inside holds the whole list.
WidgetPtr card() {
  // The card reaches 20 px beyond the list on each side. Its rounded corners take 12 px, so the
  // list has one flat colour below it, and pixels moved with the rows remain right.
  return make<Positioned>(
      StackPlacement{.left = 20, .top = 20, .width = 760, .height = 560},
      make<DecoratedBox>(BoxDecoration{.color = Color::fromRgb(250, 250, 255),
                                       .borderRadius = BorderRadius::circular(12),
                                       .boxShadow = {BoxShadow{.offset = {0, 2}, .blurRadius = 6}}},
                         nullptr));
}

// Stripes across the list, which stay where they are as it scrolls.
WidgetPtr stripes() {
  // The borders at y 150, 300 and 450 run through the list's area. Moving the list's pixels would
  // drag the stripes along through the see-through rows, so here they have to be painted again.
  WidgetList list;
  const Color colours[] = {Color::fromRgb(200, 230, 255), Color::fromRgb(255, 220, 200),
                           Color::fromRgb(210, 255, 210), Color::fromRgb(250, 250, 250)};
  for (int i = 0; i < 4; ++i)
    list.push_back(make<Positioned>(StackPlacement{.left = 0, .top = 150.0 * i, .width = 800, .height = 150},
                                    make<Container>(ContainerOptions{.color = colours[i]})));
  return make<Stack>(std::move(list));
}

// The regions of the surface that Qt repaints while it is alive, in the surface's coordinates.
class RepaintRecorder final : public QObject {
 public:
  // A filter on the application sees events for all its widgets, also those created later. It is
  // in place just as long as the recorder lives, so the scope of the variable sets what is
  // recorded.
  explicit RepaintRecorder(QWidget& surface) : surface_(surface) { qApp->installEventFilter(this); }
  ~RepaintRecorder() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      // A paint event's region is in the painted widget's own coordinates; shifting it by the
      // widget's origin lets the regions of different views be united and compared.
      if (w == &surface_ || surface_.isAncestorOf(w))
        painted += static_cast<QPaintEvent*>(event)->region().translated(w->mapTo(&surface_, QPoint()));
    }
    // The event is passed on, so recording does not change what is painted.
    return false;
  }
  QRegion painted;

 private:
  QWidget& surface_;
};

// Has Qt repaint now what is due on the surface's window (as its own update request does, later): also the
// views just shown, whose updates Qt posts.
void repaintDue(QWidget& surface) {
  // The order matters: the posted updates first mark their areas as due, and the request after
  // them paints what is due by then. The other way round, those areas would wait for a later
  // request.
  QApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
  QEvent request(QEvent::UpdateRequest);
  QApplication::sendEvent(surface.window(), &request);
}

// What the surface's window keeps: the pixels Qt has painted so far, not a fresh rendering.
QImage keptPixels(QWidget& surface) {
  // Repaints still due are done first, or the picture would show an earlier state.
  repaintDue(surface);
  return surface.screen()->grabWindow(surface.winId()).toImage();
}

TEST_F(QtHostTest, AWheelStepRepaintsOnlyTheRowsItExposes) {
  auto scroll = std::make_shared<ScrollController>();
  mount(page(rowsOver(card(), scroll)));
  // The first painting of the page is finished here, outside the recorder, which would otherwise
  // report the whole surface.
  repaintDue(surface_);
  // Down from the top, back up, then twice as far down: both directions and two distances.
  for (int notches : {1, -1, 2}) {
    SCOPED_TRACE(notches);
    const double before = scroll->offset();
    // It is created before the wheel event because wheel() runs the event loop, and painting may
    // happen there already.
    RepaintRecorder recorder(surface_);
    wheel({400, 300}, notches);
    repaintDue(surface_);
    const int by = static_cast<int>(scroll->offset() - before);
    ASSERT_NE(by, 0);
    // The rows still in sight keep their pixels, moved; only the strip the step exposed is painted.
    const QRect exposed = by > 0 ? QRect(40, 560 - by, 720, by) : QRect(40, 40, 720, -by);
    // Equality checks both sides: nothing outside the strip is painted, and no part of the strip
    // is left out.
    EXPECT_EQ(recorder.painted, QRegion(exposed));
  }
}

// After wheel steps, what the window keeps equals what Qt paints when the same rows are mounted afresh at
// that offset: where the list moves its pixels, and where it cannot (over what does not move with it, below
// a fading or a rounded clip, over an input).
TEST_F(QtHostTest, WhatAScrollLeavesOnScreenIsWhatAFullRepaintDraws) {
  struct Case {
    const char* name;
    // A function rather than a widget, because each list is built twice: once to be scrolled and
    // once, with another controller, to be drawn afresh.
    std::function<WidgetPtr(std::shared_ptr<ScrollController>)> list;
  };
  const Case cases[] = {
      {"over a card", [](auto scroll) { return rowsOver(card(), std::move(scroll)); }},
      {"over stripes", [](auto scroll) { return rowsOver(stripes(), std::move(scroll)); }},
      {"in a fading subtree",
       [](auto scroll) { return make<Opacity>(0.6, rowsOver(card(), std::move(scroll))); }},
      {"in a rounded clip",
       [](auto scroll) {
         return make<ClipRRect>(BorderRadius::circular(60), rowsOver(card(), std::move(scroll)));
       }},
      {"over a text input",
       [](auto scroll) {
         WidgetPtr input =
             make<Positioned>(StackPlacement{.left = 60, .top = 200, .width = 300, .height = 80},
                              make<TextField>(TextFieldOptions{}));
         return rowsOver(make<Stack>(WidgetList{card(), input}), std::move(scroll));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto scroll = std::make_shared<ScrollController>();
    mount(page(c.list(scroll)));
    repaintDue(surface_);
    // The steps add up to 6 notches and include one back up, so errors from several moves can pile
    // up before the comparison.
    for (int notches : {1, 1, 3, -1, 2}) {
      wheel({400, 300}, notches);
      repaintDue(surface_);
    }
    const QImage kept = keptPixels(surface_);
    // The empty box takes the scrolled views down, so the second picture can owe nothing to them.
    mount(make<SizedBox>(0, 0));
    // The new controller starts at the offset the wheel reached, so the list is laid out there at
    // once, without scrolling.
    mount(page(c.list(std::make_shared<ScrollController>(scroll->offset()))));
    const QImage fresh = keptPixels(surface_);
    ASSERT_EQ(kept.size(), fresh.size());
    EXPECT_TRUE(kept == fresh);
  }
}

// A section growing inside a scrolled page moves the views below it by one step and leaves those above in
// place: that is no scroll, and what the window keeps equals the page mounted afresh.
TEST_F(QtHostTest, ASectionGrowingAboveOthersMovesOnlyTheViewsBelowIt) {
  auto column = [](double grown) {
    WidgetList items{
        make<Text>("Koszty"), make<Text>("Zarejestrowane koszty"),
        make<Container>(ContainerOptions{.color = Color::fromRgb(220, 235, 255), .height = grown})};
    for (int i = 0; i < 4; ++i) items.push_back(make<Text>("Pozycja " + std::to_string(i)));
    return page(make<SingleChildScrollView>(
        make<Column>(std::move(items), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start})));
  };
  // Two directions: 300 grows the section from 10 to 300, and -1 is a mark for the opposite,
  // shrinking it from 300 to 10.
  for (double grown : {300.0, -1.0}) {
    SCOPED_TRACE(grown);
    mount(make<SizedBox>(0, 0));
    mount(column(grown < 0 ? 300 : 10));
    repaintDue(surface_);
    // No empty mount before this one: the views of the first column are to be kept and moved. The
    // mounts further down clear the surface first and so give the picture to compare with.
    mount(column(grown < 0 ? 10 : grown));
    const QImage kept = keptPixels(surface_);
    mount(make<SizedBox>(0, 0));
    mount(column(grown < 0 ? 10 : grown));
    const QImage fresh = keptPixels(surface_);
    ASSERT_EQ(kept.size(), fresh.size());
    EXPECT_TRUE(kept == fresh);
  }
}

TEST_F(QtHostTest, ADragOnRowsThatTakeThePointerScrollsTheList) {
  auto scroll = std::make_shared<ScrollController>();
  mount(page(make<ListView>(
      10000,
      [](BuildContext&, int i) {
        return make<Container>(ContainerOptions{.color = Color::fromRgb(240, 240, 250 - i % 2 * 10)},
                               make<Text>("Wiersz " + std::to_string(i)));
      },
      ListViewOptions{.itemExtent = 40, .controller = scroll})));
  QPoint at(400, 580);
  QWidget* row = under(at);
  // The rows are coloured boxes with views of their own, so the press lands on a row and not on
  // the surface; the test would prove nothing otherwise.
  ASSERT_NE(row, &surface_);
  QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, row->mapFrom(&surface_, at));
  // Twenty steps of 28 px are 560, from y 580 up to 20. The pressed row is the one at 560 to 599
  // and ends at 0 to 39, so it remains in sight throughout.
  for (int step = 0; step < 20; ++step) {
    at.ry() -= 28;
    QTest::mouseMove(row, row->mapFrom(&surface_, at));  // the pressed row keeps the mouse as it moves
    // A frame after each step moves the rows, so the next position has to be mapped to the row's
    // new place.
    settle();
  }
  QTest::mouseRelease(row, Qt::LeftButton, Qt::NoModifier, row->mapFrom(&surface_, at));
  settle();
  EXPECT_NEAR(scroll->offset(), 560, 1);
}

TEST_F(QtHostTextTest, ADialogBlocksInputToThePageBelow) {
  int presses = 0;
  BuildContext* pageContext = nullptr;
  mount(page(make<Builder>([&](BuildContext& context) {
    // The context is taken out of the builder so that the test can open a dialog from outside the
    // tree; it is used while the page is still mounted.
    pageContext = &context;
    return make<Column>(WidgetList{
        make<FilledButton>("Usuń",
                           ButtonOptions{.onPressed = [&] { ++presses; }, .semanticsIdentifier = "delete"}),
        make<SizedBox>(
            300, 80,
            make<TextField>(TextFieldOptions{.controller = controller_, .semanticsIdentifier = "city"}))});
  })));
  QWidget* button = named("delete");
  auto* edit = qobject_cast<QLineEdit*>(named("city"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(edit, nullptr);
  // The places are noted while the page is uncovered, so that the later clicks hit the same spots
  // whatever widget is on top then.
  const QPointF buttonAt = centreOf(button), editAt = centreOf(edit);
  click(editAt);
  ASSERT_EQ(surface_.focusWidget(), edit);

  // The barrier may not close the dialog, or the first click outside it would do so and the second
  // would reach the page.
  auto closed = showDialog<bool>(
      *pageContext, [](BuildContext&) { return make<AlertDialog>(AlertDialogOptions{.title = "Na pewno?"}); },
      DialogOptions{.barrierDismissible = false});
  settle();
  EXPECT_NE(surface_.focusWidget(), edit);  // the covered input gave up the keyboard

  click(buttonAt);
  EXPECT_EQ(presses, 0);
  click(editAt);
  EXPECT_NE(surface_.focusWidget(), edit);
  // The key goes wherever Qt has the keyboard now, if anywhere; the page's controller must stay
  // empty in either case.
  if (QWidget* focused = surface_.focusWidget()) type(focused, "x");
  settle();
  EXPECT_EQ(controller_->text(), "");
  // The dialog is still open: the clicks were swallowed and did not dismiss it.
  EXPECT_FALSE(closed.isReady());
}

class Target final : public CustomPainter {
 public:
  explicit Target(Color color) : color_(color) {}
  void paint(Canvas& canvas, Size size) const override {
    Paint fill;
    fill.color = color_;
    // Smoothing is off so that the colour ends sharply at the half and the pixel checks can be
    // exact.
    fill.antiAlias = false;
    canvas.drawRect(Rect::fromLTWH(0, 0, size.width / 2, size.height), fill);
  }
  // The cast relies on the old painter being a Target too, which holds as long as the same place
  // in the tree is given this kind of painter.
  bool shouldRepaint(const CustomPainter& old) const override {
    return static_cast<const Target&>(old).color_ != color_;
  }

 private:
  Color color_;
};

TEST_F(QtHostTest, APaintedAreaDrawsWithKitsCanvasAndItsPointersReachKitsGestures) {
  std::vector<Offset> taps;
  GestureDetector::Callbacks callbacks;
  callbacks.onTapDown = [&](Offset local) { taps.push_back(local); };
  // The area of 100 x 50 starts at (200, 100). The painter fills its left half, x 200 to 249,
  // which the probes at 249 and 251 enclose.
  mount(make<Padding>(
      EdgeInsets::only(200, 100, 0, 0),
      make<Align>(make<GestureDetector>(
                      callbacks,
                      make<CustomPaint>(std::make_shared<Target>(Color::fromRgb(0, 160, 0)), Size{100, 50})),
                  Alignment::topLeft())));
  QImage image = shot();
  EXPECT_EQ(image.pixelColor(210, 110), QColor(0, 160, 0));
  EXPECT_EQ(image.pixelColor(249, 149), QColor(0, 160, 0));
  EXPECT_NE(image.pixelColor(251, 110), QColor(0, 160, 0));

  click({230, 120});
  ASSERT_EQ(taps.size(), 1u);
  // The click at (230, 120) must arrive in the detector's own coordinates: 230 - 200 = 30 and 120
  // - 100 = 20.
  EXPECT_NEAR(taps[0].dx, 30, 0.5);
  EXPECT_NEAR(taps[0].dy, 20, 0.5);
}

TEST_F(QtHostTest, HoveringTheMouseShowsATooltipAboveThePage) {
  mount(page(make<Center>(make<Tooltip>("Usuń zlecenie", make<Icon>("delete", IconOptions{.size = 32})))));
  // The tooltip's label names the icon's semantics view; the bubble's text is a second view of it.
  ASSERT_EQ(textViews("Usuń zlecenie"), 1u);
  // The widget under the point is looked up for each move, since the tooltip's appearance can
  // change what lies there. No button is held, so this is hovering and not a drag.
  auto hover = [&](QPoint at) {
    QTest::mouseMove(under(at), under(at)->mapFrom(&surface_, at));
    settle();
  };
  hover({400, 300});
  EXPECT_EQ(textViews("Usuń zlecenie"), 2u);
  hover({50, 50});
  EXPECT_EQ(textViews("Usuń zlecenie"), 1u);
}

TEST_F(QtHostTest, TheMouseLeavingTheWindowHidesAHoveredTooltip) {
  mount(page(make<Center>(make<Tooltip>("Usuń zlecenie", make<Icon>("delete", IconOptions{.size = 32})))));
  QTest::mouseMove(under({400, 300}), under({400, 300})->mapFrom(&surface_, QPoint(400, 300)));
  settle();
  ASSERT_EQ(textViews("Usuń zlecenie"), 2u);

  // Sent to the surface without a mouse move, since a mouse that leaves the window gives no
  // further position to test against.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&surface_, &leave);
  settle();
  EXPECT_EQ(textViews("Usuń zlecenie"), 1u);
  root_.scheduler().scheduleFrame("test");  // a later frame hovers nothing where the mouse was
  settle();
  EXPECT_EQ(textViews("Usuń zlecenie"), 1u);
}

TEST_F(QtHostTest, RightAndMiddleButtonsReachKitWithTheirButtons) {
  struct Case {
    const char* name;
    Qt::MouseButton button;
    int buttons;
    int taps;
  };
  // The middle column is kit's value for the held button, the last the expected number of taps:
  // only the primary button makes one, while all three must reach the Listener.
  const Case cases[] = {
      {"left", Qt::LeftButton, kPrimaryButton, 1},
      {"right", Qt::RightButton, kSecondaryButton, 0},
      {"middle", Qt::MiddleButton, kMiddleButton, 0},
  };
  std::vector<std::string> log;
  int taps = 0;
  Listener::Callbacks listen;
  auto record = [&](const char* what) {
    // The returned function outlives the call to record(), so it copies `what` and refers to the
    // test's log.
    return [&log, what](const PointerEvent& e) { log.push_back(what + std::to_string(e.buttons)); };
  };
  listen.onPointerDown = record("down ");
  listen.onPointerMove = record("move ");
  listen.onPointerUp = record("up ");
  GestureDetector::Callbacks gestures;
  gestures.onTap = [&] { ++taps; };
  // The container fills the surface, so the target's coordinates equal the surface's and the
  // points below need no mapping.
  mount(make<Listener>(
      listen,
      make<GestureDetector>(gestures, make<Container>(ContainerOptions{.color = Color::fromRgb(0, 90, 0)}),
                            HitTestBehavior::opaque)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    taps = 0;
    QWidget* target = under({100, 100});
    QTest::mousePress(target, c.button, Qt::NoModifier, QPoint(100, 100));
    // QTest remembers the pressed button, so this arrives as a move with it held. The 4 px are few
    // enough that the left button still counts as a tap.
    QTest::mouseMove(target, QPoint(104, 100));
    QTest::mouseRelease(target, c.button, Qt::NoModifier, QPoint(104, 100));
    settle();
    const std::string held = std::to_string(c.buttons);
    // The number is what is held after the event, so a release that leaves no button down reports
    // 0.
    EXPECT_EQ(log, (std::vector<std::string>{"down " + held, "move " + held, "up 0"}));
    EXPECT_EQ(taps, c.taps);
  }

  // A second button pressed with the first changes what the pointer holds.
  log.clear();
  QWidget* target = under({100, 100});
  QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
  settle();
  // Kit sees one pointer: it goes down with the first button and up with the last. In between,
  // pressing the second gives 1 + 2 = 3 and releasing the first leaves 2, both reported as moves.
  EXPECT_EQ(log, (std::vector<std::string>{"down 1", "move 3", "move 2", "up 0"}));
}

TEST_F(QtHostTest, KeysOnTheSurfaceReachKitsFocusManager) {
  BuildContext* pageContext = nullptr;
  mount(page(make<Builder>([&](BuildContext& context) {
    pageContext = &context;
    return make<Text>("Strona");
  })));
  auto closed = showDialog<bool>(
      *pageContext, [](BuildContext&) { return make<AlertDialog>(AlertDialogOptions{.title = "Zamknąć?"}); });
  settle();
  ASSERT_EQ(textViews("Zamknąć?"), 1u);

  // The key is sent to the surface itself, not to an input, so it has to reach the open dialog
  // through kit's focus.
  QTest::keyClick(&surface_, Qt::Key_Escape);
  settle();
  // Closing must also complete the result that showDialog() returned, not just remove the views.
  EXPECT_TRUE(closed.isReady());
  EXPECT_EQ(textViews("Zamknąć?"), 0u);
}

TEST_F(QtHostTest, SurfaceKeysArriveAsLogicalKeysWithTheirRepeat) {
  auto node = std::make_shared<FocusNode>("canvas");
  std::vector<std::string> log;
  mount(page(make<Focus>(make<SizedBox>(100, 100),
                         Focus::Options{.node = node, .onKeyEvent = [&](const KeyEvent& e) {
                                          log.push_back(std::to_string(int(e.key)) +
                                                        (e.repeat ? " repeat" : ""));
                                          return true;
                                        }})));
  // The request follows the mount, since the node gets its place in the focus tree from the Focus
  // widget built there.
  node->requestFocus();
  settle();
  ASSERT_TRUE(node->hasFocus());
  struct Case {
    Qt::Key key;
    bool autoRepeat;
    std::string expected;
  };
  const Case cases[] = {
      {Qt::Key_PageDown, false, std::to_string(int(LogicalKey::pageDown))},
      {Qt::Key_PageUp, false, std::to_string(int(LogicalKey::pageUp))},
      {Qt::Key_Down, true, std::to_string(int(LogicalKey::arrowDown)) + " repeat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    log.clear();
    // The last argument marks the event as one produced by holding the key down; it must come out
    // as `repeat` in kit's event.
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), c.autoRepeat);
    QApplication::sendEvent(&surface_, &press);
    settle();
    // One entry exactly: a key handled twice, or a repeat reported as an extra press, would
    // lengthen the log.
    EXPECT_EQ(log, (std::vector<std::string>{c.expected}));
  }
}

TEST_F(QtHostTest, TheLayoutFollowsTheSurfacesSize) {
  mount(make<Container>(ContainerOptions{.color = Color::fromRgb(10, 20, 30)}));
  // The surface is resized from outside, and nothing tells kit about it here: the host has to
  // notice the change and pass the new size to the root.
  surface_.resize(640, 480);
  settle();
  EXPECT_EQ(root_.surfaceSize(), (Size{640, 480}));
  // The last pixel of the new size. The container has no size of its own and follows the root, so
  // its view must be exactly 640 x 480 and not the former 800 x 600.
  QWidget* fill = under({639, 479});
  ASSERT_NE(fill, &surface_);
  EXPECT_EQ(fill->geometry(), QRect(0, 0, 640, 480));
}

}  // namespace
}  // namespace kit::qt::host_test
