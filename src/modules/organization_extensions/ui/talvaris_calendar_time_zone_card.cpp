// The calendar time-zone card of the extensions page.
#include "src/modules/organization_extensions/ui/talvaris_calendar_time_zone_card.h"

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/core/weak_ref.h"
#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/texts/calendar_strings.h"
#include "src/modules/organization_extensions/data/calendar_time_zone_calls.h"
#include "src/modules/organization_extensions/texts/organization_extensions_keyed_texts.h"
#include "src/modules/work_orders/logic/work_order_service_schedule.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::organization_extensions {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Shows an owner the stored calendar time zone and saves a new one. The card watches the scope,
// the module access and the zone read, and picks a progress bar, a reload button or the field. A
// save runs in a free coroutine that holds only a weak reference to the field's state and touches
// it afterwards only if it still belongs to the current scope. Success invalidates the zone
// provider, and the new revision then gives the field a new key and a fresh state.
constexpr int kZoneMaxLength = 100;

// False when no decision is available yet, so an unknown access hides the card and blocks a save
// just as a refusal does.
bool calendarWritable(const kit::AsyncValue<ModuleAccessDecision>& access) {
  const ModuleAccessDecision* decision = access.valueOrNull();
  return decision != nullptr && decision->isAllowed() && !decision->readOnly();
}

// Carries the scope and the record as read; the state takes both its first text and the expected
// revision from them.
class ZoneField final : public ConsumerStatefulWidget {
 public:
  ZoneField(ScopeRecord scope, CalendarTimeZoneRecord record)
      : scope(std::move(scope)), record(std::move(record)) {}
  std::unique_ptr<StateBase> createState() const override;
  const ScopeRecord scope;
  const CalendarTimeZoneRecord record;
};

class ZoneFieldState;
// Declared ahead of the state class because save() starts it, while its body needs the complete
// class.
kit::Future<void> saveZone(kit::WeakRef<ZoneFieldState> state, std::shared_ptr<kit::backend::Client> client,
                           ScopeRecord scope, CalendarTimeZoneRecord record, std::string zone);

class ZoneFieldState final : public ConsumerState<ZoneField> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const CalendarStrings strings = CalendarStrings::of(context);
    // Created on the first build only, so later rebuilds keep what the owner has typed instead of
    // going back to the stored zone.
    if (!zone_) zone_ = std::make_shared<TextEditingController>(widget().record.timeZone.value_or(""));
    InputDecoration decoration{.labelText = std::string(strings.zoneLabel()),
                               .hintText = std::string(strings.zoneHint())};
    // The error is held as a text key and looked up on each build, among the calendar's texts and
    // not this module's.
    if (error_) decoration.errorText = std::string(strings.text(*error_));
    WidgetList children{keyed<TextField>(Key("calendar-time-zone-field"),
                                         TextFieldOptions{.controller = zone_,
                                                          .decoration = std::move(decoration),
                                                          .enabled = !busy_,
                                                          .maxLength = kZoneMaxLength})};
    if (!widget().record.timeZone) {
      children.push_back(make<SizedBox>(-1, 8));
      children.push_back(
          keyed<Text>(Key("calendar-time-zone-required"), std::string(strings.zoneRequired())));
    }
    children.push_back(make<SizedBox>(-1, 12));
    children.push_back(make<Align>(
        keyed<FilledButton>(Key("calendar-time-zone-save"),
                            std::string(OrganizationExtensionsTexts::ofScope(context).text("save")),
                            ButtonOptions{.onPressed = busy_ ? std::function<void()>() : [this] { save(); }}),
        Alignment::centerLeft()));
    return make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                         .mainAxisSize = MainAxisSize::min});
  }

  // Mounted, and the scope read now is the field's.
  bool current() { return mounted() && ref().read(googleCalendarScopeProvider) == widget().scope; }

  // Ends a save. After a failure the typed text and the record stay as they are, so the next try
  // sends the same revision again.
  void finish(std::optional<std::string> error, bool saved) {
    if (saved) {
      ref().invalidate(calendarTimeZoneProvider(widget().scope));
      ref().invalidate(
          work_orders::serviceCalendarScheduleProvider);  // the week view cuts its days by the new zone
    } else {
      error_ = std::move(error);
    }
    // This rebuild also brings up error_, which was set above outside setState.
    setState([&] { busy_ = false; });
  }

 private:
  void save() {
    if (busy_ || !current()) return;
    // Access is read again at the tap, since it may have changed after the button was built.
    if (!calendarWritable(ref().read(currentModuleAccessProvider(calendarModuleKey())))) return;
    std::string zone(kit::text::trim(zone_->text()));
    // Blank text is refused here with the key that a refused name also gets: "   " trims to
    // nothing and sends no request.
    if (zone.empty()) {
      setState([&] { error_ = "zoneInvalid"; });
      return;
    }
    // The busy flag goes up before the coroutine starts, so the check at the top turns away a
    // second call.
    setState([&] {
      busy_ = true;
      error_.reset();
    });
    // The coroutine gets its own copies of the scope and the record, because this state can be
    // destroyed while the request is pending.
    kit::spawn(saveZone(weak_.get(), ref().read(backendClientProvider), widget().scope, widget().record,
                        std::move(zone)));
  }

  std::shared_ptr<TextEditingController> zone_;
  bool busy_ = false;
  std::optional<std::string> error_;
  // Declared last and therefore destroyed first, before the members that a weak reference could
  // lead to.
  kit::WeakFactory<ZoneFieldState> weak_{this};
};

std::unique_ptr<StateBase> ZoneField::createState() const {
  return std::make_unique<ZoneFieldState>();
}

kit::Future<void> saveZone(kit::WeakRef<ZoneFieldState> state, std::shared_ptr<kit::backend::Client> client,
                           ScopeRecord scope, CalendarTimeZoneRecord record, std::string zone) {
  // A scope without an organization sends nothing.
  std::optional<std::string> error("zoneError");
  // Without an organization the initial key stands and reaches finish as a failure; otherwise the
  // call's result replaces it.
  if (const OrganizationId* organization = scope.organization()) {
    kit::Future<std::optional<std::string>> saving =
        saveCalendarTimeZone(std::move(client), *organization, std::move(zone), record.revision);
    error = co_await std::move(saving);
  }
  // Resolved only after the await, since the state may have gone in the meantime and an earlier
  // pointer would dangle.
  ZoneFieldState* field = state.get();
  if (field == nullptr || !field->current()) co_return;  // another scope: nothing changes
  field->finish(error, !error);
}

}  // namespace

// Role and access are checked before the zone is watched, so a member or a read-only calendar
// causes no request.
WidgetPtr TalvarisCalendarTimeZoneCard::build(BuildContext& context, WidgetRef& ref) const {
  const ScopeRecord scope = ref.watch(googleCalendarScopeProvider);
  if (scope.role() != MembershipRole::owner) return SizedBox::shrink();
  if (!calendarWritable(ref.watch(currentModuleAccessProvider(calendarModuleKey()))))
    return SizedBox::shrink();
  const kit::AsyncValue<CalendarTimeZoneRecord>& read = ref.watch(calendarTimeZoneProvider(scope));
  const CalendarStrings strings = CalendarStrings::of(context);
  WidgetPtr body;
  // Loading is tested first, so a read under way shows the bar even if it still holds an earlier
  // value or error.
  if (read.isLoading() || (!read.hasValue() && !read.hasError())) {
    body = keyed<LinearProgressIndicator>(Key("calendar-time-zone-loading"));
  } else if (read.hasError()) {
    body = make<Align>(
        keyed<TextButton>(
            Key("calendar-time-zone-reload"), std::string(strings.reloadEntries()),
            ButtonOptions{.onPressed = [container = &providerContainerOf(context),
                                        scope] { container->invalidate(calendarTimeZoneProvider(scope)); }}),
        Alignment::centerLeft());
  } else {
    // The branches above leave only a read that has a value, so the pointer is not null here.
    const CalendarTimeZoneRecord& record = *read.valueOrNull();
    // Epochs 2 and 5 with revision 3 give the key calendar-time-zone-2-5-3. When a save moves the
    // revision to 4, the key changes and a new state starts from the stored text.
    body = keyed<ZoneField>(Key("calendar-time-zone-" + std::to_string(scope.epoch) + "-" +
                                std::to_string(scope.snapshot.epoch) + "-" + std::to_string(record.revision)),
                            scope, record);
  }
  return keyed<Card>(
      Key("calendar-time-zone-card"),
      make<Column>(
          WidgetList{make<Text>(std::string(strings.zoneLabel()),
                                TextOptions{.style = Theme::of(context).textTheme.titleMedium}),
                     make<SizedBox>(-1, 12), std::move(body)},
          FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min}),
      CardOptions{.padding = EdgeInsets::all(20)});
}

}  // namespace talvaris::organization_extensions
