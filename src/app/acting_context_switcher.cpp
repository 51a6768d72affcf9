// The acting-context switcher.
#include "src/app/acting_context_switcher.h"

#include "kit/async/helpers.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/popup_menu.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/tooltip.h"
#include "kit/ui/render_box.h"
#include "kit/ui/text.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/acting_context_options.h"
#include "src/app/authenticated_app_surface.h"
#include "src/app/texts/app_shell_keyed_texts.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// A text style of the given size, weight and colour.
kit::ui::TextStyle switcherTextStyle(double size, int weight, kit::ui::Color color) {
  kit::ui::TextStyle style;
  style.fontSize = size;
  style.fontWeight = weight;
  style.color = color;
  return style;
}

}  // namespace

// Trimming comes before the tests, so a name made only of spaces counts as missing: "  Ala " with
// " " gives "Ala". The fallback literal doubles as a marker: build compares the result with it
// twice to decide whether to translate, so a changed literal has to change there too.
std::string actingContextPersonName(const std::string& firstName, const std::string& lastName) {
  const std::string first(kit::text::trim(firstName));
  const std::string last(kit::text::trim(lastName));
  if (first.empty() && last.empty()) return "Konto osobiste";
  if (first.empty()) return last;
  if (last.empty()) return first;
  return first + " " + last;
}

// Takes one code point rather than one byte, so a letter such as "Ł" stays whole: "ala" and "
// nowak" give "AN", "" and "nowak" give "N". When both parts are blank the result is empty, which
// avatar turns into the person icon.
std::string actingContextInitials(const std::string& firstName, const std::string& lastName) {
  std::string out;
  for (const std::string* part : {&firstName, &lastName}) {
    const std::string_view trimmed = kit::text::trim(*part);
    if (!trimmed.empty()) out += kit::text::toUpper(kit::text::sliceCodePoints(trimmed, 0, 1));
  }
  return out;
}

namespace {

// A round badge with `text` (initials or an organization's first letter), or a person icon without.
WidgetPtr avatar(const std::string& text, Color foreground, double size) {
  // The fill is the foreground colour at a lower alpha, so the badge follows whichever foreground
  // build has picked.
  BoxDecoration decoration{.color = foreground.withAlpha(46), .circle = true};
  // The icon and the letters scale with the badge: at size 32 the icon is 20.8 and the text 12.8.
  // Both branches are wrapped in WidgetPtr because the conditional needs one common type.
  WidgetPtr inside =
      text.empty()
          ? WidgetPtr(make<Icon>("person_outline", IconOptions{.size = size * 0.65, .color = foreground}))
          : WidgetPtr(make<Text>(text, TextOptions{.style = switcherTextStyle(size * 0.4, 600, foreground)}));
  return make<Container>(
      ContainerOptions{
          .alignment = Alignment::center(), .decoration = decoration, .width = size, .height = size},
      std::move(inside));
}

}  // namespace

WidgetPtr ActingContextSwitcher::build(BuildContext& context, WidgetRef& ref) const {
  const ResolvedPlatformContextState& state = ref.watch(platformContextResolutionStateProvider);
  // Yields null for every state but the resolved one. The pointer refers into the watched state,
  // so the tap handler is given copies of the id and the owner flag instead of the pointer.
  const auto* resolved = std::get_if<PlatformContextResolved>(&state);
  if (!resolved) return make<SizedBox>(0, 0);
  const ActingContextOptionsView& view = ref.watch(currentActingContextOptionsViewProvider);
  // An empty list alone doesn't hide the control: while loading or after an error it stays, to
  // show that status and, after an error, the retry.
  if (view.options.empty() && !view.isLoading && !view.hasError) return make<SizedBox>(0, 0);
  const AuthenticatedAppSurface& surface = ref.watch(authenticatedAppSurfaceProvider);
  const AppShellTexts strings = AppShellTexts::ofScope(context);
  const ThemeData& theme = Theme::of(context);
  const Color foreground = options.foreground                  ? *options.foreground
                           : theme.appBarTheme.foregroundColor ? *theme.appBarTheme.foregroundColor
                                                               : theme.colorScheme.onSurface;
  const PlatformIdentity& identity = resolved->context.identity();
  const std::string personName = actingContextPersonName(identity.firstName, identity.lastName);
  const std::optional<ActingContextOption> current = currentActingContextOption(view.options, surface);

  std::string label;
  std::string badge = actingContextInitials(identity.firstName, identity.lastName);
  // The order sets the priority: an error hides the loading text, and either hides the current
  // choice. In these cases, and with nothing chosen, the badge keeps the person's initials.
  if (view.hasError) {
    label = std::string(strings.text("couldNotLoadOrganizations"));
  } else if (view.isLoading) {
    label = std::string(strings.text("loadingOrganizations"));
  } else if (!current) {
    label = std::string(strings.text("chooseContextLabel"));
  } else if (current->kind == ActingContextKind::organization) {
    label = current->label;
    // A label of " firma Alfa" gives "F"; a blank label gives an empty badge and so the person
    // icon.
    badge = kit::text::toUpper(kit::text::sliceCodePoints(kit::text::trim(current->label), 0, 1));
  } else if (current->kind == ActingContextKind::personalAccount) {
    // Only the fallback literal is looked up as a text key; a real name is shown as it stands.
    label = personName == "Konto osobiste" ? std::string(strings.textOrKey(personName)) : personName;
  } else {
    // Here the option's label serves as a text key, unlike an organization's label, which is shown
    // unchanged.
    label = std::string(strings.textOrKey(current->label));
  }

  const std::string caption(strings.text("acting"));
  // The Flexible lets the text column give way inside the width limit set further down, so a long
  // label ends in an ellipsis while the badge and the arrow keep their size.
  WidgetPtr face = make<Row>(
      WidgetList{avatar(badge, foreground, 32), make<SizedBox>(10, -1),
                 make<Flexible>(make<Column>(
                     WidgetList{make<Text>(caption, TextOptions{.style = switcherTextStyle(
                                                                    11, 400, foreground.withAlpha(184)),
                                                                .maxLines = 1,
                                                                .ellipsis = true}),
                                keyed<Text>(Key("acting-context-current-label"), label,
                                            TextOptions{.style = switcherTextStyle(14, 600, foreground),
                                                        .maxLines = 1,
                                                        .ellipsis = true})},
                     FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                 .mainAxisSize = MainAxisSize::min})),
                 make<SizedBox>(4, -1),
                 make<Icon>("expand_more", IconOptions{.size = 20, .color = foreground})},
      FlexOptions{.mainAxisSize = MainAxisSize::min});

  // The shared pointer is copied into the callbacks, which keeps the coordinator alive until the
  // menu has been answered.
  std::shared_ptr<ActingContextCoordinator> coordinator = ref.read(actingContextCoordinatorProvider);
  std::vector<PopupMenuItem<std::size_t>> items;
  // The menu values are indexes into this copy. The watched view may change while the menu is
  // open, and an index must still lead to the option that was shown.
  std::vector<ActingContextOption> options_ = view.options;
  std::set<OrganizationId> selectable;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    const ActingContextOption& option = options_[i];
    std::string text = option.label;
    std::string icon = "business";
    if (option.kind == ActingContextKind::personalAccount) {
      text = personName == "Konto osobiste" ? std::string(strings.textOrKey(personName)) : personName;
      icon = "person";
    } else if (option.kind == ActingContextKind::platformAdministration) {
      text = std::string(strings.textOrKey(option.label));
      icon = "admin_panel_settings";
    } else if (option.organizationId) {
      // Reached only by options of the remaining kind that carry an id. A personal account
      // followed by organizations A and B gives three menu rows but a set of just A and B.
      selectable.insert(*option.organizationId);
    }
    items.push_back({i, text, icon});
  }
  // Status rows take the index one past the last option: with three options the value is 3, which
  // the completion handler rejects, so such a row can't select anything.
  if (view.isLoading)
    items.push_back({options_.size(), std::string(strings.text("loadingOrganizations")), "", false});
  if (view.hasError)
    items.push_back({options_.size(), std::string(strings.text("couldNotLoadOrganizations")), "", false});
  const ProfileId profileId = identity.id;
  const bool platformOwner = resolved->context.isPlatformOwner();

  GestureDetector::Callbacks callbacks;
  // All captures but context are copies. The context is used only during the tap itself; the
  // completion handler doesn't capture it.
  callbacks.onTapUp = [&context, items, options_, coordinator, profileId, platformOwner, selectable](Offset) {
    RenderBox* box = context.findRenderBox();
    // The menu opens at the lower left corner of this widget's box. Without a laid-out box the
    // default Rect supplies the position.
    Rect at = box && box->hasSize() ? box->globalRect() : Rect{};
    showMenu<std::size_t>(context, {at.left, at.bottom}, items)
        .onComplete([options_, coordinator, profileId, platformOwner, selectable](const auto& chosen) {
          // Drops a failed result, a menu closed without a choice and a status row. The order
          // matters, since each test makes the next one valid to evaluate.
          if (!chosen.hasValue() || !chosen.value() || *chosen.value() >= options_.size()) return;
          coordinator->selectOption(platformOwner, options_[*chosen.value()], profileId, selectable);
        });
  };
  // These are upper limits only; the row takes its minimum size, so a short label gives a narrower
  // button.
  const double maxWidth = options.compact ? 360 : 280;
  WidgetPtr button = keyed<Tooltip>(
      Key("acting-context-switcher"), caption,
      make<GestureDetector>(callbacks,
                            make<ConstrainedBox>(BoxConstraints{.maxWidth = maxWidth},
                                                 make<Padding>(EdgeInsets::symmetric(4, 6), face)),
                            HitTestBehavior::opaque));
  // After a failed read the button stays usable, with any options the view still holds, and the
  // retry is added beside it. The Flexible makes the button, not the retry, give up width.
  if (!view.hasError) return button;
  auto invalidate = ref.read(invalidateActiveOrganizationContextSourcesProvider);
  return make<Row>(
      WidgetList{make<Flexible>(button),
                 keyed<IconButton>(Key("acting-context-retry"), "refresh",
                                   IconButtonOptions{.onPressed = [invalidate] { invalidate(); },
                                                     .tooltip = std::string(strings.text("retryLabel")),
                                                     .color = foreground})},
      FlexOptions{.mainAxisSize = MainAxisSize::min});
}

}  // namespace talvaris
