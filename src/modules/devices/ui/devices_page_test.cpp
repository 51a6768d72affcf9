// The devices page and the device form dialog, headless: ownership and access, the archive flow with
// its confirmation and blocker messages, and the form's assignment state machine, conflict reload and
// context guard.
#include <gtest/gtest.h>

#include "kit/state/notifier_provider.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/modules/devices/logic/device_controller.h"
#include "src/modules/devices/testing/device_test_support.h"
#include "src/modules/devices/ui/device_form_dialog.h"
#include "src/modules/devices/ui/devices_page.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/organizations/testing/module_access_test_sources.h"
#include "src/platform/membership_role.h"
#include "src/testing/screen_action.h"

namespace talvaris::devices {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;

// The role decides what the page offers: "owner" gets the list and its actions, "member" only the
// denial. actingContext takes the role first, the reverse of the order here, and both are strings,
// so swapped arguments would still compile.
PlatformContext workspaceContext(const std::string& organization, const std::string& role) {
  return talvaris::testing::actingContext(role, organization);
}

// Gives every organization the same data. `data` is read at the moment of the call, so a test can
// replace it after the app is built, as long as it does so before the form opens.
struct ScriptedFormData final : OrganizationDeviceFormReferenceDataSource {
  DeviceFormReferenceData data;
  kit::Future<DeviceFormReferenceData> getForOrganization(OrganizationId) const override {
    return kit::Future<DeviceFormReferenceData>::ready(data);
  }
};

// The i-th match of a finder, found now.
kit::ui::Finder nthOf(kit::ui::WidgetTester& tester, const kit::ui::Finder& finder, std::size_t i) {
  // The match is pinned by its address, not by its index. Once a rebuild has replaced the elements
  // the finder has to be taken anew, as the archive test does after cancelling. With i past the
  // end `chosen` is null, and since no element has a null address the finder then matches nothing.
  std::vector<kit::ui::Element*> all = tester.findAll(finder);
  kit::ui::Element* chosen = i < all.size() ? all[i] : nullptr;
  return find::byPredicate("match " + std::to_string(i) + " of " + finder.description(),
                           [chosen](const kit::ui::Element& e) { return &e == chosen; });
}

// Looks only inside the segmented button, so the same word elsewhere in the tree cannot be hit.
kit::ui::Finder segment(const std::string& label) {
  return find::descendant(find::byType<material::SegmentedButton<bool>>(), find::text(label));
}

// Kept in a base class because bases are built before members and destroyed after them: PageApp's
// `tester` takes these sources in its initializer, and its overrides go on reading `context` and
// `pushed` through `this`.
struct PageSources {
  // A state provider, so that setContext can change the context while the page is on screen. It
  // starts as the owner of org-1, the organization whose lists PageApp fills.
  kit::StateProvider<std::optional<PlatformContext>> context{
      [](kit::Ref&) { return std::optional<PlatformContext>(workspaceContext("org-1", "owner")); }};
  std::shared_ptr<testing::ScriptedDeviceStore> store = std::make_shared<testing::ScriptedDeviceStore>();
  std::shared_ptr<testing::FixedLabels> labels = std::make_shared<testing::FixedLabels>();
  std::shared_ptr<ScriptedFormData> form = std::make_shared<ScriptedFormData>();
  // The locations the page asked to open, in order.
  std::vector<std::string> pushed;
};

// The page inside a running app, already loaded when the constructor returns. The store is filled
// after the tester exists but before the first pump, so the page's first read finds the devices.
// Its overrides hold `this`, so an instance must stay where it was built.
struct PageApp : PageSources {
  explicit PageApp(std::string ownership = "all", kit::ui::Size size = {1400, 800})
      : tester(
            {.surfaceSize = size,
             .overrides = {activeOrganizationPlatformContextProvider.overrideWith(
                               [this](kit::Ref& ref) { return ref.watch(context); }),
                           currentOrganizationMemberCapabilityKeysProvider.overrideWith(
                               [](kit::Ref&) { return kit::Future<std::set<std::string>>::ready({}); }),
                           organizationDeviceStoreProvider.overrideWithValue(store),
                           organizationDeviceReferenceLabelsSourceProvider.overrideWithValue(labels),
                           organizationDeviceFormReferenceDataSourceProvider.overrideWithValue(form),
                           devicesPushLocationProvider.overrideWithValue([this](const std::string& location) {
                             // The returned future is already complete, as if the opened page had
                             // closed at once. One tap on a row therefore covers both the opening
                             // and the return with its second read of the list.
                             pushed.push_back(location);
                             return kit::Future<void>::ready();
                           })}}) {
    // One device for each kind of assignment: d-1 has a known customer, d-2 has none and so is the
    // company's own, d-3 names a customer missing from the form's options. Tests address them by
    // position (0, 1, 2), so the order must stay.
    store->active["org-1"] = {testing::makeDevice("d-1", "Viessmann", "c-1"),
                              testing::makeDevice("d-2", "Bosch"),
                              testing::makeDevice("d-3", "Vaillant", "c-404")};
    // Only d-1 gets a location, and l-1 is a site of its customer c-1 in the form data below.
    store->active["org-1"][0].locationId = CustomerLocationId::require("l-1");
    store->archived["org-1"] = {testing::makeDevice("d-9", "Junkers")};
    // c-1 has a single site and c-2 has two. The assignment test depends on that difference: the
    // single site is chosen by itself, of two none is.
    form->data = DeviceFormReferenceData(DeviceFormReferenceData::Parts{
        .customers = {{CustomerId::require("c-1"), "Mleczarnia Łowicz"},
                      {CustomerId::require("c-2"), "Ciepłownia Gdańsk"}},
        .locations = {{CustomerLocationId::require("l-1"), CustomerId::require("c-1"), "Hala produkcyjna"},
                      {CustomerLocationId::require("l-2"), CustomerId::require("c-2"), "Kotłownia"},
                      {CustomerLocationId::require("l-3"), CustomerId::require("c-2"), "Magazyn"}}});
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this, ownership](BuildContext& c) -> WidgetPtr {
          // FormApp opens its dialogs from this context, which lies below MaterialApp. It is null
          // until the first pump has run the builder.
          home = &c;
          return make<material::Scaffold>(material::ScaffoldOptions{.body = make<DevicesPage>(ownership)});
        }}));
    tester.pumpAndSettle();
  }
  // Does not pump. The caller decides whether to look at the first frame after the change or at
  // the settled end state.
  void setContext(std::optional<PlatformContext> next) {
    tester.container().read(context.notifier())->setState(std::move(next));
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  kit::ui::WidgetTester tester;
  BuildContext* home = nullptr;
};

TEST(DevicesPage, OwnershipPicksTheTitleAndTheRows) {
  struct Case {
    const char* ownership;
    const char* title;
    std::vector<std::string> shown, hidden;
  };
  // The Vaillant counts as customer equipment although its customer is unknown: having a customer
  // id is enough. An ownership the page does not know shows the same title and rows as "all".
  for (const Case& c : {Case{"all", "Devices", {"Viessmann", "Bosch"}, {}},
                        Case{"owned", "My machines", {"Bosch"}, {"Viessmann", "Vaillant"}},
                        Case{"customers", "Customer equipment", {"Viessmann", "Vaillant"}, {"Bosch"}},
                        Case{"anything", "Devices", {"Viessmann", "Bosch"}, {}}}) {
    SCOPED_TRACE(c.ownership);
    // A new app for each case, as the ownership is fixed when the page is made.
    PageApp app(c.ownership);
    EXPECT_TRUE(app.shows(c.title));
    for (const std::string& t : c.shown) EXPECT_TRUE(app.shows(t)) << t;
    for (const std::string& t : c.hidden) EXPECT_FALSE(app.shows(t)) << t;
  }
  PageApp app;
  EXPECT_TRUE(app.shows("Mleczarnia Łowicz"));
  EXPECT_TRUE(app.shows("Hala produkcyjna"));
  EXPECT_TRUE(app.shows("Company device"));
  EXPECT_GE(app.tester.count(find::text("—")), 2u);  // the unknown customer, and the missing locations
  EXPECT_TRUE(app.shows("Add device"));
}

TEST(DevicesPage, AMemberWithoutViewSeesOnlyTheDenial) {
  PageApp app;
  // The app starts as an owner with the list loaded, so the change has to remove rows that are
  // already on screen and not merely keep them from appearing.
  app.setContext(workspaceContext("org-1", "member"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Access denied to devices."));
  EXPECT_FALSE(app.shows("Viessmann"));
}

TEST(DevicesPage, SearchArchiveAndReturningFromADevicePage) {
  PageApp app;
  // Finding by type works because the page holds one editable text, its search field. The count
  // below checks that the field survives an empty result; otherwise the search could not be
  // changed any more.
  app.tester.enterText(find::byType<kit::ui::EditableText>(), "nic takiego");
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("No search results."));
  EXPECT_EQ(app.tester.count(find::byType<kit::ui::EditableText>()), 1u);
  app.tester.enterText(find::byType<kit::ui::EditableText>(), "  ");  // blanks: no search
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Bosch"));

  // Counted after the searches, so that only calls made by the tap can raise the number.
  const std::size_t lists = app.store->calls.size();
  app.tester.tap(find::text("Bosch"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.pushed, std::vector<std::string>{"/devices/d-2"});
  EXPECT_GT(app.store->calls.size(), lists);  // the list was read again

  app.tester.tap(segment("Archive"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Junkers"));
  EXPECT_TRUE(app.tester.exists(find::icon("unarchive")));
  // An archived row offers restoring in place of editing.
  EXPECT_FALSE(app.tester.exists(find::icon("edit")));
  app.tester.tap(find::text("Junkers"));  // archived rows do not open
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.pushed.size(), 1u);
  // Emptying the store does not touch the screen. Going to Active and back makes the page read the
  // archive again.
  app.store->archived["org-1"].clear();
  app.tester.tap(segment("Active"));
  app.tester.pumpAndSettle();
  app.tester.tap(segment("Archive"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("No archived devices."));
}

TEST(DevicesPage, AReloadShowsAChangedAssignmentInItsRow) {
  PageApp app;
  ASSERT_EQ(app.tester.count(find::text("Mleczarnia Łowicz")), 1u);
  // Only the ids of the assignment change, while the row's own texts such as "Bosch" stay equal. A
  // row that compared just those texts would keep showing the old customer.
  app.store->active["org-1"][1].customerId =
      CustomerId::require("c-1");  // Bosch now belongs to the customer, same texts
  app.store->active["org-1"][1].locationId = CustomerLocationId::require("l-1");
  app.tester.tap(find::text("Bosch"));  // back from its page, the list is read again
  app.tester.pumpAndSettle();
  // One match for the Viessmann as before, the second for the Bosch.
  EXPECT_EQ(app.tester.count(find::text("Mleczarnia Łowicz")), 2u);
  EXPECT_EQ(app.tester.count(find::text("Hala produkcyjna")), 2u);
}

TEST(DevicesPage, ArchivingAsksOnceAndShowsTheBlockers) {
  using Code = DeviceArchiveBlockerCode;
  PageApp app;
  // The refusal is scripted from the start but comes into play only after confirming, so the
  // cancelled first attempt never meets it.
  app.store->archiveOutcome = DeviceArchiveOutcome::blocked({Code::openServiceRequest});
  auto archiveButtons = find::icon("archive");
  // Three active devices, one icon each, so the "Archive" segment adds none to the count and index
  // 1 is the second row.
  ASSERT_EQ(app.tester.count(archiveButtons), 3u);
  // Taken once for both taps. No pump runs between them, so the second tap hits the very same
  // button before the page can redraw.
  kit::ui::Finder boschArchive = nthOf(app.tester, archiveButtons, 1);
  app.tester.tap(boschArchive);
  app.tester.tap(boschArchive);  // a double click: the second is ignored while the flow runs
  app.tester.pumpAndSettle();
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.tester.count(find::byKey(kit::ui::Key("device_archive_confirm_dialog"))), 1u);
  // The serial number shows that the dialog asks about the second row and not another one.
  EXPECT_TRUE(app.tester.exists(find::textContaining("SN: SN-d-2")));
  app.tester.tap(find::byKey(kit::ui::Key("device_archive_cancel_button")));
  app.tester.pumpAndSettle();
  // `calls` records list reads as well, so the check goes by the prefix of a write and not by the
  // size.
  EXPECT_TRUE(std::none_of(app.store->calls.begin(), app.store->calls.end(),
                           [](const std::string& c) { return c.starts_with("archive:"); }));

  app.tester.tap(nthOf(app.tester, archiveButtons, 1));  // cancelling allows a new attempt
  app.tester.pumpAndSettle();
  app.tester.tap(find::byKey(kit::ui::Key("device_archive_confirm_button")));
  app.tester.pumpAndSettle();
  // A blocked archive is an ordinary outcome, not an exception. The page turns its code into a
  // sentence for the user and the device stays in the list.
  EXPECT_TRUE(app.shows(
      "Cannot archive the device because it has an open service request. Close the request and try again."));
  EXPECT_TRUE(app.shows("Bosch"));
}

// An archive or restore that was stored but whose list could not be read again shows the list's failure,
// not a failed operation.
TEST(DevicesPage, AnArchiveWhoseReloadFailsShowsTheListFailureOnly) {
  for (bool restore : {false, true}) {
    SCOPED_TRACE(restore ? "restore" : "archive");
    PageApp app;
    if (restore) {
      app.tester.tap(segment("Archive"));
      app.tester.pumpAndSettle();
    }
    // Set only after the list in view has loaded, so the first read succeeds and just the one
    // following the write fails.
    app.store->failList = std::make_exception_ptr(kit::StateError("list unavailable"));
    // Restoring runs through the same confirmation dialog, which is why one button key serves both
    // passes.
    app.tester.tap(nthOf(app.tester, find::icon(restore ? "unarchive" : "archive"), 0));
    app.tester.pumpAndSettle();
    app.tester.tap(find::byKey(kit::ui::Key("device_archive_confirm_button")));
    app.tester.pumpAndSettle();
    // Exactly one write: the failed reload must not cause the write to be sent a second time.
    EXPECT_EQ(std::count_if(app.store->calls.begin(), app.store->calls.end(),
                            [restore](const std::string& c) {
                              return c.starts_with(restore ? "restore:" : "archive:");
                            }),
              1);
    // These two messages would tell the user that nothing was stored and invite another attempt.
    // Only the list's own message is right here.
    EXPECT_FALSE(app.shows("Could not archive the device. Please try again."));
    EXPECT_FALSE(app.shows("Could not complete the device operation."));
    EXPECT_TRUE(app.shows("Could not load devices."));
  }
}

TEST(DevicesPage, AContextChangeClosesTheConfirmationWithoutAWrite) {
  PageApp app;
  app.tester.tap(nthOf(app.tester, find::icon("archive"), 0));
  app.tester.pumpAndSettle();
  ASSERT_EQ(app.tester.count(find::byKey(kit::ui::Key("device_archive_confirm_dialog"))), 1u);
  // The dialog was opened for a device of org-1. If it outlived the change, confirming would act
  // on that device while org-2 is active.
  app.setContext(workspaceContext("org-2", "owner"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.tester.count(find::byKey(kit::ui::Key("device_archive_confirm_dialog"))), 0u);
  EXPECT_TRUE(std::none_of(app.store->calls.begin(), app.store->calls.end(),
                           [](const std::string& c) { return c.starts_with("archive:"); }));
}

// --- the form ---

struct FormApp : PageApp {
  // Opens the edit form for a given device, the add form without one, and returns once the form
  // has settled. The future completes when the dialog closes: true after a save, false when the
  // context guard closes it.
  kit::Future<std::optional<bool>> open(std::optional<Device> device = std::nullopt) {
    // The fingerprint records the context in force at opening, and the form measures later changes
    // against it. A context must be set here, since the optional is dereferenced without a check.
    ActiveOrganizationContextFingerprint fp = *ActiveOrganizationContextFingerprint::tryFrom(
        &*tester.container().read(activeOrganizationPlatformContextProvider));
    auto result = material::showDialog<bool>(*home, [fp, device](BuildContext&) -> WidgetPtr {
      if (device) return make<EditDeviceDialog>(*device, fp);
      return make<AddDeviceDialog>(fp);
    });
    tester.pumpAndSettle();
    return result;
  }
  // The save button is found by its semantics id, which the add and the edit form share.
  bool saveEnabled() { return tester.isEnabled(find::semanticsId("device_form_save")); }
  // Goes from the label up to its text field and from there down to the editor, so `label` must be
  // the label's exact text. The new text replaces the old, and an empty string clears the field.
  void fill(const std::string& label, const std::string& text) {
    tester.enterText(
        find::descendant(find::ancestor(find::text(label), find::byType<kit::ui::material::TextField>()),
                         find::byType<kit::ui::EditableText>()),
        text);
    tester.pumpAndSettle();
  }
  // The form for a new device, or for the second stored one, filled with a Buderus GB192i, serial 77.
  kit::Future<std::optional<bool>> openFilled(bool editing) {
    // The second device has no customer, so the assignment is complete from the start in both
    // forms and only the three typed fields matter.
    auto result = editing ? open(store->active["org-1"][1]) : open();
    fill("Manufacturer", "Buderus");
    fill("Model", "GB192i");
    fill("Serial number", "77");
    return result;
  }
};

TEST(DeviceFormDialog, ANewDeviceStartsAsACompanyDeviceAndSavesOnceFilled) {
  FormApp app;
  auto result = app.open();
  EXPECT_TRUE(app.shows("Company device"));
  // The button can be pressed on an empty form: the press runs the validation, which marks the
  // fields and stores nothing.
  app.tester.tap(find::semanticsId("device_form_save"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Required field"));
  EXPECT_TRUE(app.store->added.empty());
  // Typed with blanks around it to show that the stored name is trimmed: " Buderus " becomes
  // "Buderus".
  app.fill("Manufacturer", " Buderus ");
  app.fill("Model", "Logamax plus GB192i");
  app.fill("Serial number", "7736701392");
  EXPECT_TRUE(app.saveEnabled());
  app.tester.tap(find::semanticsId("device_form_save"));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(result.isReady());
  EXPECT_EQ(result.value(), std::optional<bool>(true));
  ASSERT_EQ(app.store->added.size(), 1u);
  EXPECT_EQ(app.store->added[0].manufacturer, "Buderus");
  EXPECT_FALSE(app.store->added[0].customerId.has_value());
}

TEST(DeviceFormDialog, TheAssignmentStateMachine) {
  {
    SCOPED_TRACE("customer mode needs a customer; one site is chosen, several are not");
    FormApp app;
    auto result = app.open();
    app.fill("Manufacturer", "Buderus");
    app.fill("Model", "GB192i");
    app.fill("Serial number", "1");
    kit::ui::material::selectDropdownItem(app.tester, find::semanticsId("device_assignment"),
                                          "Customer device");
    app.tester.pumpAndSettle();
    // The three required fields are filled, so it is the missing customer alone that switches
    // saving off.
    EXPECT_FALSE(app.saveEnabled());
    kit::ui::material::selectDropdownItem(app.tester, find::semanticsId("device_customer"),
                                          "Mleczarnia Łowicz");
    app.tester.pumpAndSettle();
    EXPECT_TRUE(app.saveEnabled());
    EXPECT_TRUE(app.shows("Hala produkcyjna"));
    // The site chosen for c-1 must not carry over to another customer. c-2 has two sites, so the
    // form falls back to "No location" and leaves the choice to the user.
    kit::ui::material::selectDropdownItem(app.tester, find::semanticsId("device_customer"),
                                          "Ciepłownia Gdańsk");
    app.tester.pumpAndSettle();
    EXPECT_TRUE(app.shows("No location"));
    app.tester.tap(find::semanticsId("device_form_save"));
    app.tester.pumpAndSettle();
    ASSERT_EQ(app.store->added.size(), 1u);
    EXPECT_EQ(app.store->added[0].customerId, std::optional<std::string>("c-2"));
    // A customer without a site is a valid assignment and is stored as such.
    EXPECT_FALSE(app.store->added[0].locationId.has_value());
  }
  {
    SCOPED_TRACE("a saved customer missing from the options blocks saving");
    FormApp app;
    // c-404 is in the device but not among the form's customers. Saving is refused rather than
    // dropping or replacing the assignment silently.
    auto result = app.open(app.store->active["org-1"][2]);  // customer c-404
    EXPECT_TRUE(app.shows(
        "The device's saved customer is not available in the active organization. Saving is blocked."));
    EXPECT_FALSE(app.saveEnabled());
  }
  {
    SCOPED_TRACE(
        "customers not granted: read-only company assignment; a customer device keeps its assignment");
    FormApp app;
    // Replaced before the first form opens. Both lists are empty here, so the form can neither
    // offer nor check a customer or a site.
    app.form->data = DeviceFormReferenceData(
        DeviceFormReferenceData::Parts{.customersState = DeviceFormReferenceDataState::notGranted,
                                       .locationsState = DeviceFormReferenceDataState::notGranted});
    auto added = app.open();
    EXPECT_TRUE(app.shows("The assignment cannot be changed until its reference data is available."));
    // Closes the add form first, so that the edit form is the only one the finders can meet.
    app.tester.tap(find::text("Cancel"));
    app.tester.pumpAndSettle();
    auto edited = app.open(app.store->active["org-1"][0]);
    EXPECT_TRUE(app.shows("Customer device"));
    EXPECT_TRUE(app.saveEnabled());
    app.tester.tap(find::semanticsId("device_form_save"));
    app.tester.pumpAndSettle();
    ASSERT_EQ(app.store->updates.size(), 1u);
    // Both ids come back exactly as the device had them, although the form could look up neither.
    EXPECT_EQ(app.store->updates[0].customerId, std::optional<std::string>("c-1"));
    EXPECT_EQ(app.store->updates[0].locationId, std::optional<std::string>("l-1"));
  }
  {
    SCOPED_TRACE("locations failed: the notice offers a retry and the site is kept");
    FormApp app;
    // Customers load and only the locations fail, so saving stays on with the current assignment
    // protected. A missing customer blocks saving; a failed list of sites does not.
    app.form->data = DeviceFormReferenceData(
        DeviceFormReferenceData::Parts{.customers = {{CustomerId::require("c-1"), "Mleczarnia Łowicz"}},
                                       .locationsState = DeviceFormReferenceDataState::failure});
    auto edited = app.open(app.store->active["org-1"][0]);
    EXPECT_TRUE(
        app.shows("Could not load locations. The current assignment is protected; you can still edit and "
                  "save device fields."));
    EXPECT_TRUE(app.saveEnabled());
  }
}

// Save sends one write with the typed fields; while it is stored the button is off and a second press sends
// nothing, for a new device and an edited one.
TEST(DeviceFormDialog, SaveSendsOneWriteWithTheTypedFields) {
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "edit" : "add");
    FormApp app;
    auto result = app.openFilled(editing);
    // From here on the store parks each write in `held` instead of finishing it, which keeps the
    // form in its saving state for as long as the test needs.
    app.store->holdWrites = true;
    // The calls of both kinds are added up, so one check serves adding and editing. The store
    // records a write before it parks it, so the count reaches 1 while the dialog is still open.
    ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
        app.tester, {.button = find::semanticsId("device_form_save"),
                     .calls = [&] { return app.store->added.size() + app.store->updates.size(); }}));
    EXPECT_FALSE(result.isReady());
    const std::string model = editing ? app.store->updates[0].model : app.store->added[0].model;
    EXPECT_EQ(model, "GB192i");
    // Holding is switched off and the completer copied out before it completes. Work that the
    // completion sets off then meets a store that answers at once and an empty `held`.
    app.store->holdWrites = false;
    kit::Completer<void> held = app.store->held.front();
    app.store->held.clear();
    held.complete();
    app.tester.pumpAndSettle();
    ASSERT_TRUE(result.isReady());
    EXPECT_EQ(result.value(), std::optional<bool>(true));
    EXPECT_EQ(app.store->added.size() + app.store->updates.size(), 1u);
  }
}

TEST(DeviceFormDialog, AConflictBlocksSavingUntilTheReloadGivesTheNewVersion) {
  FormApp app;
  // A copy, so the later change to the store's device does not reach the form until it reloads.
  Device stored = app.store->active["org-1"][0];
  auto result = app.open(stored);
  // One refusal only: the first save meets the conflict, the one after the reload goes through.
  app.store->conflictsLeft = 1;
  app.fill("Model", "Vitodens 300");
  app.tester.tap(find::semanticsId("device_form_save"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows(
      "This device was updated elsewhere. Reload the data so you do not overwrite a newer version."));
  EXPECT_FALSE(app.saveEnabled());
  EXPECT_FALSE(result.isReady());
  // Plays the newer version saved elsewhere. The model shows whether the form takes over the
  // stored values, and updatedAt is the version mark that the next save has to send.
  app.store->active["org-1"][0].model = "Vitodens 222-F";
  app.store->active["org-1"][0].updatedAt = kit::parseIso8601("2026-03-01T08:00:00.250000+00:00");
  app.tester.tap(find::text("Reload data"));
  app.tester.pumpAndSettle();
  // The reload replaces what was typed: "Vitodens 300" gives way to the stored "Vitodens 222-F".
  EXPECT_TRUE(app.shows("Vitodens 222-F"));
  EXPECT_TRUE(app.saveEnabled());
  app.tester.tap(find::semanticsId("device_form_save"));
  app.tester.pumpAndSettle();
  // The refused save is recorded too, so the second entry is the one after the reload. Its time
  // must match to the fraction, here a quarter of a second, or it would not name the version just
  // read.
  ASSERT_EQ(app.store->updates.size(), 2u);
  EXPECT_EQ(app.store->updates[1].updatedAt, kit::parseIso8601("2026-03-01T08:00:00.250000+00:00"));
  EXPECT_EQ(result.value(), std::optional<bool>(true));
}

// A save that was stored but whose list reload failed closes as saved: a second press would store it
// again.
TEST(DeviceFormDialog, ASaveWhoseListReloadFailsClosesAsSaved) {
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "edit" : "add");
    FormApp app;
    auto result = app.openFilled(editing);
    // Set once the form is filled, so opening is unaffected and only the list read after the write
    // fails.
    app.store->failList = std::make_exception_ptr(kit::StateError("list unavailable"));
    app.tester.tap(find::semanticsId("device_form_save"));
    app.tester.pumpAndSettle();
    ASSERT_TRUE(result.isReady());
    EXPECT_EQ(result.value(), std::optional<bool>(true));
    EXPECT_FALSE(app.shows("Could not save the device. Check the data and try again."));
    EXPECT_EQ(app.store->added.size() + app.store->updates.size(), 1u);
  }
}

// What the inventory number field holds is what is saved: a cleared field clears the stored number.
TEST(DeviceFormDialog, TheInventoryNumberIsSavedAsTyped) {
  // Blanks count as empty: "   " is stored as no number, not as an empty one, and " INV-8 " loses
  // its outer blanks.
  struct Case {
    const char* name;
    std::string typed;
    std::optional<std::string> saved;
  };
  const std::vector<Case> cases = {
      {"cleared", "", std::nullopt},
      {"only blanks", "   ", std::nullopt},
      {"changed", " INV-8 ", "INV-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormApp app;
    // The device needs a number beforehand; without one, an empty result would not show that
    // clearing the field had any effect.
    app.store->active["org-1"][1].inventoryNumber = "INV-7";
    auto result = app.open(app.store->active["org-1"][1]);
    app.fill("Inventory number", c.typed);
    app.tester.tap(find::semanticsId("device_form_save"));
    app.tester.pumpAndSettle();
    ASSERT_EQ(app.store->updates.size(), 1u);
    EXPECT_EQ(app.store->updates[0].inventoryNumber, c.saved);
    EXPECT_EQ(result.value(), std::optional<bool>(true));
  }
}

TEST(DeviceFormDialog, AnotherOrganizationTurnsItIntoTheNoticeAndTheGuardClosesIt) {
  FormApp app;
  auto result = app.open();
  app.fill("Manufacturer", "Buderus");
  app.setContext(workspaceContext("org-2", "owner"));
  // A single pump, to look at the first frame after the change: what was typed for org-1 must be
  // gone at once, while settling afterwards lets the guard close the dialog with false.
  app.tester.pump();
  EXPECT_FALSE(app.shows("Buderus"));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(result.isReady());
  EXPECT_EQ(result.value(), std::optional<bool>(false));
  EXPECT_TRUE(app.store->added.empty());
}

}  // namespace
}  // namespace talvaris::devices
