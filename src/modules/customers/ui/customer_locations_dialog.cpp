// The customer locations gate and dialog: the watched availability, the one running deletion with its
// usage check and confirmation, and opening the maps service for the address shown.
#include "src/modules/customers/ui/customer_locations_dialog.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/os/url_launcher.h"
#include "kit/router/location.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/logic/customer_location_controller.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/modules/customers/ui/location_form.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::customers {

namespace {

using namespace kit::ui::widget_names;

// Fixed start of each link built by googleMapsLocationUri. The address is appended only as an
// encoded query value, so it cannot change the host or the path.
constexpr const char* kMapsOrigin = "https://www.google.com";
// Upper bound for the finished link, counted after the address has been encoded. Characters that
// need escaping therefore use up more of it than their plain length suggests.
constexpr std::size_t kMaxLinkLength = 2048;
const char* const kCheckFailed = polishText(customersKeyedTextTable(), "locationCouldNotChecked");
const char* const kInUse = polishText(customersKeyedTextTable(), "locationCannotDeleted");

// A missing context goes in as a null pointer, and the result is optional. The callers compare it
// with the opened fingerprint, and an empty optional never equals a value, so having no context
// counts as a mismatch without a separate test.
std::optional<ActiveOrganizationContextFingerprint> locationsFingerprintOf(
    const std::optional<PlatformContext>& context) {
  return ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
}

// Allows only a settled decision: while access is loading or has failed the answer is no, even if
// an earlier value is still held. The hasValue test must stay ahead of the dereference.
bool accessAllows(const kit::AsyncValue<ModuleAccessDecision>& access) {
  return !access.isLoading() && !access.hasError() && access.hasValue() && access.valueOrNull()->isAllowed();
}

// A plain list of ASCII blanks, independent of the locale. Unlike std::isspace it accepts negative
// char values, so the bytes of non-ASCII letters in an address can be passed as they are.
bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string locationsTitle(const CustomersTexts& strings, const Customer& customer) {
  return fillPlaceholder(strings.text("customerLocationsTitle"), "name", customer.name);
}

// Keeps a single piece of state of its own, deleting_; the locations, load phase and context come
// from providers. Build methods watch those providers, while button callbacks and coroutines read
// them at the moment they act and compare them again after waiting.
class CustomerLocationsDialogState final : public kit::ui::ConsumerState<CustomerLocationsDialog> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const CustomersTexts strings = CustomersTexts::of(context);
    // Checked before any location is fetched, so once the context differs from the opened one the
    // dialog shows just the notice and none of the customer's addresses.
    if (!isContextAvailable())
      return customerLocationsNotice(context, std::string(strings.text("locations")));
    const bool manage = watchLocationsContext(ref(), opening().openedFingerprint);
    (void)ref().watch(customerLocationControllerProvider);
    const kit::LoadPhase phase = ref().watch(customerLocationLoadStateProvider).phase;
    // This goes through controller(), which reads without watching. The watch above, whose result
    // is dropped, is what ties this build to changes in the controller, so it must not be removed
    // as unused.
    const std::vector<CustomerLocation> locations = locationsForCustomer();
    WidgetList actions;
    // Adding is offered once a load has ended well, including with no locations at all. While
    // loading, or after a failed or denied load, the dialog has just its close button here.
    if (manage && (phase == kit::LoadPhase::ready || phase == kit::LoadPhase::empty)) {
      actions.push_back(keyed<material::FilledButton>(
          Key("customer-locations-add"), std::string(strings.text("addLocation")),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(showForm(std::nullopt)); },
                                  .icon = make<kit::ui::Icon>("add", kit::ui::IconOptions{.size = 18})}));
    }
    // Uses the state's own context when pressed instead of capturing the build parameter of the
    // same name, and pops without a result.
    actions.push_back(keyed<material::TextButton>(
        Key("customer-locations-close"), std::string(strings.text("close")),
        material::ButtonOptions{.onPressed = [this] { material::Navigator::of(this->context()).pop(); }}));
    return keyed<shared::dialogs::AppDialog>(
        Key("customer-locations-dialog"),
        shared::dialogs::AppDialogOptions{.title = locationsTitle(strings, opening().customer),
                                          .content = buildBody(context, strings, phase, locations, manage),
                                          .actions = std::move(actions),
                                          .icon = "place",
                                          .maxWidth = 480});
  }

 private:
  const CustomerLocationsOpening& opening() const { return widget().opening; }

  // Watched: the opened fingerprint, snapshot and epoch, the capability, and the customer's organization.
  bool isContextAvailable() {
    // All four values are watched into locals before they are compared. Watching them inside the
    // && chain would skip the later ones after the first mismatch, and the dialog would not be
    // subscribed to them.
    const auto fingerprint = locationsFingerprintOf(ref().watch(activeOrganizationPlatformContextProvider));
    const ActiveOrganizationContextSnapshot snapshot = ref().watch(activeOrganizationContextSnapshotProvider);
    const int epoch = ref().watch(sessionAuthEpochProvider);
    const bool manage = watchLocationsContext(ref(), opening().openedFingerprint);
    return fingerprint == opening().openedFingerprint && snapshot == opening().openedSnapshot &&
           epoch == opening().authEpoch && manage &&
           opening().customer.serviceCompanyId == opening().openedFingerprint.organizationId;
  }

  // The check for opening maps: snapshot and auth epoch, without the fingerprint. mounted() comes
  // first so that ref() is not used once the state has left the tree.
  bool mapContextMatches() {
    return mounted() && ref().read(activeOrganizationContextSnapshotProvider) == opening().openedSnapshot &&
           sessionEpochIsCurrent(ref(), opening().authEpoch);
  }

  // The check for the form and for deletion, made on entry and repeated after each wait in a
  // deletion. It reads instead of watching because it runs outside a build.
  bool fingerprintMatchesNow() {
    return mounted() && locationsFingerprintOf(ref().read(activeOrganizationPlatformContextProvider)) ==
                            opening().openedFingerprint;
  }

  // Coroutines copy this pointer into a local before they wait, so they finish on the controller
  // they started with.
  std::shared_ptr<CustomerLocationController> controller() {
    return ref().read(customerLocationControllerProvider.notifier());
  }

  // The controller's list is not limited to this customer, so it is filtered here. The load phase
  // describes that whole list: it can be ready while this result is empty.
  std::vector<CustomerLocation> locationsForCustomer() {
    std::vector<CustomerLocation> mine;
    for (CustomerLocation& location : controller()->allLocations())
      if (location.customerId == opening().customer.id) mine.push_back(std::move(location));
    return mine;
  }

  WidgetPtr centred(WidgetList children) {
    return make<kit::ui::Center>(make<kit::ui::Column>(
        std::move(children), kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::center,
                                                  .mainAxisSize = kit::ui::MainAxisSize::min}));
  }

  WidgetPtr buildBody(kit::ui::BuildContext& context, const CustomersTexts& strings, kit::LoadPhase phase,
                      const std::vector<CustomerLocation>& locations, bool manage) {
    // Idle looks the same as loading, and denied offers the same retry as failure. Empty and ready
    // both leave the switch, because what is shown next depends on this customer's locations and
    // not on the phase.
    switch (phase) {
      case kit::LoadPhase::idle:
      case kit::LoadPhase::loading:
        return keyed<kit::ui::Column>(
            Key("customer-locations-loading"),
            WidgetList{make<material::CircularProgressIndicator>(), kit::ui::SizedBox::ofHeight(12),
                       make<kit::ui::Text>(std::string(strings.text("loadingLocations")))},
            kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min});
      case kit::LoadPhase::failure:
      case kit::LoadPhase::denied:
        return keyed<kit::ui::Column>(
            Key("customer-locations-failure"),
            WidgetList{make<kit::ui::Text>(std::string(strings.text("locationsCouldNotLoaded"))),
                       kit::ui::SizedBox::ofHeight(12),
                       keyed<material::FilledButton>(
                           Key("customer-locations-retry"), std::string(strings.text("dashboardRetry")),
                           material::ButtonOptions{
                               .onPressed = [this] { kit::spawn(controller()->loadLocations()); },
                               .icon = make<kit::ui::Icon>("refresh", kit::ui::IconOptions{.size = 18})})},
            kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min});
      case kit::LoadPhase::empty:
      case kit::LoadPhase::ready:
        break;
    }
    // Reached in phase empty, and also in phase ready when the loaded locations all belong to
    // other customers.
    if (locations.empty()) {
      return centred({keyed<kit::ui::Text>(Key("customer-locations-empty"),
                                           std::string(strings.text("noCustomerLocations")))});
    }
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList sections;
    for (const CustomerLocation& location : locations) {
      // The gap goes before each section except the first, so three locations give five children:
      // three sections and two gaps.
      if (!sections.empty()) sections.push_back(kit::ui::SizedBox::ofHeight(12));
      sections.push_back(locationSection(strings, theme, location, manage));
    }
    return make<kit::ui::Column>(
        std::move(sections), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                  .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  WidgetPtr locationSection(const CustomersTexts& strings, const material::ThemeData& theme,
                            const CustomerLocation& location, bool manage) {
    // May be empty. The text then falls back to "-", while the optional itself goes to
    // googleMapsLocationUri, so the dash is never searched for on a map.
    const std::optional<std::string> shown = location.displayAddress();
    WidgetList title{make<kit::ui::Icon>("place", kit::ui::IconOptions{.size = 20}),
                     kit::ui::SizedBox::ofWidth(8),
                     make<kit::ui::Expanded>(make<kit::ui::Text>(
                         location.name, kit::ui::TextOptions{.style = theme.textTheme.titleSmall}))};
    if (manage) {
      // One running deletion turns off edit and delete on every location, not just on its own row,
      // by handing the buttons empty callbacks.
      const bool idle = !deleting_;
      title.push_back(keyed<material::IconButton>(
          Key("customer-location-edit-" + location.id.value()), "edit",
          material::IconButtonOptions{
              .onPressed = idle ? std::function<void()>([this, location] { kit::spawn(showForm(location)); })
                                : std::function<void()>(),
              .tooltip = std::string(strings.text("partsTableEdit"))}));
      title.push_back(keyed<material::IconButton>(
          Key("customer-location-delete-" + location.id.value()), "delete",
          material::IconButtonOptions{.onPressed = idle ? std::function<void()>([this, location] {
                                        kit::spawn(deleteLocation(location));
                                      })
                                                        : std::function<void()>(),
                                      .tooltip = std::string(strings.text("partsTableDelete"))}));
    }
    WidgetList body{
        make<kit::ui::Row>(std::move(title)),
        keyed<kit::ui::Text>(Key("customer-location-address-" + location.id.value()), shown.value_or("-"),
                             kit::ui::TextOptions{.style = theme.textTheme.bodyMedium})};
    // The link is built here only to learn whether one exists: an absent, blank or overlong
    // address gets no map buttons. openMap builds it again from the data current at the tap.
    if (googleMapsLocationUri(shown, LocationMapAction::map)) {
      body.push_back(make<kit::ui::Row>(WidgetList{
          keyed<material::TextButton>(
              Key("customer-location-map-" + location.id.value()),
              std::string(strings.text("locationMapsOpen")),
              material::ButtonOptions{
                  .onPressed = [this, location] { kit::spawn(openMap(location, LocationMapAction::map)); },
                  .icon = make<kit::ui::Icon>("open_in_new", kit::ui::IconOptions{.size = 18})}),
          keyed<material::TextButton>(
              Key("customer-location-directions-" + location.id.value()),
              std::string(strings.text("locationMapsDirections")),
              material::ButtonOptions{
                  .onPressed = [this,
                                location] { kit::spawn(openMap(location, LocationMapAction::directions)); },
                  .icon = make<kit::ui::Icon>("directions", kit::ui::IconOptions{.size = 18})})}));
    }
    return keyed<kit::ui::Column>(
        Key("customer-location-" + location.id.value()), std::move(body),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  // Callers come here after waiting, so the state may already be gone; then nothing is shown. The
  // text is looked up at this moment, in the language of the current context.
  void showSnack(const std::string& key) {
    if (!mounted()) return;
    const CustomersTexts strings = CustomersTexts::of(context());
    material::ScaffoldMessenger::of(context()).showSnackBar({.content = std::string(strings.text(key))});
  }

  // An empty location means adding and a given one means editing that location.
  kit::Future<void> showForm(std::optional<CustomerLocation> location) {
    // Members are used after co_await in these coroutines, so self is held until the coroutine
    // ends. mounted() tells separately whether the state is still in the tree.
    auto self = retain();
    if (!fingerprintMatchesNow()) co_return;
    std::shared_ptr<CustomerLocationController> locations = controller();
    // Taken before location is moved into the form call below, and captured by value, so the save
    // does not depend on the moved-from optional.
    const bool adding = !location;
    // A stored change whose list reload failed is still saved: the form closes, the list shows its failure.
    CustomerLocationSave save = [locations, adding](CustomerLocation draft) -> kit::Future<void> {
      // Just the reload failure is swallowed. Any other exception leaves through the returned
      // future and reaches whoever awaits the save, so a change that was not stored does not pass
      // as saved.
      try {
        if (adding) {
          co_await locations->addLocation(std::move(draft));
        } else {
          co_await locations->updateLocation(std::move(draft));
        }
      } catch (const CustomerLocationsReloadFailed&) {
      }
    };
    co_await showCustomerLocationForm(context(), opening().customer.id, std::move(location),
                                      opening().openedFingerprint, std::move(save));
  }

  kit::Future<void> deleteLocation(CustomerLocation location) {
    auto self = retain();
    // A second request while one deletion runs is dropped, not queued.
    if (deleting_ || !fingerprintMatchesNow()) co_return;
    // Set before the first wait, so another tap during the usage check or the confirmation already
    // finds deleting_ filled.
    setState([this, &location] { deleting_ = location.id; });
    co_await runDeletion(location);
    // runDeletion catches the failures of both its controller calls, so they do not skip this
    // reset and leave the buttons turned off.
    if (mounted()) setState([this] { deleting_.reset(); });
  }

  // Runs in a fixed order: usage check, confirmation, deletion. Each wait gives the organization
  // time to change, so the fingerprint is compared again before the next step or message.
  kit::Future<void> runDeletion(CustomerLocation location) {
    auto self = retain();
    std::shared_ptr<CustomerLocationController> locations = controller();
    bool inUse = false;
    try {
      // An exception here ends the deletion: when it is unknown whether the location is in use,
      // the user is not asked and nothing is deleted.
      inUse = co_await locations->isLocationInUse(location.id);
    } catch (...) {
      if (fingerprintMatchesNow()) showSnack(kCheckFailed);
      co_return;
    }
    // Also guards the context() calls below, since it fails when the state is no longer mounted.
    if (!fingerprintMatchesNow()) co_return;
    if (inUse) {
      showSnack(kInUse);
      co_return;
    }
    const CustomersTexts strings = CustomersTexts::of(context());
    shared::dialogs::AppConfirmDialogOptions confirm{
        .title = std::string(strings.text("deleteLocation")),
        .message = fillPlaceholder(strings.text("deleteLocationPrompt"), "name", location.name)};
    std::optional<bool> answer =
        co_await shared::dialogs::showAppConfirmDialog(context(), std::move(confirm));
    // Closing the confirmation without an answer gives an empty optional, which differs from true
    // just as false does, so both cancel. The context is compared again because the user may take
    // any length of time to answer.
    if (!fingerprintMatchesNow() || answer != true) co_return;
    bool failed = false;
    try {
      co_await locations->deleteLocation(location.id);
    } catch (const CustomerLocationsReloadFailed&) {
      // Deleted; the list shows its own failure.
    } catch (...) {
      // Reached for errors other than the reload failure, which the handler above takes first;
      // swapping the two handlers would not compile, as the catch-all must come last.
      failed = true;
    }
    if (failed && fingerprintMatchesNow()) showSnack(kCheckFailed);
  }

  // The location is the copy captured when the button was built and may be out of date. Everything
  // is therefore checked again at the tap, and each failed check ends silently; a message appears
  // only when launching itself fails.
  kit::Future<void> openMap(CustomerLocation location, LocationMapAction action) {
    auto self = retain();
    if (!mapContextMatches()) co_return;
    std::function<bool()> canOpen = ref().read(locationMapCanOpenProvider);
    if (!canOpen()) co_return;
    // During a reload or after a failed one the list cannot confirm the address, so nothing is
    // opened.
    if (controller()->loadState().phase != kit::LoadPhase::ready) co_return;
    std::optional<CustomerLocation> now;
    // Looks for the same id under the same customer. A location deleted or moved to another
    // customer since the build leaves now empty.
    for (const CustomerLocation& l : controller()->allLocations())
      if (l.id == location.id && l.customerId == opening().customer.id) now = l;
    // The address must still be the one on the button. If the row was built with "Main St 5" and
    // the list now says "Main St 7", the tap does nothing instead of opening an address the user
    // did not see.
    if (!now || now->displayAddress() != location.displayAddress()) co_return;
    std::optional<std::string> link = googleMapsLocationUri(now->displayAddress(), action);
    if (!link) co_return;
    std::function<kit::Future<bool>(const std::string&)> launch = ref().read(locationMapLaunchProvider);
    bool opened = false;
    try {
      // A launcher that answers false and one that throws end the same way, with opened false.
      opened = co_await launch(*link);
    } catch (...) {
      opened = false;
    }
    if (!opened && mapContextMatches()) showSnack("locationMapsOpenFailed");
  }

  // Filled from the usage check until the deletion ends, so it also covers the time the
  // confirmation is open. Empty means no deletion is running.
  std::optional<CustomerLocationId> deleting_;
};

}  // namespace

// Gives no link for an address that is absent, has nothing but blanks, or makes the link too long;
// callers take that as nothing to open.
std::optional<std::string> googleMapsLocationUri(const std::optional<std::string>& address,
                                                 LocationMapAction action) {
  if (!address) return std::nullopt;
  std::string normalised;
  bool pendingBlank = false;
  for (char c : *address) {
    if (isWhiteSpace(c)) {
      // A run of blanks is only remembered here and written as one space when the next visible
      // character arrives. Leading blanks are dropped because normalised is still empty, trailing
      // ones because no character follows: "  Main  St 5 " becomes "Main St 5".
      pendingBlank = !normalised.empty();
      continue;
    }
    if (pendingBlank) normalised.push_back(' ');
    pendingBlank = false;
    normalised.push_back(c);
  }
  if (normalised.empty()) return std::nullopt;
  const bool directions = action == LocationMapAction::directions;
  // For the map action the fixed part is 48 characters long, "/maps/search/?api=1&query=" after
  // the origin; for directions it is 51, with "/maps/dir/" and "destination=".
  std::string link = std::string(kMapsOrigin) + (directions ? "/maps/dir/" : "/maps/search/") + "?api=1&" +
                     (directions ? "destination=" : "query=") + kit::router::encodeQueryComponent(normalised);
  // An overlong link is refused, not cut, since a shortened address could point elsewhere. Exactly
  // 2048 still passes, which leaves 2000 encoded characters for a map search.
  if (link.size() > kMaxLinkLength) return std::nullopt;
  return link;
}

const kit::Provider<std::function<kit::Future<bool>(const std::string&)>> locationMapLaunchProvider =
    kit::Provider<std::function<kit::Future<bool>(const std::string&)>>([](kit::Ref& ref) {
      // Copied because ref is a reference parameter of this callback, while the returned function
      // is called later.
      kit::Ref captured = ref;
      return std::function<kit::Future<bool>(const std::string&)>([captured](const std::string& link) {
        // The launcher is looked up at each call, so the function does not hold on to the one
        // present when the provider was created.
        std::shared_ptr<kit::UrlLauncher> launcher = captured.read(appUrlLauncherProvider);
        return launcher->launch(link);
      });
    }).named("locationMapLaunchProvider");

// Provides a function and not a ready answer, so that openMap gets the state at the moment of the
// tap.
const kit::Provider<std::function<bool()>> locationMapCanOpenProvider =
    kit::Provider<std::function<bool()>>([](kit::Ref& ref) {
      kit::Ref captured = ref;
      return std::function<bool()>([captured] {
        // The returned function may be kept longer than the ref stays mounted, so this comes
        // before the reads; the answer is then no.
        if (!captured.mounted()) return false;
        // Module access is needed as well as the capability. The dialog's own context check does
        // not cover it, so openMap relies on this line for it.
        if (!accessAllows(captured.read(currentModuleAccessProvider(locationsModuleKey)))) return false;
        return currentPersonCanPerform(captured, customers::kLocationsManageCapability);
      });
    }).named("locationMapCanOpenProvider");

// Makes the same comparisons as the dialog's isContextAvailable and adds module access. When one
// of them stops holding, the notice takes the dialog's place, and work still waiting in the dialog
// stops at its mounted() checks.
WidgetPtr LocationsCustomerModuleActionGate::build(kit::ui::BuildContext& context,
                                                   kit::ui::WidgetRef& ref) const {
  // As in the dialog, each value is watched before the comparison, so a mismatch in one does not
  // leave the others unwatched.
  const bool allowed = accessAllows(ref.watch(currentModuleAccessProvider(locationsModuleKey)));
  const auto fingerprint = locationsFingerprintOf(ref.watch(activeOrganizationPlatformContextProvider));
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  const bool manage = watchLocationsContext(ref, opening.openedFingerprint);
  if (allowed && fingerprint == opening.openedFingerprint && snapshot == opening.openedSnapshot &&
      epoch == opening.authEpoch && manage &&
      opening.customer.serviceCompanyId == opening.openedFingerprint.organizationId) {
    return make<CustomerLocationsDialog>(opening);
  }
  return customerLocationsNotice(context, std::string(CustomersTexts::of(context).text("locations")));
}

std::unique_ptr<kit::ui::StateBase> CustomerLocationsDialog::createState() const {
  return std::make_unique<CustomerLocationsDialogState>();
}

// Finishes when the dialog closes, and its bool result is dropped. The opening is moved into the
// gate, so the caller need not keep it.
kit::Future<void> showCustomerLocations(kit::ui::BuildContext& context, CustomerLocationsOpening opening) {
  WidgetPtr gate = make<LocationsCustomerModuleActionGate>(std::move(opening));
  // A tap outside does not close the dialog, so a running deletion is not cut off by a stray tap.
  material::DialogOptions options{.barrierDismissible = false};
  co_await material::showDialog<bool>(context, gate, std::move(options));
}

}  // namespace talvaris::customers
