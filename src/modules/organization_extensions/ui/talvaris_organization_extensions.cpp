// The organization extensions page's cards and the calendar's extensions button.
#include "src/modules/organization_extensions/ui/talvaris_organization_extensions.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "src/modules/organization_extensions/texts/organization_extensions_keyed_texts.h"
#include "src/modules/organization_extensions/ui/talvaris_calendar_time_zone_card.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/workspace/organization_extensions_page.h"

namespace talvaris::organization_extensions {

using namespace kit::ui;

namespace {

// Watches the scope and shows the calendar module's Google Calendar card for it.
class GoogleCalendarCardSlot final : public ConsumerWidget {
 public:
  GoogleCalendarCardSlot(bool returning, std::function<void()> onReturnHandled)
      : returning(returning), onReturnHandled(std::move(onReturnHandled)) {}
  WidgetPtr build(BuildContext&, WidgetRef& ref) const override {
    const ScopeRecord scope = ref.watch(googleCalendarScopeProvider);
    std::shared_ptr<GoogleCalendarReturnBuffer> buffer = ref.read(googleCalendarWorkspaceReturn);
    // Captures the shared buffer and a copy of the callback, not this widget, so the card can
    // still run it after the slot has been rebuilt.
    std::function<void()> handled = [buffer, next = onReturnHandled] {
      buffer->discard();
      if (next) next();
    };
    const GoogleCalendarExtensionCardBuilder& build = ref.watch(googleCalendarExtensionCardProvider);
    // An unbound builder and a builder that returns null end the same way, as an empty box, so
    // build never returns null.
    WidgetPtr card = build ? build(scope, returning, std::move(handled)) : nullptr;
    return card ? card : SizedBox::shrink();
  }
  const bool returning;
  const std::function<void()> onReturnHandled;
};

// Takes its callback from outside, so a caller's own button and the shortcut below share one
// widget. The access is watched, so the button comes and goes as it changes.
class CalendarExtensionsAction final : public ConsumerWidget {
 public:
  explicit CalendarExtensionsAction(std::function<void()> onPressed) : onPressed(std::move(onPressed)) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    if (!ref.watch(googleCalendarAccessProvider)) return SizedBox::shrink();
    return keyed<material::IconButton>(
        Key("calendar-extensions-action"), "extension",
        material::IconButtonOptions{.onPressed = onPressed,
                                    .tooltip = std::string(OrganizationExtensionsTexts::of(context).text(
                                        "offerCategoryExtensions"))});
  }
  const std::function<void()> onPressed;
};

// The shortcut pushing "/extensions".
class CalendarExtensionsShortcut final : public ConsumerWidget {
 public:
  WidgetPtr build(BuildContext&, WidgetRef& ref) const override {
    // Read once per build and captured by value; when no push function is bound, a tap does
    // nothing.
    std::function<void(const std::string&)> push = ref.read(appPushLocationProvider);
    return make<CalendarExtensionsAction>([push] {
      if (push) push("/extensions");
    });
  }
};

}  // namespace

// The empty function is the mark of an unbound slot: the page tests the builder before calling it,
// which also avoids the exception that calling an empty std::function throws.
const kit::Provider<FinanceExtensionConnectionsBuilder> financeExtensionConnectionsProvider =
    kit::Provider<FinanceExtensionConnectionsBuilder>([](kit::Ref&) {
      return FinanceExtensionConnectionsBuilder();
    }).named("financeExtensionConnectionsProvider");

const kit::Provider<ManualProviderCardBuilder> manualProviderCardProvider =
    kit::Provider<ManualProviderCardBuilder>([](kit::Ref&) {
      return ManualProviderCardBuilder();
    }).named("manualProviderCardProvider");

const kit::Provider<GoogleCalendarExtensionCardBuilder> googleCalendarExtensionCardProvider =
    kit::Provider<GoogleCalendarExtensionCardBuilder>([](kit::Ref&) {
      return GoogleCalendarExtensionCardBuilder();
    }).named("googleCalendarExtensionCardProvider");

// The comparison is exact, so an absent value, an empty one or another word such as "granted"
// counts as a plain visit.
bool isGoogleCalendarReturn(const std::optional<std::string>& googleCalendar) {
  return googleCalendar &&
         (*googleCalendar == "authorize" || *googleCalendar == "failed" || *googleCalendar == "denied");
}

// Collects builders rather than finished widgets, so each slot is looked up when the page builds
// that section with a context. The order of the list is the order of the cards.
WidgetPtr buildTalvarisOrganizationExtensions(std::function<void()> onReturnHandled,
                                              std::optional<std::string> googleCalendar) {
  const bool returning = isGoogleCalendarReturn(googleCalendar);
  // An unbound slot builds nothing, so the page leaves it out.
  auto manual = [](ManualProviderKind kind) {
    // The outer lambda fixes the kind and returns a section builder, so the Autenti and Outlook
    // sections differ only in the captured value.
    return [kind](BuildContext& context) -> WidgetPtr {
      // A section builder receives a context but no WidgetRef, so the slot is read through the
      // provider container.
      const ManualProviderCardBuilder& card = providerContainerOf(context).read(manualProviderCardProvider);
      return card ? card(kind) : nullptr;
    };
  };
  std::vector<ExtensionSectionBuilder> cards{
      [](BuildContext& context) -> WidgetPtr {
        const FinanceExtensionConnectionsBuilder& card =
            providerContainerOf(context).read(financeExtensionConnectionsProvider);
        return card ? card() : nullptr;
      },
      manual(ManualProviderKind::autenti), manual(ManualProviderKind::outlook),
      [](BuildContext&) -> WidgetPtr { return make<TalvarisCalendarTimeZoneCard>(); },
      [returning, onReturnHandled](BuildContext& context) -> WidgetPtr {
        // The slot widget would turn an unbound builder into an empty box, which the page would
        // count as a section. Returning null here keeps the section and its gap out.
        if (!providerContainerOf(context).read(googleCalendarExtensionCardProvider)) return nullptr;
        return make<GoogleCalendarCardSlot>(returning, onReturnHandled);
      }};
  return make<OrganizationExtensionsPage>(std::move(cards));
}

// Running the callback opens the route without its query value, so the page built next counts as a
// plain visit.
WidgetPtr TalvarisOrganizationExtensionsRoute::build(BuildContext&, WidgetRef& ref) const {
  std::function<void(const std::string&)> go = ref.read(appNavigateToLocationProvider);
  return buildTalvarisOrganizationExtensions([go] { go("/extensions"); }, googleCalendar);
}

WidgetPtr talvarisCalendarExtensionsAction(std::function<void()> onPressed) {
  return make<CalendarExtensionsAction>(std::move(onPressed));
}

// Takes no arguments, so the module entry can bind its address directly as the calendar's header
// action builder.
WidgetPtr talvarisCalendarHeaderAction() {
  return make<CalendarExtensionsShortcut>();
}

}  // namespace talvaris::organization_extensions
