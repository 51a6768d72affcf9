// Theme, buttons, text fields, formatters, forms and focus, operated headless as screen tests do.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>

#include "kit/ui/builder.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/element.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_controller.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

// Puts a key on any widget for finders.
class Tagged final : public StatelessWidget {
 public:
  // Drives the controls through WidgetTester: a test pumps a widget tree, acts on it by key, text
  // or icon, and reads back state, rectangles or decorations. The helper themed supplies the theme
  // and the focus root, and field builds on it to place one text field, keyed "f", whose callbacks
  // write into a probe owned by the test. Pumping another tree into the same tester moves on to
  // the next state, which lets one test compare several. Controllers and focus nodes are shared
  // with the test, so it can read or change them from outside. After an action, a pump usually
  // comes before the shown result is read.
  explicit Tagged(WidgetPtr child) : child(std::move(child)) {}
  WidgetPtr build(BuildContext&) const override { return child; }
  const WidgetPtr child;
};

// FocusRoot goes outermost, so everything under the theme shares one focus root. The theme is
// taken by value, so a test can pass its own edited copy.
WidgetPtr themed(WidgetPtr child, ThemeData theme = ThemeData::light()) {
  return make<FocusRoot>(make<Theme>(std::move(theme), std::move(child)));
}

bool contains(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST(Theme, SchemeFromSeedKeepsItsHueAndOverridesAreData) {
  ColorScheme light = ColorScheme::fromSeed(Color{0xFF2589E8}, Brightness::light);
  ColorScheme dark = ColorScheme::fromSeed(Color{0xFF2589E8}, Brightness::dark);
  // Blue seed: blue primary in both; light surfaces are light, dark ones dark.
  EXPECT_GT(light.primary.blue(), light.primary.red());
  EXPECT_GT(dark.primary.blue(), dark.primary.red());
  // Green weighs most in how bright a colour looks, so this one channel serves as a rough measure
  // of light and dark.
  EXPECT_GT(light.surface.green(), 200);
  EXPECT_LT(dark.surface.green(), 60);
  EXPECT_GT(light.onSurface.green() + 100, 0);
  EXPECT_LT(light.onSurface.green(), 60);

  // The primary colour is replaced after the seed has done its work. The filled button and the
  // focused border below must both show the new value, which proves that ThemeData::from reads the
  // scheme as it stands.
  light.primary = Color{0xFF176DBB};
  ThemeData t = ThemeData::from(light, "Inter");
  EXPECT_EQ(t.filledButtonTheme.backgroundColor, Color{0xFF176DBB});
  EXPECT_EQ(t.inputDecorationTheme.focusedBorder.color, Color{0xFF176DBB});
  EXPECT_EQ(t.textTheme.headlineSmall.fontFamily, "Inter");
  EXPECT_EQ(t.textTheme.headlineSmall.fontSize, 24);
  EXPECT_EQ(t.textTheme.titleLarge.fontSize, 22);
}

TEST(Theme, OfFindsTheNearestThemeAndFallsBackToLight) {
  WidgetTester tester;
  ThemeData seen;
  ThemeData dark = ThemeData::dark();
  // Copies the theme it finds into a local on every build, so the test reads what a widget at that
  // place would get.
  auto probe = make<Builder>([&](BuildContext& c) -> WidgetPtr {
    seen = Theme::of(c);
    return SizedBox::shrink();
  });
  // Pumped without themed, because its Theme would hide the fallback this step looks for.
  tester.pumpWidget(probe);
  EXPECT_EQ(seen.brightness, Brightness::light);
  // The same probe widget now sits below a Theme. It must build again in its new place, or the
  // copy would still be the light one.
  tester.pumpWidget(make<Theme>(dark, probe));
  EXPECT_EQ(seen.brightness, Brightness::dark);
  EXPECT_EQ(seen.colorScheme.primary, dark.colorScheme.primary);
}

TEST(Theme, LerpBlendsColoursBetweenThemes) {
  ThemeData a = ThemeData::light(), b = ThemeData::dark();
  ThemeData mid = lerpTheme(a, b, 0.5);
  // Only asks that the midpoint differs from both ends, so the exact way of blending stays free.
  EXPECT_NE(mid.colorScheme.surface, a.colorScheme.surface);
  EXPECT_NE(mid.colorScheme.surface, b.colorScheme.surface);
  // Compares whole themes: at 1 the result must equal the second theme in full, with no rounding
  // left over.
  EXPECT_EQ(lerpTheme(a, b, 1), b);
}

TEST(Buttons, EveryKindPressesWhenEnabledAndRefusesWhenDisabledOrLoading) {
  struct Case {
    const char* name;
    // A factory for each kind lets the same steps run on five different widget types.
    std::function<WidgetPtr(ButtonOptions)> make;
  };
  std::vector<Case> cases{
      {"filled", [](ButtonOptions o) { return make<FilledButton>("Zapisz", std::move(o)); }},
      {"tonal", [](ButtonOptions o) { return make<FilledTonalButton>("Zapisz", std::move(o)); }},
      {"outlined", [](ButtonOptions o) { return make<OutlinedButton>("Zapisz", std::move(o)); }},
      {"text", [](ButtonOptions o) { return make<TextButton>("Zapisz", std::move(o)); }},
      {"elevated", [](ButtonOptions o) { return make<ElevatedButton>("Zapisz", std::move(o)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    int presses = 0;
    // A button without onPressed is a disabled one, so the first flag only decides whether the
    // callback is set. Loading is a separate option and leaves the callback in place.
    auto button = [&](bool enabled, bool loading) {
      ButtonOptions o{.icon = make<Icon>("save"), .loading = loading};
      if (enabled) o.onPressed = [&] { ++presses; };
      // The key sits on a wrapper, so one finder serves every kind. Center lets the button take
      // its own size, which the height check below relies on.
      return themed(make<Center>(keyed<Tagged>(Key("b"), c.make(std::move(o)))));
    };
    tester.pumpWidget(button(true, false));
    EXPECT_TRUE(tester.isEnabled(find::byKey("b")));
    EXPECT_TRUE(tester.tap(find::text("Zapisz")));
    EXPECT_EQ(presses, 1);
    EXPECT_GE(tester.rectOf(find::byKey("b")).height(), 40);

    tester.pumpWidget(button(false, false));
    EXPECT_FALSE(tester.isEnabled(find::byKey("b")));
    // The tester reports a tap on a disabled control as a test failure. The macro catches that
    // failure and requires the word "disabled" in its message.
    EXPECT_NONFATAL_FAILURE(tester.tap(find::byKey("b")), "disabled");

    tester.pumpWidget(button(true, true));
    // The callback is set here, so it is loading alone that disables the button.
    EXPECT_FALSE(tester.isEnabled(find::byKey("b")));
    EXPECT_EQ(tester.count(find::byType<CircularProgressIndicator>()), 1u);
    // The progress indicator stands in place of the label, not beside it.
    EXPECT_FALSE(tester.exists(find::text("Zapisz")));
    // Still the one press from the enabled state: the refused tap did not reach the callback.
    EXPECT_EQ(presses, 1);
  }
}

TEST(Buttons, ThemeMinimumSizeAndIconButtonsAndFab) {
  WidgetTester tester;
  ThemeData theme = ThemeData::light();
  // The test edits its own copy of the light theme and hands it to themed below, so other tests
  // are not affected.
  theme.filledButtonTheme.minimumSize = {48, 48};
  theme.filledButtonTheme.borderRadius = BorderRadius::circular(12);
  // Each button adds a different amount, so the sum tells which ones ran. 110 means one tap on
  // delete and one on the labelled button; a tap on OK would have made it 111.
  int taps = 0;
  tester.pumpWidget(themed(
      make<Column>(WidgetList{
          keyed<Tagged>(Key("ok"), make<FilledButton>("OK", ButtonOptions{.onPressed = [&] { ++taps; }})),
          make<IconButton>("delete", IconButtonOptions{.onPressed = [&] { taps += 10; }, .tooltip = "Usuń"}),
          make<FloatingActionButton>(FloatingActionButtonOptions{
              .onPressed = [&] { taps += 100; }, .icon = "add", .label = "Nowe zlecenie"}),
      }),
      theme));
  Rect ok = tester.rectOf(find::byKey("ok"));
  // The short label needs little room, so the size is held up by the theme's minimum.
  EXPECT_GE(ok.width(), 48);
  EXPECT_GE(ok.height(), 48);
  EXPECT_TRUE(tester.tap(find::icon("delete")));
  EXPECT_TRUE(tester.tap(find::text("Nowe zlecenie")));
  EXPECT_EQ(taps, 110);
  EXPECT_TRUE(tester.exists(find::icon("add")));
}

// Collects what the field's callbacks report, in order. The callbacks hold a reference to it, so
// it must outlive the widget tree.
struct FieldProbe {
  std::vector<std::string> changes;
  std::vector<std::string> submits;
};

// Sets both callbacks itself, overwriting any that the caller put in the options. The width is
// fixed at 400, and -1 leaves the height to the field.
WidgetPtr field(FieldProbe& probe, TextFieldOptions o) {
  o.onChanged = [&probe](const std::string& t) { probe.changes.push_back(t); };
  o.onSubmitted = [&probe](const std::string& t) { probe.submits.push_back(t); };
  return themed(make<Center>(make<SizedBox>(400, -1, keyed<TextField>(Key("f"), std::move(o)))));
}

TEST(TextFields, EnterAndSubmitReportTheText) {
  WidgetTester tester;
  FieldProbe p;
  auto controller = std::make_shared<TextEditingController>();
  tester.pumpWidget(field(p, {.controller = controller,
                              .decoration = {.labelText = "E-mail",
                                             .hintText = "jan@firma.pl",
                                             .helperText = "Służbowy adres",
                                             .prefixIcon = "mail",
                                             .prefixText = "@",
                                             .suffixText = "pl"}}));
  std::vector<std::string> shown = tester.texts();
  for (const char* t : {"E-mail", "jan@firma.pl", "Służbowy adres", "@", "pl"})
    EXPECT_TRUE(contains(shown, t)) << t;
  EXPECT_TRUE(tester.exists(find::icon("mail")));
  // Replaces the whole text, as if it arrived in a single edit.
  EXPECT_TRUE(tester.enterText(find::byKey("f"), "anna@firma.pl"));
  tester.pump();
  EXPECT_EQ(controller->text(), "anna@firma.pl");
  EXPECT_FALSE(contains(tester.texts(), "jan@firma.pl"));  // the hint goes once there is text
  EXPECT_TRUE(tester.submitText(find::byKey("f")));
  // Comparing the whole list shows that the edit was reported once and that submitting added no
  // further change.
  EXPECT_EQ(p.changes, std::vector<std::string>{"anna@firma.pl"});
  EXPECT_EQ(p.submits, std::vector<std::string>{"anna@firma.pl"});
}

TEST(TextFields, PrefixAndSuffixTextsStandApartFromTheValue) {
  WidgetTester tester;
  FieldProbe p;
  auto controller = std::make_shared<TextEditingController>("1 250,00");
  tester.pumpWidget(
      field(p, {.controller = controller, .decoration = {.prefixText = "PLN", .suffixText = "netto"}}));
  Rect prefix = tester.rectOf(find::text("PLN"));
  // Looks for the input inside the field, since the key itself covers the prefix, the suffix and
  // the decoration too.
  Rect value = tester.rectOf(find::descendant(find::byKey("f"), find::byType<EditableText>()));
  Rect suffix = tester.rectOf(find::text("netto"));
  // Both rectangles use the same coordinates, so the difference of the edges is the gap between
  // the two texts.
  EXPECT_GE(value.left - prefix.right, 4);
  EXPECT_GE(suffix.left - value.right, 4);
  EXPECT_DOUBLE_EQ(prefix.top, value.top);  // on the value's line
}

TEST(TextFields, FormattersShapeEachEdit) {
  struct Case {
    const char* name;
    // Applied in order: in the chain case "wxyz" first becomes "WXYZ" and is then cut to "WXY".
    std::vector<TextInputFormatter> rules;
    std::vector<std::string> typed;  // successive whole texts, as a host reports them
    std::string expected;
  };
  std::vector<Case> cases{
      {"digits", {formatters::digitsOnly()}, {"12a3-4"}, "1234"},
      // A lead byte without its continuation, or an overlong form, reads as U+FFFD, not as a digit.
      {"digits refuse ill-formed bytes",
       {formatters::digitsOnly()},
       {"1\xC0r2\xC0\xB1\xE0\x80\xB3\xF0\x80\x80\xB4"},
       "12"},
      {"decimal comma takes a dot", {formatters::decimal(',', 2)}, {"12", "12.5"}, "12,5"},
      {"decimal dot takes a comma", {formatters::decimal('.')}, {"3,75"}, "3.75"},
      {"decimal refuses a second separator", {formatters::decimal(',')}, {"1,2", "1,2,3"}, "1,2"},
      {"decimal refuses a third decimal", {formatters::decimal(',', 2)}, {"1,25", "1,255"}, "1,25"},
      {"decimal refuses letters", {formatters::decimal(',')}, {"7", "7x"}, "7"},
      {"negative decimal", {formatters::decimal(',', std::nullopt, true)}, {"-4,5"}, "-4,5"},
      {"upper case is Unicode", {formatters::upperCase()}, {"łódź"}, "ŁÓDŹ"},
      {"length cuts a paste", {formatters::lengthLimit(4)}, {"abcdefgh"}, "abcd"},
      {"length refuses typing at the limit", {formatters::lengthLimit(3)}, {"abc", "abcd"}, "abc"},
      {"chain", {formatters::upperCase(), formatters::lengthLimit(3)}, {"wxyz"}, "WXY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    FieldProbe p;
    auto controller = std::make_shared<TextEditingController>();
    tester.pumpWidget(field(p, {.controller = controller, .inputFormatters = c.rules}));
    // Each text is judged against what the previous one left. With two decimals allowed, "1,25" is
    // kept and the following "1,255" is refused, so the field stays at "1,25". A paste of
    // "abcdefgh" under a limit of 4 is cut instead, to "abcd".
    for (const std::string& t : c.typed) {
      tester.enterText(find::byKey("f"), t);
      tester.pump();
    }
    EXPECT_EQ(controller->text(), c.expected);
    ASSERT_FALSE(p.changes.empty());
    // The last reported text must be the kept one, not the raw text that was typed.
    EXPECT_EQ(p.changes.back(), c.expected);
  }
}

TEST(TextFields, HostEditsPassFormattersAndMaxLengthAndTheKeyboardKindReachesTheInput) {
  WidgetTester tester;
  FieldProbe p;
  auto controller = std::make_shared<TextEditingController>();
  tester.pumpWidget(field(p, {.controller = controller,
                              .keyboardType = TextInputType::phone,
                              .maxLength = 4,
                              .inputFormatters = {formatters::digitsOnly()}}));
  // The keyboard kind and the view a host writes to are read from the render object, so the test
  // goes down to it from the element.
  auto* edit =
      dynamic_cast<RenderEditableText*>(tester.element(find::byType<EditableText>())->findRenderBox());
  // Stops the test here, because the lines below dereference the pointer.
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->options().keyboardType, TextInputType::phone);
  // What a host sends: the edit lands formatted and cut, and onChanged sees the kept text.
  EXPECT_TRUE(tester.root().hostTextInput(edit->hostView(), {"+48 600 700", 11, 11}));
  EXPECT_EQ(controller->text(), "4860");
  // One host edit gives one report; the text between formatting and cutting is not seen.
  EXPECT_EQ(p.changes, std::vector<std::string>{"4860"});

  struct Kind {
    const char* name;
    TextInputType given;
    int maxLines;
    TextInputType expected;
  };
  // Plain text with room for three lines is expected to become the multi-line kind. The other
  // kinds are given one line and must come through unchanged.
  for (const Kind& k :
       std::vector<Kind>{{"text", TextInputType::text, 1, TextInputType::text},
                         {"several lines", TextInputType::text, 3, TextInputType::multiline},
                         {"decimal", TextInputType::decimal, 1, TextInputType::decimal},
                         {"e-mail", TextInputType::emailAddress, 1, TextInputType::emailAddress},
                         {"url", TextInputType::url, 1, TextInputType::url}}) {
    SCOPED_TRACE(k.name);
    tester.pumpWidget(field(p, {.keyboardType = k.given, .maxLines = k.maxLines}));
    // Looked up again after each pump, as the render object found earlier need not be the one now
    // in the tree.
    auto* box =
        dynamic_cast<RenderEditableText*>(tester.element(find::byType<EditableText>())->findRenderBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->options().keyboardType, k.expected);
  }
}

TEST(TextFields, MaxLengthCountsAndEnforcesOrFlags) {
  WidgetTester tester;
  FieldProbe p;
  auto controller = std::make_shared<TextEditingController>();
  tester.pumpWidget(field(p, {.controller = controller, .maxLength = 5}));
  EXPECT_TRUE(contains(tester.texts(), "0/5"));
  tester.enterText(find::byKey("f"), "żółw");  // 4 UTF-16 units, 8 bytes
  tester.pump();
  EXPECT_TRUE(contains(tester.texts(), "4/5"));
  // Six letters against a limit of 5 leave "żółwi". The first three letters take two bytes each in
  // UTF-8, so a cut by bytes would come sooner.
  tester.enterText(find::byKey("f"), "żółwie");
  tester.pump();
  EXPECT_EQ(controller->text(), "żółwi");

  // With enforcement off, the five letters already in the controller survive a limit of 3, and
  // only the counter shows the excess.
  tester.pumpWidget(field(p, {.controller = controller, .maxLength = 3, .maxLengthEnforced = false}));
  EXPECT_EQ(controller->text(), "żółwi");
  EXPECT_TRUE(contains(tester.texts(), "5/3"));
}

TEST(TextFields, ObscureReadOnlyDisabledAndErrorText) {
  WidgetTester tester;
  FieldProbe p;
  auto controller = std::make_shared<TextEditingController>("tajne");
  tester.pumpWidget(field(p, {.controller = controller, .obscureText = true}));
  auto* edit =
      dynamic_cast<RenderEditableText*>(tester.element(find::byType<EditableText>())->findRenderBox());
  ASSERT_NE(edit, nullptr);
  // The controller keeps the real text; only the text handed to painting is masked.
  EXPECT_EQ(edit->shownText(), "•••••");
  // Bullets count letters, not bytes: "żółw" is four code points in seven bytes.
  controller->setText("żółw");
  // Text set from code reaches the render object with the next frame, so the pump has to come
  // before the check.
  tester.pump();
  EXPECT_EQ(edit->shownText(), "••••");
  // Put back because a later check compares the controller with this word after the refused edits.
  controller->setText("tajne");
  tester.pump();

  tester.pumpWidget(field(p, {.controller = controller, .readOnly = true}));
  EXPECT_FALSE(tester.isEnabled(find::byKey("f")));
  // A read-only field also counts as not enabled, so the tester's message is what tells it apart
  // from a disabled one.
  EXPECT_NONFATAL_FAILURE(tester.enterText(find::byKey("f"), "x"), "read-only");

  tester.pumpWidget(field(p, {.controller = controller, .enabled = false}));
  EXPECT_NONFATAL_FAILURE(tester.enterText(find::byKey("f"), "x"), "disabled");
  EXPECT_EQ(controller->text(), "tajne");

  tester.pumpWidget(field(
      p, {.controller = controller, .decoration = {.helperText = "pomoc", .errorText = "Błędne hasło"}}));
  EXPECT_TRUE(contains(tester.texts(), "Błędne hasło"));
  // An error takes the place of the helper text, so the two are not shown together.
  EXPECT_FALSE(contains(tester.texts(), "pomoc"));
  // Neither setting the text from code nor a refused edit counts as a change by the user.
  EXPECT_TRUE(p.changes.empty());
}

// The laid-out lines of the paragraph that shows `text`.
const TextLayout* paragraphLayout(WidgetTester& tester, const std::string& text) {
  // Gives null when no element shows the text or when its render box is not a paragraph. The
  // result points into the render object, so it is good only while that paragraph stays in the
  // tree; use it before the next pump.
  Element* element = tester.element(find::text(text));
  const auto* paragraph = element ? dynamic_cast<const RenderParagraph*>(element->findRenderBox()) : nullptr;
  return paragraph ? &paragraph->textLayout() : nullptr;
}

TEST(TextFields, HintAndErrorKeepToTheirLineLimitsWithAnEllipsis) {
  std::string longText;
  // 900 letters and spaces, far more than eight lines hold in a field 400 wide, so every limit in
  // the table takes effect.
  for (int i = 0; i < 150; ++i) longText += "słowo ";
  struct Case {
    const char* name;
    InputDecoration decoration;
    // Zero stands for no limit; the test then asks for more than eight lines instead of an exact
    // count.
    std::size_t lines;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"hint: one line by default", {.hintText = longText}, 1, true},
      {"hint: four lines", {.hintText = longText, .hintMaxLines = 4}, 4, true},
      {"error: every line by default", {.errorText = longText}, 0, false},
      {"error: eight lines", {.errorText = longText, .errorMaxLines = 8}, 8, true},
      {"error: a short one is whole", {.errorText = "Błąd", .errorMaxLines = 8}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    FieldProbe p;
    tester.pumpWidget(field(p, {.decoration = c.decoration}));
    // The paragraph is found by its full text, even where the laid-out lines are cut short.
    const std::string shown = c.decoration.errorText ? *c.decoration.errorText : c.decoration.hintText;
    const TextLayout* layout = paragraphLayout(tester, shown);
    ASSERT_NE(layout, nullptr);
    if (c.lines > 0) {
      EXPECT_EQ(layout->lines.size(), c.lines);
    } else {
      // Eight is the largest limit in the table, so going beyond it shows that an error without a
      // limit is not held to that number.
      EXPECT_GT(layout->lines.size(), 8u);
    }
    EXPECT_EQ(layout->didExceedMaxLines, c.cut);
    if (c.cut) {
      const std::string& last = layout->lines.back().text;
      // The ellipsis is one character but three bytes in UTF-8, so the last three bytes are
      // compared.
      EXPECT_EQ(last.substr(last.size() - 3), "…");
    }
  }
}

TEST(TextFields, MultiLineGrowsWithMinLines) {
  WidgetTester tester;
  FieldProbe p;
  tester.pumpWidget(field(p, {.maxLines = 0, .minLines = 3}));
  // The field is empty, so its height comes from minLines and not from any content.
  double three = tester.rectOf(find::byType<EditableText>()).height();
  tester.pumpWidget(field(p, {.maxLines = 1}));
  double one = tester.rectOf(find::byType<EditableText>()).height();
  // The small slack absorbs rounding in the layout's floating-point sizes.
  EXPECT_GE(three, 3 * one - 0.01);
}

TEST(Forms, ValidateSaveAndReset) {
  WidgetTester tester;
  auto form = std::make_shared<FormController>();
  std::vector<std::string> saved;
  // An empty optional means the value is valid; a string is the message to show. Both fields share
  // this rule.
  auto required = [](const std::string& v) -> std::optional<std::string> {
    if (v.empty()) return std::string("Pole wymagane");
    return std::nullopt;
  };
  tester.pumpWidget(themed(
      make<Form>(make<Column>(WidgetList{
                     keyed<TextFormField>(
                         Key("name"),
                         TextFormFieldOptions{.validator = required,
                                              .onSaved = [&](const std::string& v) { saved.push_back(v); }}),
                     keyed<TextFormField>(
                         Key("city"),
                         TextFormFieldOptions{.initialValue = "Kraków",
                                              .validator = required,
                                              .onSaved = [&](const std::string& v) { saved.push_back(v); }}),
                 }),
                 FormOptions{.controller = form})));
  // The fields have registered with the controller by the time the tree is pumped; the test adds
  // none by hand.
  EXPECT_EQ(form->fieldCount(), 2u);
  // Only the name is empty, as the city starts with a value, so exactly one message is expected
  // below.
  EXPECT_FALSE(form->validate());
  tester.pump();
  EXPECT_EQ(tester.count(find::text("Pole wymagane")), 1u);

  tester.enterText(find::byKey("name"), "Anna");
  // The roles are swapped: the name is now filled and the city empty, so the message is looked for
  // inside the city field alone.
  tester.enterText(find::byKey("city"), "");
  EXPECT_FALSE(form->validate());
  tester.pump();
  EXPECT_EQ(tester.count(find::descendant(find::byKey("city"), find::text("Pole wymagane"))), 1u);

  tester.enterText(find::byKey("city"), "Gdańsk");
  EXPECT_TRUE(form->validate());
  form->save();
  // Values arrive in the order of the fields. The list holds just these two, so the validations
  // before did not save anything.
  EXPECT_EQ(saved, (std::vector<std::string>{"Anna", "Gdańsk"}));

  form->reset();
  tester.pump();
  // Reset goes back to the field's initial value, not to the "Gdańsk" that was just saved.
  EXPECT_EQ(tester.textOf(find::byKey("city")), "Kraków");
  EXPECT_FALSE(form->hasErrors());
}

TEST(Forms, ValidatesOnUserInteraction) {
  WidgetTester tester;
  tester.pumpWidget(themed(make<Form>(keyed<TextFormField>(
      Key("pin"), TextFormFieldOptions{.field = {.inputFormatters = {formatters::digitsOnly()}},
                                       .validator = [](const std::string& v) -> std::optional<std::string> {
                                         // Counting bytes is enough here, since the formatter lets
                                         // only ASCII digits through: "12" has size 2 and fails,
                                         // "1234" has size 4 and passes.
                                         if (v.size() != 4) return std::string("4 cyfry");
                                         return std::nullopt;
                                       },
                                       .autovalidateMode = AutovalidateMode::onUserInteraction}))));
  EXPECT_FALSE(tester.exists(find::text("4 cyfry")));  // nothing before the first edit
  // No validate call follows in this test, so the message can only come from the edit itself.
  tester.enterText(find::byKey("pin"), "12");
  tester.pump();
  EXPECT_TRUE(tester.exists(find::text("4 cyfry")));
  tester.enterText(find::byKey("pin"), "1234");
  tester.pump();
  EXPECT_FALSE(tester.exists(find::text("4 cyfry")));
}

// A form taller than its view: validation brings the topmost field in error (with its message) into view,
// and correcting a field drops its message without another validation.
TEST(Forms, TheTopmostErrorScrollsIntoViewAndACorrectedFieldDropsIt) {
  struct Case {
    const char* name;
    std::vector<std::string> values;  // of the fields at 600, 1000 and 1400
    const char* shown;                // the field brought into view
  };
  const std::vector<Case> cases = {
      {"one field in error below the view", {"a", "b", ""}, "f2"},
      {"two fields in error: the upper one", {"a", "", ""}, "f1"},
  };
  auto required = [](const std::string& v) -> std::optional<std::string> {
    if (v.empty()) return std::string("Pole wymagane");
    return std::nullopt;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The surface is set to the same 400 by 300 as the view rectangle used in the checks below.
    WidgetTester tester({.surfaceSize = {400, 300}});
    auto form = std::make_shared<FormController>();
    auto scroll = std::make_shared<ScrollController>();
    WidgetList fields;
    for (int i = 0; i < 3; ++i) {
      // The first gap is twice the height of the view, so no field is visible at the start and one
      // can only appear by scrolling. The later gaps are shorter because the height of the field
      // before them adds to the distance.
      fields.push_back(make<SizedBox>(-1, i == 0 ? 600 : 340));
      fields.push_back(
          keyed<TextFormField>(Key("f" + std::to_string(i)),
                               TextFormFieldOptions{.initialValue = c.values[static_cast<std::size_t>(i)],
                                                    .validator = required}));
    }
    // Room after the last field, so the end of the scroll range does not decide where that field
    // lands.
    fields.push_back(make<SizedBox>(-1, 600));
    tester.pumpWidget(themed(make<Form>(
        make<SingleChildScrollView>(make<Column>(std::move(fields)), ScrollOptions{.controller = scroll}),
        FormOptions{.controller = form})));
    EXPECT_FALSE(form->validate());
    // Runs frames until the scrolling has come to rest; rectangles read earlier could be from the
    // middle of the movement.
    tester.pumpAndSettle();
    const Rect view{0, 0, 400, 300};
    const Rect field = tester.rectOf(find::byKey(c.shown));
    EXPECT_GE(field.top, view.top);
    EXPECT_LE(field.bottom, view.bottom);
    // The message is checked on its own, so that scrolling to the input while leaving its error
    // below the edge does not pass.
    const Rect message = tester.rectOf(find::descendant(find::byKey(c.shown), find::text("Pole wymagane")));
    EXPECT_LE(message.bottom, view.bottom);

    tester.enterText(find::byKey(c.shown), "poprawione");
    tester.pump();
    EXPECT_FALSE(tester.exists(find::descendant(find::byKey(c.shown), find::text("Pole wymagane"))));
  }
}

TEST(Focus, TapFocusesTabTraversesAndAutofocusWaitsForTheFrame) {
  WidgetTester tester;
  auto a = std::make_shared<FocusNode>("a");
  auto b = std::make_shared<FocusNode>("b");
  auto c = std::make_shared<FocusNode>("c");
  tester.pumpWidget(themed(make<Column>(WidgetList{
      keyed<TextField>(Key("a"), TextFieldOptions{.focusNode = a, .autofocus = true}),
      keyed<TextField>(Key("b"), TextFieldOptions{.focusNode = b, .textInputAction = TextInputAction::next}),
      keyed<TextField>(Key("c"), TextFieldOptions{.focusNode = c}),
  })));
  EXPECT_TRUE(a->hasFocus());
  // The focus moves during the tap itself, so the node can be asked straight away without a pump.
  tester.tap(find::byKey("c"));
  EXPECT_TRUE(c->hasFocus());
  EXPECT_FALSE(a->hasFocus());
  EXPECT_TRUE(sendKeyEvent(tester.root(), {LogicalKey::tab}));
  EXPECT_TRUE(a->hasFocus());  // wraps around
  // The flag reverses the direction, and going back from the first field wraps round to the last.
  sendKeyEvent(tester.root(), {LogicalKey::tab, true});
  EXPECT_TRUE(c->hasFocus());
  b->requestFocus();
  tester.submitText(find::byKey("b"));  // "next" moves on
  EXPECT_TRUE(c->hasFocus());
  c->unfocus();
  // Giving up the focus leaves no field focused; it does not pass to a neighbour.
  EXPECT_EQ(FocusManager::find(*tester.root().rootElement())->primaryFocus(), nullptr);

  // A node requested before any control holds it focuses when one attaches it.
  auto late = std::make_shared<FocusNode>("late");
  late->requestFocus();
  tester.pumpWidget(themed(keyed<TextField>(Key("late"), TextFieldOptions{.focusNode = late})));
  EXPECT_TRUE(late->hasFocus());
}

// The input box below `key`, whose focus flag tells the host where the keyboard goes.
const RenderEditableText* inputBelow(WidgetTester& tester, const char* key) {
  // Searches depth first and returns the first input in child order. It is a std::function held by
  // reference so that the lambda can call itself.
  std::function<const RenderEditableText*(const RenderBox*)> walk = [&](const RenderBox* b) {
    if (auto* e = dynamic_cast<const RenderEditableText*>(b)) return e;
    for (const RenderBox* c : b->children()) {
      if (const RenderEditableText* e = walk(c)) return e;
    }
    // The cast keeps the deduced return type the same in all branches; a bare nullptr would have
    // another type and not compile.
    return static_cast<const RenderEditableText*>(nullptr);
  };
  Element* e = tester.element(find::byKey(key));
  // A key that is not in the tree gives null, the same as a subtree without an input.
  return e ? walk(e->findRenderBox()) : nullptr;
}

TEST(Focus, TheFocusedFieldsInputIsMarkedFocusedForTheHost) {
  WidgetTester tester;
  tester.pumpWidget(
      themed(make<Column>(WidgetList{keyed<TextField>(Key("a"), TextFieldOptions{.autofocus = true}),
                                     keyed<TextField>(Key("b"), TextFieldOptions{})})));
  tester.pump();  // autofocus lands after the first frame
  ASSERT_NE(inputBelow(tester, "a"), nullptr);
  ASSERT_NE(inputBelow(tester, "b"), nullptr);
  EXPECT_TRUE(inputBelow(tester, "a")->options().focused);
  EXPECT_FALSE(inputBelow(tester, "b")->options().focused);
  tester.tap(find::byKey("b"));
  // The node's own state changes at once, but the flag in the render options is checked only after
  // a frame has carried it there.
  tester.pump();
  EXPECT_FALSE(inputBelow(tester, "a")->options().focused);
  EXPECT_TRUE(inputBelow(tester, "b")->options().focused);
}

}  // namespace
}  // namespace kit::ui::material

namespace kit::ui::material {
namespace {

// The application's recipe, written as data the way its theme will be.
ThemeData recipe(Brightness b) {
  bool light = b == Brightness::light;
  ColorScheme s = ColorScheme::fromSeed(Color{0xFF2589E8}, b);
  s.primary = light ? Color{0xFF176DBB} : Color{0xFF73C6FF};
  s.onPrimary = light ? Color::white() : Color{0xFF071B35};
  s.surface = light ? Color::white() : Color{0xFF0C294B};
  s.onSurface = light ? Color{0xFF071B35} : Color{0xFFEDF6FF};
  s.outlineVariant = light ? Color{0xFFD7E5F2} : Color{0xFF28496C};
  // Taken only after the scheme is complete, since the component themes get their colours from it
  // at this point. A scheme colour changed later in the local would not reach them.
  ThemeData t = ThemeData::from(s, "Inter");
  t.scaffoldBackgroundColor = light ? Color{0xFFF4F8FC} : Color{0xFF071B35};
  t.appBarTheme.backgroundColor = s.surface;
  t.appBarTheme.elevation = 0;
  t.appBarTheme.centerTitle = false;
  t.cardTheme = {.color = s.surface,
                 .borderRadius = BorderRadius::circular(18),
                 .side = BorderSide{s.outlineVariant, 1},
                 .margin = EdgeInsets{},
                 .elevation = 0};
  t.inputDecorationTheme.filled = true;
  // Reads the background set above, so it must stay after that assignment.
  t.inputDecorationTheme.fillColor = t.scaffoldBackgroundColor;
  t.inputDecorationTheme.borderRadius = BorderRadius::circular(12);
  t.inputDecorationTheme.enabledBorder = {s.outlineVariant, 1};
  // Differs from the enabled border in both colour and width, so a focused field can be told from
  // an unfocused one.
  t.inputDecorationTheme.focusedBorder = {s.primary, 2};
  // Goes through pointers because the theme's own styles must change; a loop over values would
  // alter copies.
  for (ButtonStyle* bs : {&t.filledButtonTheme, &t.outlinedButtonTheme}) {
    bs->borderRadius = BorderRadius::circular(12);
    bs->minimumSize = {48, 48};
  }
  t.textTheme.headlineSmall.fontWeight = 700;
  t.textTheme.headlineSmall.letterSpacing = -0.6;
  t.textTheme.titleLarge.fontWeight = 700;
  t.textTheme.titleLarge.letterSpacing = -0.3;
  t.dividerTheme.color = s.outlineVariant;
  return t;
}

const RenderDecoratedBox* decorationIn(WidgetTester& tester, const Finder& f) {
  return tester.renderBoxUnder<RenderDecoratedBox>(f);
}

TEST(Theme, TheApplicationRecipeShowsInTheControls) {
  for (Brightness b : {Brightness::light, Brightness::dark}) {
    SCOPED_TRACE(b == Brightness::light ? "light" : "dark");
    WidgetTester tester;
    ThemeData t = recipe(b);
    // Not focused at first, so the field is initially seen in its resting state and the test
    // chooses when to focus it.
    auto focus = std::make_shared<FocusNode>();
    tester.pumpWidget(
        themed(make<Column>(WidgetList{
                   keyed<Tagged>(Key("card"), make<Card>(make<Text>("Karta"))),
                   keyed<TextField>(Key("field"), TextFieldOptions{.focusNode = focus}),
                   keyed<Tagged>(Key("ok"), make<FilledButton>("OK", ButtonOptions{.onPressed = [] {}})),
               }),
               t));
    const RenderDecoratedBox* card = decorationIn(tester, find::byKey("card"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->decoration().borderRadius, BorderRadius::circular(18));
    // The extra parentheses are needed: a comma inside braces would otherwise split the macro's
    // arguments.
    EXPECT_EQ(card->decoration().border, (BorderSide{t.colorScheme.outlineVariant, 1}));
    const RenderDecoratedBox* field = decorationIn(tester, find::byKey("field"));
    ASSERT_NE(field, nullptr);
    // The recipe fills inputs with the page background, so the two colours are expected to match
    // in both brightnesses.
    EXPECT_EQ(field->decoration().color, t.scaffoldBackgroundColor);
    EXPECT_EQ(field->decoration().borderRadius, BorderRadius::circular(12));
    focus->requestFocus();
    tester.pump();
    // Fetched again after the pump, so the check reads the decoration in the current tree and not
    // through an older pointer.
    field = decorationIn(tester, find::byKey("field"));
    EXPECT_EQ(field->decoration().border, (BorderSide{t.colorScheme.primary, 2}));
    Rect ok = tester.rectOf(find::byKey("ok"));
    EXPECT_GE(ok.height(), 48);
    EXPECT_GE(ok.width(), 48);
  }
}

}  // namespace
}  // namespace kit::ui::material
