// The bend planner's editor.
#include "src/tools/sheet_bend/view/bend_editor.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/tools/platform/sdk/view/screen_names.h"
#include "src/tools/sheet_bend/bend_text.h"
#include "src/tools/sheet_bend/view/bend_previews.h"

namespace talvaris::sheet_bend {

namespace {

using namespace screen_names;

// The part-length field spans two of these plus the 12 px wrap spacing, 2 * 260 + 12 = 532, so its
// right edge lines up with a pair of ordinary fields in the row below.
constexpr double kFieldWidth = 260;
// Indexed by the leg number, which runs from 0 to the bend count. Three letters therefore cover
// two bends at most; a profile with more would need longer arrays here and in the state's
// controllers.
const char* const kEditorLegLetters[] = {"A", "B", "C"};

}  // namespace

// Range checks are not done here: "-3" comes back as -3 and is left for BendPlan::solve to judge.
// std::from_chars ignores the process locale, so after the comma swap the decimal point reads the
// same on every machine.
double parseBendField(const std::string& text) {
  std::string number(kit::text::trim(text));
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  double value = std::numeric_limits<double>::quiet_NaN();
  if (number.empty()) return value;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The end check refuses trailing text that from_chars would simply leave unread. "12,5,1" has
  // become "12.5.1", of which it reads 12.5 and stops at the second point without an error.
  if (error != std::errc() || end != number.data() + number.size())
    return std::numeric_limits<double>::quiet_NaN();
  return value;
}

// Reduces the code with bendLanguage first, so "pl_PL" gives "pl". "fr" gives "en" here even
// though the screen itself still writes French figures with a comma.
std::string bendRunLocale(const std::string& languageCode) {
  const std::string language(bendLanguage(languageCode));
  return language == "pl" || language == "de" ? language : "en";
}

std::unique_ptr<kit::ui::StateBase> BendEditor::createState() const {
  return std::make_unique<BendEditorState>();
}

// Fills the controllers for three legs and two bends although the starting L shows two legs and
// one bend, so switching to U or Z finds usable values. The allowances start empty, so the
// measured-allowance basis shows a problem until they are typed.
void BendEditorState::initState() {
  const auto make = [](const char* text) { return std::make_shared<kit::ui::TextEditingController>(text); };
  width_ = make("120");
  thickness_ = make("2");
  k_ = make(bendNumber(widget().locale, 0.4).c_str());  // in the figures the results use
  legs_ = {make("40"), make("30"), make("40")};
  angles_ = {make("90"), make("90")};
  radii_ = {make("2"), make("2")};
  allowances_ = {make(""), make("")};
}

// The text fields hold copies of these shared pointers, so a controller goes away once the last
// copy is released too. A controller added to the state has to be added to this list by hand.
void BendEditorState::dispose() {
  for (Controller* controller : {&width_, &thickness_, &k_, &legs_[0], &legs_[1], &legs_[2], &angles_[0],
                                 &angles_[1], &radii_[0], &radii_[1], &allowances_[0], &allowances_[1]}) {
    controller->reset();
  }
}

// The path for edits that alter the run's input. Moving the highlight calls setState directly
// instead, because the highlight is not part of that input and must not make the host discard it.
template <class F>
void BendEditorState::change(F&& apply) {
  // The host may supply no callback, hence the test before the call.
  if (widget().binding.invalidateInput) widget().binding.invalidateInput();
  setState(std::forward<F>(apply));
}

// Reads just the controllers the current profile uses; texts of hidden legs and bends stay in
// theirs untouched. A text that is no number enters the input as NaN, and BendPlan::solve then
// reports the problem.
BendInput BendEditorState::currentInput() const {
  BendInput input;
  input.profile = profile_;
  input.basis = basis_;
  input.flip = flip_;
  input.width = parseBendField(width_->text());
  input.thickness = parseBendField(thickness_->text());
  // With measured allowances the K field is hidden, so its text is not read: a half-typed K left
  // there cannot block the plan.
  input.k = basis_ == BendBasis::measuredAllowance ? 0 : parseBendField(k_->text());
  const int bends = bendCountOf(profile_);
  // There is one more leg than bends, hence <=: an L with one bend reads legs 0 and 1.
  for (int j = 0; j <= bends; ++j)
    input.outside.push_back(parseBendField(legs_[static_cast<std::size_t>(j)]->text()));
  for (int i = 0; i < bends; ++i) {
    const auto at = static_cast<std::size_t>(i);
    BendSpec spec{parseBendField(angles_[at]->text()), parseBendField(radii_[at]->text()), std::nullopt};
    // On the two K bases the allowance stays nullopt. Here an empty field gives a present NaN
    // instead, which is how a missing entry differs from an allowance that does not apply.
    if (basis_ == BendBasis::measuredAllowance) spec.allowance = parseBendField(allowances_[at]->text());
    input.bends.push_back(spec);
  }
  return input;
}

// Each rebuild reads the texts again and solves them afresh, so no solved state has to be kept in
// step with the fields. The result steers the preview, the chips' signs, the problem sentence and
// the export button.
kit::ui::WidgetPtr BendEditorState::build(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  const ToolInputBinding& binding = widget().binding;
  const std::string& locale = widget().locale;
  const bool enabled = binding.enabled;
  const auto t = [&](std::string_view key) { return bendText(key, locale); };

  const BendInput input = currentInput();
  std::shared_ptr<const BendPlan> plan;
  std::optional<std::string> problem;
  // After this block exactly one of plan and problem is set. Other exception types are not caught
  // here and leave build.
  try {
    plan = std::make_shared<const BendPlan>(BendPlan::solve(input));
  } catch (const BendProblem& failure) {
    problem = failure.code();
  }
  const int bendCount = bendCountOf(profile_);
  // Choosing a profile already resets the highlight; this keeps the index below the bend count
  // however it was set.
  if (highlighted_ >= bendCount) highlighted_ = 0;

  const auto heading = [&](const std::string& text) {
    return make<kit::ui::Text>(text, kit::ui::TextOptions{.style = theme.textTheme.titleSmall});
  };
  const auto field = [&](const std::string& key, const std::string& label, const Controller& controller,
                         double width = kFieldWidth) -> WidgetPtr {
    // The handler runs long after build has returned, while this lambda captures its surroundings
    // by reference. Copying the pointer lets onChanged hold it by value.
    auto self = this;
    // The controller already has the new text when onChanged fires, so the change passed on is
    // empty: what is needed is the invalidation and the rebuild that solves again.
    material::TextFieldOptions options{
        .controller = controller,
        .decoration = material::InputDecoration{.labelText = label},
        .keyboardType = kit::ui::TextInputType::decimal,
        .enabled = enabled,
        .onChanged = [self](const std::string&) { self->change([] {}); },
        .semanticsIdentifier = key,
    };
    return make<kit::ui::SizedBox>(width, -1, keyed<material::TextField>(Key(key), std::move(options)));
  };
  const auto wrap = [](WidgetList children) {
    return make<kit::ui::Wrap>(std::move(children), kit::ui::WrapOptions{.spacing = 12, .runSpacing = 12});
  };

  WidgetList column;
  column.push_back(heading(t("profile")));
  column.push_back(kit::ui::SizedBox::ofHeight(8));
  WidgetList profiles;
  for (BendProfile p : {BendProfile::l, BendProfile::u, BendProfile::z}) {
    material::ChipOptions options{.selected = p == profile_,
                                  .semanticsIdentifier = std::string("profile-") + profileName(p)};
    // A chip without onSelected is disabled, which is how the profile is locked while the tool
    // runs.
    if (enabled) {
      // There is no test for the profile already selected: tapping it again still invalidates the
      // input and moves the highlight back to the first bend.
      options.onSelected = [this, p](bool) {
        change([this, p] {
          profile_ = p;
          highlighted_ = 0;
        });
      };
    }
    profiles.push_back(keyed<material::ChoiceChip>(Key(std::string("profile-") + profileName(p)),
                                                   t(profileName(p)), std::move(options)));
  }
  column.push_back(wrap(std::move(profiles)));
  column.push_back(kit::ui::SizedBox::ofHeight(16));

  // When this build did not solve, lastPlan_ keeps the earlier plan and !plan marks the preview as
  // stale. The old plan may belong to another profile than the one now selected, so its bend count
  // can differ from bendCount.
  if (plan) lastPlan_ = plan;
  if (lastPlan_) {
    column.push_back(make<BendPreview>(lastPlan_, highlighted_, locale, !plan));
    column.push_back(kit::ui::SizedBox::ofHeight(16));
  }

  column.push_back(
      make<kit::ui::Text>(t("outside"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  column.push_back(kit::ui::SizedBox::ofHeight(12));
  // The part length's label is the one too long for a field in Polish and German: its field is two wide.
  WidgetList dimensions{field("bend-width", t("width"), width_, 2 * kFieldWidth + 12),
                        field("bend-thickness", t("thickness"), thickness_)};
  // The keys count from 0 and the labels use letters: bend-leg-2 is "Leg C", shown for U and Z but
  // not for L.
  for (int j = 0; j <= bendCount; ++j) {
    dimensions.push_back(field("bend-leg-" + std::to_string(j),
                               t("leg") + " " + kEditorLegLetters[j] + " (mm)",
                               legs_[static_cast<std::size_t>(j)]));
  }
  column.push_back(wrap(std::move(dimensions)));
  column.push_back(kit::ui::SizedBox::ofHeight(16));

  column.push_back(heading(t("basis")));
  column.push_back(kit::ui::SizedBox::ofHeight(8));
  WidgetList bases;
  for (BendBasis b : {BendBasis::estimatedK, BendBasis::measuredK, BendBasis::measuredAllowance}) {
    material::ChipOptions options{.selected = b == basis_,
                                  .semanticsIdentifier = std::string("bend-basis-") + basisName(b)};
    if (enabled) {
      options.onSelected = [this, b](bool) {
        // Unlike the profile chips, choosing the selected basis again does nothing, so the host's
        // input stays valid.
        if (b != basis_) change([this, b] { basis_ = b; });
      };
    }
    bases.push_back(keyed<material::ChoiceChip>(Key(std::string("bend-basis-") + basisName(b)),
                                                t(basisName(b)), std::move(options)));
  }
  // The K field shares the wrap with the chips, which is why that wrap centres its children across
  // the line. Hiding the field leaves its controller's text alone, so K returns as it was typed.
  if (basis_ != BendBasis::measuredAllowance) bases.push_back(field("bend-k", t("k"), k_));
  column.push_back(make<kit::ui::Wrap>(
      std::move(bases),
      kit::ui::WrapOptions{
          .spacing = 12, .runSpacing = 12, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
  if (basis_ == BendBasis::estimatedK) {
    column.push_back(kit::ui::SizedBox::ofHeight(8));
    kit::ui::TextStyle note = theme.textTheme.bodyMedium;
    note.color = theme.colorScheme.tertiary;
    column.push_back(make<kit::ui::Text>(t("estimate"), kit::ui::TextOptions{.style = note}));
  }
  column.push_back(kit::ui::SizedBox::ofHeight(16));

  for (int i = 0; i < bendCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // The sign shown while nothing solves: the first bend is positive unless flipped, and a Z's
    // second bend is the opposite. With flip on, a Z shows "Bend 1 −" and "Bend 2 +". A solved
    // plan's own direction replaces this guess.
    bool positive = !flip_;
    if (profile_ == BendProfile::z && i == 1) positive = flip_;
    if (plan) positive = plan->bends()[at].direction > 0;
    // The handler is set even when the editor is disabled, so bends can still be inspected during
    // a run. It uses setState rather than change, since no input is altered.
    material::ChipOptions options{
        .selected = i == highlighted_,
        .onSelected = [this, i](bool) { setState([this, i] { highlighted_ = i; }); },
        .semanticsIdentifier = "bend-highlight-" + std::to_string(i)};
    column.push_back(keyed<material::ChoiceChip>(
        Key("bend-highlight-" + std::to_string(i)),
        t("bend") + " " + std::to_string(i + 1) + (positive ? "  +" : "  \u2212"), std::move(options)));
    column.push_back(kit::ui::SizedBox::ofHeight(8));
    WidgetList bendFields{field("bend-angle-" + std::to_string(i), t("angle"), angles_[at]),
                          field("bend-radius-" + std::to_string(i), t("radius"), radii_[at])};
    if (basis_ == BendBasis::measuredAllowance) {
      bendFields.push_back(field("bend-allowance-" + std::to_string(i), t("allowance"), allowances_[at]));
    }
    column.push_back(wrap(std::move(bendFields)));
    column.push_back(kit::ui::SizedBox::ofHeight(16));
  }

  material::SwitchOptions flipOptions{.value = flip_, .semanticsIdentifier = "bend-flip"};
  if (enabled) {
    // The switch hands over its new value, which is stored as given rather than toggled.
    flipOptions.onChanged = [this](bool value) { change([this, value] { flip_ = value; }); };
  }
  column.push_back(make<kit::ui::Row>(
      WidgetList{keyed<material::Switch>(Key("bend-flip"), std::move(flipOptions)),
                 kit::ui::SizedBox::ofWidth(12), make<kit::ui::Flexible>(make<kit::ui::Text>(t("flip")))},
      kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}));
  column.push_back(kit::ui::SizedBox::ofHeight(8));
  column.push_back(make<kit::ui::Text>(t("turn"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));

  kit::ui::TextStyle errorStyle = theme.textTheme.bodyMedium;
  errorStyle.color = theme.colorScheme.error;
  if (problem) {
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    // The problem code doubles as the text key. The live region lets a screen reader announce the
    // sentence when it appears or changes without focus moving to it.
    column.push_back(make<kit::ui::Semantics>(
        kit::ui::SemanticsProperties{.identifier = "bend-problem", .label = t(*problem), .liveRegion = true},
        keyed<kit::ui::Text>(Key("bend-problem"), t(*problem), kit::ui::TextOptions{.style = errorStyle})));
  }
  // Codes that have their own sentence use it, such as "legTooShort"; others, such as
  // "tool.run.failed", fall back to the general export sentence instead of showing a raw code.
  for (const ToolValidationIssue& issue : binding.issues) {
    column.push_back(kit::ui::SizedBox::ofHeight(8));
    column.push_back(
        make<kit::ui::Text>(t(isBendTextKey(issue.failureCode) ? issue.failureCode : "exportError"),
                            kit::ui::TextOptions{.style = errorStyle}));
  }

  column.push_back(kit::ui::SizedBox::ofHeight(16));
  material::ButtonOptions exportOptions{.semanticsIdentifier = "bend-export"};
  // Without an onPressed the button is disabled, so a run cannot start while another is going,
  // while the fields do not solve, or when the host gives no run callback.
  if (enabled && plan && binding.run) {
    // Everything is captured by copy because the press comes after build has ended. The run
    // therefore gets the very input that this build solved.
    exportOptions.onPressed = [run = binding.run, input, locale] {
      kit::JsonObjectBuilder json(input.toJson());
      // The language is not part of BendInput, so it is added to the JSON here.
      json.set("locale", bendRunLocale(locale));
      run(json.build());
    };
  }
  column.push_back(keyed<material::FilledButton>(Key("bend-export"), t("export"), std::move(exportOptions)));

  return make<kit::ui::Column>(std::move(column),
                               kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                    .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::sheet_bend
