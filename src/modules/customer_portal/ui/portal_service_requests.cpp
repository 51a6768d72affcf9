// The portal's request section, details page and create dialog.
#include "src/modules/customer_portal/ui/portal_service_requests.h"

#include <cstdio>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/core/weak_ref.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/logic/portal_service_request_controllers.h"
#include "src/modules/customer_portal/texts/customer_portal_keyed_texts.h"
#include "src/modules/customer_portal/texts/customer_portal_strings.h"
#include "src/modules/customer_portal/ui/customer_portal_page.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::customer_portal {

using namespace kit::ui;
namespace material = kit::ui::material;
using shared::controls::AppScrollableTable;
using shared::controls::AppSection;
using shared::controls::AppSectionOptions;
using shared::controls::InfoRow;

// Shows a portal customer's service requests in a table, opens one of them on its own page and
// sends new ones from a dialog. Module access decides whether creating is offered, the section
// then requires a customer fingerprint, and the list body draws whatever phase the list provider
// reports. Submitting the form passes trimmed input through a callback to the create coordinator,
// whose outcome comes back as a normal return or an exception. The details page and the dialogs
// keep the fingerprint they were opened with and compare it with the current one, so content
// opened for one context is not treated as belonging to another.
std::string portalServiceRequestDeviceLabel(
    const std::optional<DeviceId>& deviceId,
    const std::vector<service_requests::ServiceRequestDeviceOption>& options) {
  if (!deviceId) return "-";
  for (const service_requests::ServiceRequestDeviceOption& option : options)
    if (option.id == *deviceId) return option.displayName;
  // An id that is not among the options gives the same dash as no id, for example while the
  // options are still loading and the list is empty.
  return "-";
}

std::string portalServiceRequestDate(const kit::DateTime& value) {
  // The day is the viewer's local day: 22:30 UTC on 31 March, seen at UTC+2, is printed as
  // "01.04." with the year.
  const kit::DateTime local = value.toLocal();
  // "31.03.2024" needs 10 characters and a terminator, so 16 leaves room; snprintf would cut
  // longer output rather than write past the end.
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.day(), local.month(), local.year());
  return text;
}

namespace {

using Phase = service_requests::ServiceRequestListPhase;

const std::vector<service_requests::ServiceRequestDeviceOption>& optionsOf(
    const PortalDeviceOptionsState& state) {
  // The function returns a reference, so the empty case needs a vector that outlives the call; a
  // local one would leave callers with a dangling reference.
  static const std::vector<service_requests::ServiceRequestDeviceOption> none;
  return state ? state->devices() : none;
}

// Both the no-access text and the list body use this frame, so the title and icon stay the same
// whichever of them is shown.
WidgetPtr requestsFrame(BuildContext& context, WidgetPtr content, std::vector<WidgetPtr> actions = {}) {
  return make<AppSection>(
      AppSectionOptions{.title = std::string(CustomerPortalStrings::of(context).sectionRequestsTitle()),
                        .icon = "support_agent",
                        .actions = std::move(actions)},
      std::move(content));
}

class PortalServiceRequestListBody final : public ConsumerWidget {
 public:
  explicit PortalServiceRequestListBody(bool canCreate) : canCreate(canCreate) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    const CustomerPortalStrings s = CustomerPortalStrings::of(context);
    const service_requests::ServiceRequestListState& list = ref.watch(portalServiceRequestListProvider);
    // Devices load separately from the requests. Rows can appear with "-" first, and because the
    // options are watched, the names fill in on a later rebuild.
    const std::vector<service_requests::ServiceRequestDeviceOption>& options =
        optionsOf(ref.watch(portalServiceRequestDeviceOptionsProvider));
    // Button and row callbacks run after build has returned, so they keep this pointer and look up
    // the navigator or provider container at the moment of the tap.
    BuildContext* ctx = &context;
    std::vector<WidgetPtr> actions;
    // Without the right to create, only the button is missing; the list below is drawn in the same
    // way.
    if (canCreate) {
      (void)ref.watch(portalServiceRequestCreateCoordinatorProvider);  // kept while the section shows
      // The callback owns a share of the coordinator, so the open dialog can use it without going
      // back to this widget's ref.
      PortalServiceRequestSubmit submit = portalServiceRequestCreateSubmit(ref);
      actions.push_back(keyed<material::FilledButton>(
          Key("portal-sr-new"), std::string(s.srFormTitle()),
          material::ButtonOptions{
              .onPressed = [ctx, submit] { kit::spawn(showPortalServiceRequestFormDialog(*ctx, submit)); },
              .icon = make<Icon>("add")}));
    }
    WidgetPtr content;
    switch (list.phase) {
      // Idle is the state before loading has begun, and it shows the same indicator so that the
      // section is never blank.
      case Phase::idle:
      case Phase::loading:
        content = make<Center>(make<material::CircularProgressIndicator>());
        break;
      case Phase::denied:
        content = make<Text>(std::string(s.srNoAccess()));
        break;
      case Phase::failure: {
        // Read rather than watched: the button needs the controller to call, while redrawing
        // already follows from the watch on the list above.
        auto controller = ref.read(portalServiceRequestListProvider.notifier());
        content = make<Center>(make<Column>(
            WidgetList{
                make<Text>(std::string(s.srListFailed())), SizedBox::ofHeight(16),
                keyed<material::FilledButton>(
                    Key("portal-sr-retry"), std::string(s.retry()),
                    material::ButtonOptions{.onPressed = [controller] { kit::spawn(controller->retry()); },
                                            .icon = make<Icon>("refresh")})},
            FlexOptions{.mainAxisSize = MainAxisSize::min}));
        break;
      }
      case Phase::empty:
        content = make<Text>(std::string(s.srEmpty()));
        break;
      case Phase::ready: {
        const AppLocalizations& l10n = AppLocalizations::of(context);
        std::vector<material::DataRow> rows;
        for (const service_requests::ServiceRequestReadModel& request : list.items) {
          // The cells are matched to the columns below by position: title, device, priority,
          // status, created. A change to one list needs the same change in the other.
          rows.push_back(material::DataRow{
              .cells = {make<Text>(request.title),
                        make<Text>(portalServiceRequestDeviceLabel(request.deviceId, options)),
                        make<Text>(service_requests::serviceRequestPriorityLabel(request.priority, l10n)),
                        make<Text>(service_requests::serviceRequestStatusLabel(request.status, l10n)),
                        make<Text>(portalServiceRequestDate(request.createdAt))},
              .onSelectChanged =
                  [ctx, id = request.id](bool) {
                    // The fingerprint is taken at the tap, not when the table was drawn, so the
                    // page opens for the context that is active now. If there is no customer
                    // context any more, the tap does nothing.
                    std::optional<ActiveOrganizationContextFingerprint> fingerprint =
                        portalCustomerFingerprint(
                            providerContainerOf(*ctx).read(activeOrganizationPlatformContextProvider));
                    if (!fingerprint) return;
                    // The route name is the same for every request; the id and fingerprint reach
                    // the page through its constructor, not through the route.
                    material::Navigator::of(*ctx).push(material::pageRoute(
                        [id, fp = *fingerprint](BuildContext&) -> WidgetPtr {
                          return make<PortalServiceRequestDetailsPage>(id, fp);
                        },
                        material::RouteSettings{.name = "/customer-portal/service-requests"}));
                  },
              .key = Key("portal-sr-row-" + request.id.value())});
        }
        // Rows use the selection callback as a tap handler, so the checkbox column that would come
        // with selection is turned off.
        content = make<AppScrollableTable>(make<material::DataTable>(
            material::DataTableOptions{.columns = {{.label = std::string(s.srColumnTitle())},
                                                   {.label = std::string(s.srColumnDevice())},
                                                   {.label = std::string(s.srColumnPriority())},
                                                   {.label = std::string(s.srColumnStatus())},
                                                   {.label = std::string(s.srColumnCreated())}},
                                       .rows = std::move(rows),
                                       .showCheckboxColumn = false}));
        break;
      }
    }
    return requestsFrame(context, std::move(content), std::move(actions));
  }
  const bool canCreate;
};

}  // namespace

WidgetPtr PortalServiceRequestsSection::build(BuildContext& context, WidgetRef& ref) const {
  // Watching the context means that losing or gaining a customer fingerprint swaps between this
  // text and the list. The list provider is not watched from here until a fingerprint exists.
  if (!portalCustomerFingerprint(ref.watch(activeOrganizationPlatformContextProvider)))
    return requestsFrame(context, make<Text>(std::string(CustomerPortalStrings::of(context).srNoAccess())));
  return make<PortalServiceRequestListBody>(canCreate);
}

// ---- details

WidgetPtr PortalServiceRequestDetailsPage::build(BuildContext& context, WidgetRef& ref) const {
  const CustomerPortalStrings s = CustomerPortalStrings::of(context);
  // A changed context, a denial and a request that was not found all end here with the same text,
  // so the page does not reveal which of them happened.
  auto unavailable = [&] {
    return keyed<Padding>(
        Key("portal-sr-unavailable"), EdgeInsets::all(0),
        customerPortalSubpage(context, "",
                              make<Center>(make<Text>(std::string(s.srDetailsUnavailable()),
                                                      TextOptions{.align = TextAlign::center}))));
  };
  // An empty optional differs from every fingerprint, so a lost customer context is caught as well
  // as a switched one. The check stands before the details provider is watched, so this build does
  // not ask for the request under another context.
  if (portalCustomerFingerprint(ref.watch(activeOrganizationPlatformContextProvider)) != fingerprint)
    return unavailable();
  const std::vector<service_requests::ServiceRequestDeviceOption>& options =
      optionsOf(ref.watch(portalServiceRequestDeviceOptionsProvider));
  // The provider is selected by request id, so each request has its own state, and the retry below
  // must use the same id to reach the controller behind this page.
  const PortalServiceRequestDetailsState& state = ref.watch(portalServiceRequestDetailsProvider(requestId));
  switch (state.phase) {
    case kit::LoadPhase::idle:
    case kit::LoadPhase::loading:
      return customerPortalSubpage(context, "", make<Center>(make<material::CircularProgressIndicator>()));
    case kit::LoadPhase::denied:
    case kit::LoadPhase::empty:
      return unavailable();
    case kit::LoadPhase::failure: {
      auto controller = ref.read(portalServiceRequestDetailsProvider(requestId).notifier());
      return customerPortalSubpage(
          context, "",
          make<Center>(make<Column>(
              WidgetList{make<Text>(std::string(s.srDetailsFailed())), SizedBox::ofHeight(16),
                         keyed<material::TextButton>(
                             Key("portal-sr-details-retry"), std::string(s.retry()),
                             material::ButtonOptions{
                                 .onPressed = [controller] { kit::spawn(controller->retry()); }})},
              FlexOptions{.mainAxisSize = MainAxisSize::min})));
    }
    case kit::LoadPhase::ready:
      break;
  }
  // Every other phase has returned by now. The dereference relies on the rule that the ready phase
  // carries a request.
  const service_requests::ServiceRequestReadModel& request = *state.request;
  const AppLocalizations& l10n = AppLocalizations::of(context);
  WidgetList rows{
      make<InfoRow>(std::string(s.srColumnDevice()),
                    portalServiceRequestDeviceLabel(request.deviceId, options)),
      make<InfoRow>(std::string(s.srDescription()), request.description),
      make<InfoRow>(std::string(s.srColumnPriority()),
                    service_requests::serviceRequestPriorityLabel(request.priority, l10n)),
      make<InfoRow>(std::string(s.srColumnStatus()),
                    service_requests::serviceRequestStatusLabel(request.status, l10n)),
      make<InfoRow>(std::string(s.srColumnCreated()), portalServiceRequestDate(request.createdAt))};
  // The due date is the only optional row; the device row is always present and shows "-" when
  // there is none.
  if (request.dueDate)
    rows.push_back(make<InfoRow>(std::string(s.srColumnDue()), portalServiceRequestDate(*request.dueDate)));
  // The zero padding changes nothing in the layout; it is there to carry the key, as in the
  // unavailable view.
  return keyed<Padding>(
      Key("portal-sr-details"), EdgeInsets::all(0),
      customerPortalSubpage(
          context, std::string(s.srDetailsTitle()),
          make<SingleChildScrollView>(make<Padding>(
              EdgeInsets::all(16),
              make<AppSection>(
                  AppSectionOptions{.title = request.title, .icon = "support_agent"},
                  make<Column>(std::move(rows), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                            .mainAxisSize = MainAxisSize::min}))))));
}

// ---- create

namespace {

bool stillOpenedContext(WidgetRef& ref, const std::optional<ActiveOrganizationContextFingerprint>& opened) {
  std::optional<ActiveOrganizationContextFingerprint> now =
      portalCustomerFingerprint(ref.watch(activeOrganizationPlatformContextProvider));
  // The first test is needed because two empty optionals compare equal: with no fingerprint at
  // opening and none now, `now == opened` alone would report a match.
  return now && now == opened;
}

// Answers through the route's result: true to discard, false to keep editing. The form awaits that
// value and does the closing itself.
class PortalDiscardDialog final : public StatelessWidget {
 public:
  WidgetPtr build(BuildContext& context) const override {
    const CustomerPortalStrings s = CustomerPortalStrings::of(context);
    BuildContext* ctx = &context;
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = std::string(s.srDiscardTitle()),
        .actions =
            {keyed<material::TextButton>(
                 Key("portal-sr-keep-editing"), std::string(s.srKeepEditing()),
                 material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); }}),
             keyed<material::FilledButton>(
                 Key("portal-sr-discard"), std::string(s.srDiscardConfirm()),
                 material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(true); }})},
        .icon = "warning"});
  }
};

// Holds the input and the progress of one open form. `saving_` blocks editing, closing and a
// second send while a request is on its way, and `closed_` makes closing a one-time step. Methods
// that await something take a weak reference first, because the dialog can disappear before they
// resume.
class PortalServiceRequestFormDialogState final : public ConsumerState<PortalServiceRequestFormDialog> {
 public:
  void initState() override {
    // Read once instead of watched: this has to remain the context the form was opened in, so that
    // later comparisons have a fixed side.
    opened_ = portalCustomerFingerprint(ref().read(activeOrganizationPlatformContextProvider));
  }

  WidgetPtr build(BuildContext& context) override {
    const CustomerPortalStrings s = CustomerPortalStrings::of(context);
    const PortalDeviceOptionsState& devices = ref().watch(portalServiceRequestDeviceOptionsProvider);
    // Kept for submit(), which runs outside build and checks the chosen device against the options
    // last shown.
    devices_ = devices;
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList fields;
    auto gap = [&] { fields.push_back(SizedBox::ofHeight(12)); };
    // Stays visible after a failed send until the next valid submit clears the flag.
    if (saveFailed_) {
      TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      fields.push_back(keyed<Text>(Key("portal-sr-save-error"), std::string(s.srSaveError()),
                                   TextOptions{.style = error}));
      gap();
    }
    // The device is optional, so a missing, failed or empty device list only adds a note and the
    // rest of the form can still be sent. The dropdown appears only for a loaded list with at
    // least one device.
    if (!devices) {
      fields.push_back(keyed<Text>(Key("portal-sr-devices-note"), std::string(s.srDevicesLoading())));
      gap();
    } else if (devices->state() == service_requests::ServiceRequestReferenceDataState::failure) {
      fields.push_back(keyed<Text>(Key("portal-sr-devices-note"), std::string(s.srDevicesFailed())));
      gap();
    } else if (devices->state() == service_requests::ServiceRequestReferenceDataState::loaded &&
               devices->devices().empty()) {
      fields.push_back(keyed<Text>(Key("portal-sr-devices-note"), std::string(s.srDevicesEmpty())));
      gap();
    } else if (devices->state() == service_requests::ServiceRequestReferenceDataState::loaded) {
      std::vector<material::DropdownMenuItem<std::string>> items;
      bool known = false;
      for (const service_requests::ServiceRequestDeviceOption& d : devices->devices()) {
        items.push_back({d.id.value(), d.displayName});
        // An unset `deviceId_` equals no option. With d-1 and d-2 offered and d-2 chosen, `known`
        // becomes true; if a reload drops d-2 it stays false and the dropdown shows no selection.
        known |= deviceId_ == d.id;
      }
      // The selection is part of the key, so a different choice gives a new field that starts from
      // `initialValue`: choosing d-2 changes the key from "portal-sr-device-none" to
      // "portal-sr-device-d-2".
      fields.push_back(keyed<shared::controls::AppDropdown<std::string>>(
          Key("portal-sr-device-" + (known ? deviceId_->value() : std::string("none"))),
          shared::controls::AppDropdownOptions<std::string>{
              .label = std::string(s.srDeviceOptional()),
              .items = std::move(items),
              .initialValue = known ? std::optional<std::string>(deviceId_->value()) : std::nullopt,
              .onChanged = [this](const std::string& id) {
                // The submission has already been put together when saving starts, so a later
                // choice is ignored to keep the form in line with what was sent.
                if (saving_) return;
                setState([this, id] { deviceId_ = DeviceId::from(id); });
              }}));
      gap();
    }
    // An owned copy, because the validator outlives this build call.
    const std::string required(s.srRequired());
    auto requiredValidator = [required](const std::string& text) -> std::optional<std::string> {
      // Uses the same trim as submit(), so text made only of spaces is refused here and an
      // accepted field cannot become empty when it is sent.
      if (kit::text::trim(text).empty()) return required;
      return std::nullopt;
    };
    fields.push_back(keyed<shared::controls::AppTextField>(
        Key("portal-sr-title"), shared::controls::AppTextFieldOptions{.controller = title_,
                                                                      .label = std::string(s.srTitleField()),
                                                                      .validator = requiredValidator,
                                                                      .readOnly = saving_}));
    gap();
    fields.push_back(keyed<shared::controls::AppTextField>(
        Key("portal-sr-description"),
        shared::controls::AppTextFieldOptions{.controller = description_,
                                              .label = std::string(s.srDescription()),
                                              .validator = requiredValidator,
                                              .keyboardType = TextInputType::multiline,
                                              .maxLines = 4,
                                              .readOnly = saving_}));
    gap();
    std::vector<material::DropdownMenuItem<service_requests::ServiceRequestPriority>> priorities;
    const AppLocalizations& l10n = AppLocalizations::of(context);
    // The choices are listed by hand, so a new priority value is offered only once it is added
    // here.
    for (service_requests::ServiceRequestPriority p :
         {service_requests::ServiceRequestPriority::low, service_requests::ServiceRequestPriority::normal,
          service_requests::ServiceRequestPriority::high, service_requests::ServiceRequestPriority::critical})
      priorities.push_back({p, service_requests::serviceRequestPriorityLabel(p, l10n)});
    // Keyed by the chosen value for the same reason as the device dropdown.
    fields.push_back(keyed<shared::controls::AppDropdown<service_requests::ServiceRequestPriority>>(
        Key(std::string("portal-sr-priority-") +
            std::string(service_requests::serviceRequestPriorityWire(priority_))),
        shared::controls::AppDropdownOptions<service_requests::ServiceRequestPriority>{
            .label = std::string(s.srColumnPriority()),
            .items = std::move(priorities),
            .initialValue = priority_,
            .onChanged = [this](const service_requests::ServiceRequestPriority& p) {
              if (saving_) return;
              setState([this, p] { priority_ = p; });
            }}));
    WidgetPtr form = make<material::Form>(
        make<AppSection>(
            AppSectionOptions{.title = std::string(s.srFormSection()), .icon = "support_agent"},
            make<Column>(std::move(fields), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                        .mainAxisSize = MainAxisSize::min})),
        material::FormOptions{.controller = form_});
    // Both callbacks stay empty during a save, which leaves the two buttons without an action
    // until the outcome is known.
    std::function<void()> cancel;
    std::function<void()> send;
    if (!saving_) {
      cancel = [this] { kit::spawn(requestClose()); };
      send = [this] { kit::spawn(submit()); };
    }
    // With `canPop` false, a back gesture does not close the form but arrives as a refused pop and
    // goes through requestClose(), like the cancel button. That is why close() removes the route
    // instead of popping it.
    return make<material::PopScope>(
        make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
            .title = std::string(s.srFormTitle()),
            .content = std::move(form),
            .actions = {keyed<material::TextButton>(Key("portal-sr-cancel"), std::string(s.srCancel()),
                                                    material::ButtonOptions{.onPressed = cancel}),
                        keyed<material::FilledButton>(
                            Key("portal-sr-send"), std::string(s.srSend()),
                            material::ButtonOptions{
                                .onPressed = send, .icon = make<Icon>("send"), .loading = saving_})},
            .icon = "add_task",
            .maxWidth = 560}),
        material::PopScope::Options{.canPop = false, .onPopInvoked = [this](bool didPop) {
                                      if (!didPop) kit::spawn(requestClose());
                                    }});
  }

  void dispose() override { ConsumerState<PortalServiceRequestFormDialog>::dispose(); }

 private:
  // Decides whether closing needs a question. Spaces alone do not count as input, and returning
  // the priority to normal makes it clean again. A chosen device keeps the form dirty, as the
  // dropdown has no blank item.
  bool dirty() const {
    return !kit::text::trim(title_->text()).empty() || !kit::text::trim(description_->text()).empty() ||
           priority_ != service_requests::ServiceRequestPriority::normal || deviceId_.has_value();
  }

  void close() {
    // Two paths can lead here, a finished save and a confirmed discard; the flag lets only the
    // first remove the route. The mounted test comes first because context() is used below.
    if (!mounted() || closed_) return;
    closed_ = true;
    // Names the form's own route rather than taking whatever is on top of the navigator.
    material::Navigator::of(context()).removeRoute(route());
  }

  material::RoutePtr route() {
    material::NavigatorState& navigator = material::Navigator::of(context());
    // The first route with the form's name wins, so this relies on one such dialog being open at a
    // time.
    for (const material::RoutePtr& r : navigator.routes())
      if (r->settings().name == kPortalServiceRequestFormRoute) return r;
    return nullptr;
  }

  kit::Future<void> requestClose() {
    // A close request during a save is dropped, so the user stays to see whether the request was
    // accepted.
    if (saving_ || closed_) co_return;
    if (!dirty()) {
      close();
      co_return;
    }
    // Taken before the await, while `this` is certainly valid; afterwards it is the only way to
    // find out whether the object still exists.
    const kit::WeakRef<PortalServiceRequestFormDialogState> alive = alive_.get();
    // A local copy for the builder, which can then run without touching this state object.
    const std::optional<ActiveOrganizationContextFingerprint> opened = opened_;
    material::DialogOptions options{
        .barrierDismissible = false,
        .settings = material::RouteSettings{.name = kPortalServiceRequestDiscardRoute}};
    // The builder and the future are named: g++ 12 destroys a lambda made inside an awaited expression
    // twice.
    auto builder = [opened](BuildContext&) -> WidgetPtr {
      return make<shared::dialogs::DialogContextGuard>(
          make<PortalDiscardDialog>(),
          shared::dialogs::DialogContextGuardOptions{
              .contextMatches = [opened](WidgetRef& r) { return stillOpenedContext(r, opened); }});
    };
    kit::Future<std::optional<bool>> asked =
        material::showDialog<bool>(context(), builder, std::move(options));
    std::optional<bool> answer = co_await std::move(asked);
    // `alive` must be tested first: mounted() is a member call and would use a destroyed object if
    // the state had gone while the question was open.
    if (!alive || !mounted()) co_return;
    // Only an explicit true closes the form. Keep editing gives false, and a dialog that ends
    // without an answer gives an empty optional; both leave the input as it was.
    if (answer == true) close();
  }

  kit::Future<void> submit() {
    if (saving_) co_return;
    // Returns before anything changes, so an earlier save error stays visible while the required
    // fields are being corrected.
    if (!form_->validate()) co_return;
    const kit::WeakRef<PortalServiceRequestFormDialogState> alive = alive_.get();
    // Taken from the fields before saving starts; a title typed as "  Leak " is sent as "Leak".
    PortalServiceRequestSubmission submission{
        .title = std::string(kit::text::trim(title_->text())),
        .description = std::string(kit::text::trim(description_->text())),
        .priority = priority_};
    // A device is sent only if the loaded list still contains it. If d-2 was chosen and a reload
    // dropped it, the request goes out without a device, which matches the dropdown showing no
    // selection.
    if (deviceId_ && devices_ &&
        devices_->state() == service_requests::ServiceRequestReferenceDataState::loaded) {
      for (const service_requests::ServiceRequestDeviceOption& d : devices_->devices())
        if (d.id == *deviceId_) submission.deviceId = deviceId_;
    }
    // Comes before the send, so the fields and buttons are already locked when the coroutine
    // suspends, and the old error disappears as the new attempt starts.
    setState([this] {
      saving_ = true;
      saveFailed_ = false;
    });
    bool failed = false;
    try {
      // The call itself is inside the try, so an exception thrown before a future is returned
      // counts as a failed save too.
      kit::Future<void> sent = widget().onSubmit(std::move(submission));
      co_await std::move(sent);
    } catch (...) {
      // Only a local is set here. Member state must wait for the liveness check below, since the
      // dialog may have gone during the send.
      failed = true;
    }
    if (!alive || !mounted()) co_return;
    if (!failed) {
      // No setState is needed, because the dialog is removed right after this.
      saving_ = false;
      close();
      co_return;
    }
    // The text, priority and device are left alone, so the user can send the same input again.
    setState([this] {
      saving_ = false;
      saveFailed_ = true;
    });
  }

  std::shared_ptr<TextEditingController> title_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> description_ = std::make_shared<TextEditingController>();
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::optional<ActiveOrganizationContextFingerprint> opened_;
  // The options seen by the latest build; empty while they have not arrived.
  PortalDeviceOptionsState devices_;
  std::optional<DeviceId> deviceId_;
  service_requests::ServiceRequestPriority priority_ = service_requests::ServiceRequestPriority::normal;
  bool saving_ = false;
  bool saveFailed_ = false;
  bool closed_ = false;
  kit::WeakFactory<PortalServiceRequestFormDialogState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<StateBase> PortalServiceRequestFormDialog::createState() const {
  return std::make_unique<PortalServiceRequestFormDialogState>();
}

kit::Future<void> showPortalServiceRequestFormDialog(BuildContext& context,
                                                     PortalServiceRequestSubmit onSubmit) {
  // Taken before the dialog opens and copied into the builder, so the guard compares later
  // contexts with this one. The context reference is not used after the await, when its widget may
  // be gone.
  const std::optional<ActiveOrganizationContextFingerprint> opened =
      portalCustomerFingerprint(providerContainerOf(context).read(activeOrganizationPlatformContextProvider));
  material::DialogOptions options{
      .barrierDismissible = false,
      .settings = material::RouteSettings{.name = kPortalServiceRequestFormRoute}};
  // The result is not used: the form removes its own route, and success or failure has already
  // been dealt with inside it.
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
      context,
      [onSubmit, opened](BuildContext&) -> WidgetPtr {
        return make<shared::dialogs::DialogContextGuard>(
            make<PortalServiceRequestFormDialog>(onSubmit),
            shared::dialogs::DialogContextGuardOptions{
                .contextMatches = [opened](WidgetRef& r) { return stillOpenedContext(r, opened); }});
      },
      std::move(options));
  (void)co_await std::move(shown);
}

PortalServiceRequestSubmit portalServiceRequestCreateSubmit(WidgetRef& ref) {
  // The returned function shares ownership of the coordinator, so it still works after `ref` has
  // gone.
  std::shared_ptr<PortalServiceRequestCreateCoordinator> coordinator =
      ref.read(portalServiceRequestCreateCoordinatorProvider);
  return [coordinator](PortalServiceRequestSubmission submission) -> kit::Future<void> {
    // The coroutine is a lambda without captures that receives everything as parameters.
    // Parameters are copied into the coroutine frame, while captures live in the lambda object,
    // which may be destroyed before the await resumes.
    return [](std::shared_ptr<PortalServiceRequestCreateCoordinator> c,
              PortalServiceRequestSubmission in) -> kit::Future<void> {
      // Declared outside the try so it can be examined afterwards; both handlers leave the
      // function, so it always holds a value at the check below.
      std::optional<service_requests::ServiceRequestWriteResult> result;
      try {
        PortalServiceRequestCreateInput input{.title = in.title,
                                              .description = in.description,
                                              .priority = in.priority,
                                              .deviceId = in.deviceId};
        kit::Future<service_requests::ServiceRequestWriteResult> created = c->create(std::move(input));
        result = co_await std::move(created);
      } catch (const PortalServiceRequestMutationBusyException&) {
        // Turned into an exception so the form stays open with its input and shows the save error.
        throw kit::StateError("create_busy");
      } catch (const PortalServiceRequestMutationSupersededException&) {
        // Returns normally, so the form closes as it does after a success and shows no error.
        co_return;
      }
      // A create can finish without throwing and still not succeed; anything other than the
      // success alternative is turned into an exception, because the form recognises failure only
      // that way.
      if (!std::holds_alternative<service_requests::ServiceRequestWriteSuccess>(*result))
        throw kit::StateError("create_failed");
    }(coordinator, std::move(submission));
  };
}

namespace {

// The customer's requests; creating one is offered only while the service-requests module is allowed and
// writable.
class PortalServiceRequestsSlot final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    const kit::AsyncValue<ModuleAccessDecision>& decision =
        ref.watch(currentModuleAccessProvider(service_requests::serviceRequestsModuleKey()));
    const ModuleAccessDecision* value = decision.valueOrNull();
    // The null test must come first: there may be no decision while access is being checked or
    // after the check failed, and then creating is not offered. Allowed but read-only also gives
    // false, and the list is still shown.
    const bool canCreate = value != nullptr && value->isAllowed() && !value->readOnly();
    return kit::ui::make<PortalServiceRequestsSection>(canCreate);
  }
};

}  // namespace

const std::shared_ptr<const CustomerPortalSection>& talvarisCustomerPortalServiceRequestsSection() {
  // Built on the first call and shared from then on, so callers get the same object and the
  // returned reference stays valid.
  static const std::shared_ptr<const CustomerPortalSection> section =
      std::make_shared<const CustomerPortalSection>(
          CustomerPortalSectionKey("service_requests"), service_requests::serviceRequestsModuleKey(), 100,
          "portalServiceRequestListTitle",
          polishText(customerPortalKeyedTextTable(), "portalServiceRequestsUnavailable"), "support_agent",
          [](kit::ui::BuildContext& context) {
            // Looked up on each call in the current context's language, whereas the Polish text
            // above is resolved once, when the section is built.
            return std::string(CustomerPortalTexts::of(context).text("portalServiceRequestsUnavailable"));
          },
          [](kit::ui::BuildContext&, const CustomerPortalData&, const ActiveOrganizationContextFingerprint&) {
            // The data and fingerprint passed in are not used; the widgets below read the active
            // context from its provider and follow its changes themselves.
            return kit::ui::WidgetPtr(kit::ui::make<PortalServiceRequestsSlot>());
          });
  return section;
}

}  // namespace talvaris::customer_portal
