// The resources screens as a user meets them: the list's filters and paging, a detail for a person who
// may edit and one who may only read, the form's required fields and kept request id, archiving with an
// unconfirmed outcome, readings and their correction, links and the picker's search, a document upload
// whose unconfirmed outcome is re-sent as it was, downloads, the service card and the project section.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/json/document.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/resources/logic/resource_commands.h"
#include "src/modules/resources/model/resource_document.h"
#include "src/modules/resources/testing/resource_fakes.h"
#include "src/modules/resources/testing/resource_json.h"
#include "src/modules/resources/texts/resources_strings.h"
#include "src/modules/resources/ui/resource_hooks.h"
#include "src/modules/resources/ui/resource_links_section.h"
#include "src/modules/resources/ui/resources_page.h"
#include "src/organizations/scope_record.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/testing/keyed_screen.h"
#include "src/testing/screen_action.h"
#include "src/testing/screen_state_matrix.h"

namespace talvaris::resources {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::documentJson;
using testing::documentPageJson;
using testing::documentUuidOf;
using testing::kOrg;
using testing::resourceIdOf;
using testing::resourceOf;
using testing::resourcePageOf;
using testing::resourceUuidOf;

// Tests compare the screen with the English string table instead of literal wording, so rewording
// a message needs no change here. The result is an owned string because the ResourcesStrings
// object is a temporary that is gone once this returns.
std::string en(std::string_view key) {
  return std::string(ResourcesStrings("en").text(key));
}

// Builds the history answer of resource 1, the resource startDetail opens, with one fixed revision
// entry and the given readings in the given order.
kit::Json historyWith(std::vector<kit::Json> readings) {
  return kit::Json{
      {"schemaVersion", 1},
      {"resourceId", resourceUuidOf(1)},
      {"history", kit::Json::array({kit::Json{{"revision", 3}, {"created_at", "2026-11-04T10:00:00Z"}}})},
      {"readings", kit::Json::array(std::move(readings))}};
}

// The value is a string, as the form sends it. A null supersedes makes a reading that corrects no
// other, while an id there marks that earlier reading as corrected. Every reading built here is in
// "h", which the unit test relies on when it expects a correction to start from its reading's
// unit.
kit::Json readingJson(const std::string& id, const std::string& value, kit::Json supersedes = nullptr) {
  return kit::Json{{"id", id},
                   {"value", value},
                   {"unit", "h"},
                   {"recorded_on", "2026-11-01"},
                   {"supersedes_id", std::move(supersedes)}};
}

// The world of one test: fake sources with working default answers, the widget tester, the file
// picker and the record of navigations. A test first queues answers or replaces a fallback, then
// calls a start method, then taps and types, and last reads the calls the fakes recorded. Tests
// rely on queued answers, successes or failures, being used before the fallback.
struct ResourcesScreens : testing::ResourceTestSources, talvaris::testing::KeyedScreen {
  // Shared with the provider override made in start, so a test can still prepare dialog answers
  // and read the requests after the page is running.
  std::shared_ptr<kit::testing::FakeFilePicker> picker = std::make_shared<kit::testing::FakeFilePicker>();
  // Shared with the navigation callback. Locations are recorded here instead of being opened, so
  // after a push the same page stays mounted.
  std::shared_ptr<std::vector<std::string>> pushed = std::make_shared<std::vector<std::string>>();
  // Overrides for one test, such as the service card. They are copied into the tester's options by
  // start, so adding one after start has no effect.
  std::vector<kit::Override> extra;

  // The defaults let every section of the page load without a test preparing it: a list of two
  // resources, resource 1 as the detail, no links, one place, one reading and one document. A test
  // changes only the answer it is about, and does so before start, since the page loads as soon as
  // it is mounted.
  ResourcesScreens() {
    resources->listResults.fallback = resourcePageOf({resourceOf(1), resourceOf(2, "vehicle")});
    resources->getResults.fallback = resourceOf(1);
    resources->linksResults.fallback = std::vector<ResourceLink>{};
    resources->placesResults.fallback = std::vector<ResourcePlace>{
        {ResourcePlaceId::require("7b1c2d3e-4f50-4a61-8b72-9c8d7e6f5a41"), "Magazyn"}};
    resources->historyResults.fallback = historyWith({readingJson("r1", "120")});
    resources->forTargetResults.fallback = std::vector<ResourceRecord>{resourceOf(1)};
    documents->listResults.fallback = readResourceDocumentPage(documentPageJson({documentJson(1)}),
                                                               testing::orgId(), testing::resourceIdOf(1));
  }

  // The order matters. All overrides are gathered before the tester is built, because its options
  // take them; the role and the granted keys are set before the page is mounted, so its first
  // build and first requests already run under the intended rights.
  void start(WidgetPtr page, const std::string& role = "owner", std::set<std::string> granted = {}) {
    std::vector<kit::Override> all = overrides();
    all.push_back(appFilePickerProvider.overrideWithValue(std::static_pointer_cast<kit::FilePicker>(picker)));
    // The capture copies the shared pointer under the same name instead of holding this, so the
    // callback depends only on the vector it writes to.
    all.push_back(appPushLocationProvider.overrideWithValue(std::function<void(const std::string&)>(
        [pushed = pushed](const std::string& location) { pushed->push_back(location); })));
    for (kit::Override& o : extra) all.push_back(o);
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 3000}, .overrides = all});
    // The organization set here is kOrg, the one the list test expects in every request.
    tester->container().read(context.notifier())->setState(projects::testing::projectContext(role, kOrg));
    tester->container().read(keys.notifier())->setState(std::move(granted));
    tester->pump();
    // The home builder holds the page by value and returns the same widget whenever it is called
    // again.
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [page](kit::ui::BuildContext&) -> WidgetPtr { return page; }}));
    // Lets the fakes' answers arrive and the page redraw, so a test starts from the loaded screen.
    // An answer put on hold stays open regardless.
    tester->pumpAndSettle();
  }
  void startList() { start(make<ResourcesPage>(std::nullopt, std::nullopt, false)); }
  // Opens resource 1 at its own address, not embedded. The default owner needs no granted keys to
  // edit and archive; a member has just what the set contains, so a member with an empty set is
  // denied.
  void startDetail(const std::string& role = "owner", std::set<std::string> granted = {}) {
    start(make<ResourcesPage>(std::nullopt, testing::resourceIdOf(1), false), role, std::move(granted));
  }
  // For fields that act on submit rather than on each change, such as the searches. The ASSERT
  // ends only this helper when it fails: the calling test goes on to its own checks.
  void submit(const std::string& field, const std::string& text) {
    type(field, text);
    ASSERT_TRUE(tester->submitText(find::semanticsId(field))) << field;
    tester->pumpAndSettle();
  }
};

TEST(ResourcesScreens, TheListFollowsSearchKindArchivedAndPaging) {
  ResourcesScreens world;
  // Only the first answer carries a cursor, resource 1, so the page can offer more. The later
  // requests get the fallback page, which is also where the row for resource 2 comes from.
  world.resources->listResults.push(resourcePageOf({resourceOf(1)}, resourceIdOf(1)));
  world.startList();
  EXPECT_TRUE(world.shows("Zasób 1"));
  // What the most recent list request must contain after one action. The steps share one world and
  // build on each other, so an expectation includes the filters left by the steps before it, and
  // reordering them changes what is right.
  struct Step {
    const char* name;
    std::function<void(ResourcesScreens&)> act;
    std::optional<ResourceId> afterId;
    bool archived;
    std::optional<ResourceKind> kind;
    std::string query;
  };
  // Traced: "next page" asks for what follows resource 1. Choosing vehicle drops that cursor and
  // begins at the first page. Showing archived ones keeps vehicle, and the search "  koparka " is
  // sent as "koparka" with both filters still set. Choosing all kinds clears the kind alone,
  // leaving archived and the query.
  const std::vector<Step> steps{
      {"next page", [](ResourcesScreens& w) { w.tap("resources-more"); }, resourceIdOf(1), false,
       std::nullopt, ""},
      {"kind starts again", [](ResourcesScreens& w) { w.tap("resources-kind-vehicle"); }, std::nullopt, false,
       ResourceKind::vehicle, ""},
      {"archived", [](ResourcesScreens& w) { w.tap("resources-include-archived"); }, std::nullopt, true,
       ResourceKind::vehicle, ""},
      {"trimmed search", [](ResourcesScreens& w) { w.submit("resources-search", "  koparka "); },
       std::nullopt, true, ResourceKind::vehicle, "koparka"},
      {"all kinds", [](ResourcesScreens& w) { w.tap("resources-kind-all"); }, std::nullopt, true,
       std::nullopt, "koparka"}};
  for (const Step& step : steps) {
    step.act(world);
    // Guards back() against an empty list. The opening request is already recorded, so this does
    // not prove that the step sent one; that follows from the checks below, because each step
    // changes at least one argument and an old call would not match.
    ASSERT_FALSE(world.resources->listCalls.empty()) << step.name;
    const auto& call = world.resources->listCalls.back();
    EXPECT_EQ(call.afterId, step.afterId) << step.name;
    EXPECT_EQ(call.archived, step.archived) << step.name;
    EXPECT_EQ(call.kind, step.kind) << step.name;
    EXPECT_EQ(call.query, step.query) << step.name;
    EXPECT_EQ(call.organizationId, kOrg) << step.name;
  }
  // The whole list of locations is compared, which also proves that none of the filter and paging
  // steps above navigated anywhere.
  world.tap("resource-" + resourceUuidOf(2));
  EXPECT_EQ(*world.pushed, std::vector<std::string>{"/resources/" + resourceUuidOf(2)});
}

TEST(ResourcesScreens, TheKindOfTheAddressChoosesTheChipAndAnUnknownOneShowsAll) {
  struct Case {
    std::optional<std::string> query;
    std::optional<ResourceKind> kind;
  };
  // A value that is no known kind, such as "tractor", is treated like an address without a kind:
  // the list shows everything rather than failing or sending the unknown word on.
  const std::vector<Case> cases{{std::nullopt, std::nullopt},
                                {"property", ResourceKind::property},
                                {"vehicle", ResourceKind::vehicle},
                                {"tractor", std::nullopt},
                                {"", std::nullopt}};
  for (const Case& c : cases) {
    ResourcesScreens world;
    world.start(make<ResourcesPage>(c.query, std::nullopt, false));
    // Exactly one request means the kind is already applied to the first load. A page that loaded
    // everything first and filtered afterwards would record two.
    ASSERT_EQ(world.resources->listCalls.size(), 1u) << c.query.value_or("-");
    EXPECT_EQ(world.resources->listCalls[0].kind, c.kind) << c.query.value_or("-");
  }
}

TEST(ResourcesScreens, WhatADetailOffersDependsOnTheRights) {
  // Editing, archiving and the read-only note are separate expectations, because managing does not
  // bring archiving with it: the member with view and manage can edit but not archive, and sees no
  // read-only note.
  struct Case {
    const char* role;
    std::set<std::string> granted;
    bool edit, archive, readOnly, denied;
  };
  const std::vector<Case> cases{{"owner", {}, true, true, false, false},
                                {"member", {"resources.view"}, false, false, true, false},
                                {"member", {"resources.view", "resources.manage"}, true, false, false, false},
                                {"member", {}, false, false, false, true}};
  for (const Case& c : cases) {
    ResourcesScreens world;
    world.startDetail(c.role, c.granted);
    // The number of keys tells the member cases apart in a failure message: "member/1" may only
    // view, "member/2" may also manage and "member/0" is denied.
    const std::string label = std::string(c.role) + "/" + std::to_string(c.granted.size());
    EXPECT_EQ(world.has("resource-edit"), c.edit) << label;
    EXPECT_EQ(world.has("resource-archive"), c.archive) << label;
    EXPECT_EQ(world.has("resource-read-only"), c.readOnly) << label;
    EXPECT_EQ(world.shows(en("denied")), c.denied) << label;
    // The denial takes the place of the detail, so the resource's name must not appear next to it.
    EXPECT_EQ(world.has("resource-name"), !c.denied) << label;
    // Recording readings and adding links go with the right to edit, not with the right to view or
    // to archive.
    EXPECT_EQ(world.has("resource-add-reading"), c.edit) << label;
    EXPECT_EQ(world.has("resource-add-link"), c.edit) << label;
  }
}

TEST(ResourcesScreens, TheFormRequiresANameAndKeepsTheRequestIdOnlyForTheSamePayload) {
  ResourcesScreens world;
  // Two answers are queued, a lost connection and then a receipt. The first press of save has no
  // name to send, so it must use up neither; the failure belongs to the second press and the
  // receipt to the third.
  world.resources->commandResults.fail(std::runtime_error("connection reset"));
  world.resources->commandResults.push(ResourceReceipt{testing::resourceIdOf(9)});
  world.startList();
  world.tap("resource-add");
  ASSERT_TRUE(world.tester->exists(find::semanticsId("resource-form")));
  world.tap("resource-form-save");
  // The missing name is caught in the form itself, so no command leaves the page.
  EXPECT_TRUE(world.resources->commandCalls.empty());
  world.type("resource-field-name", "  Koparka CAT ");
  world.tap("resource-form-save");
  ASSERT_EQ(world.resources->commandCalls.size(), 1u);
  // After the failure the form stays open with its input, which makes it possible to press save
  // again with the same payload.
  EXPECT_TRUE(world.has("resource-form-error"));
  world.tap("resource-form-save");
  ASSERT_EQ(world.resources->commandCalls.size(), 2u);
  // Both references are taken after the last command. Another recorded call could move the stored
  // elements and leave them dangling.
  const auto& first = world.resources->commandCalls[0];
  const auto& second = world.resources->commandCalls[1];
  EXPECT_EQ(first.operation, "create");
  // A create has no resource id and no expected revision, because there is nothing yet to name or
  // to compare with.
  EXPECT_EQ(first.expectedRevision, std::nullopt);
  EXPECT_EQ(first.resourceId, std::nullopt);
  // The name is trimmed before sending: "  Koparka CAT " arrives as "Koparka CAT". The kind was
  // not touched, so "equipment" is what a form opened from the unfiltered list starts with.
  EXPECT_EQ(first.changes["name"].asString(), "Koparka CAT");
  EXPECT_EQ(first.changes["kind"].asString(), "equipment");
  EXPECT_FALSE(first.changes["serviceSpecialization"].asBool());
  EXPECT_EQ(first.requestId, second.requestId);  // the same payload again
  // Success closes the form and opens the new resource by the id in the receipt, 9, which the form
  // could not have known before.
  EXPECT_FALSE(world.tester->exists(find::semanticsId("resource-form")));
  EXPECT_EQ(world.pushed->back(), "/resources/" + resourceUuidOf(9));
}

// A resource's save and a reading's save each send one command with the typed value; while it is
// unanswered the button is off and a second press sends nothing.
TEST(ResourcesScreens, EachSaveSendsOneCommandWhileItIsUnanswered) {
  // One row describes a whole flow through semantic ids: what opens the form, which field gets the
  // value and which button saves. The detail flag selects the page that has the opening button.
  struct Case {
    const char* name;
    bool detail;
    const char* open;
    const char* field;
    const char* value;
    const char* save;
    const char* operation;
  };
  const std::vector<Case> cases = {
      {"new resource", false, "resource-add", "resource-field-name", "Koparka CAT", "resource-form-save",
       "create"},
      {"new reading", true, "resource-add-reading", "resource-reading-value", "140", "resource-reading-save",
       "reading"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResourcesScreens world;
    // Withholds the command's answer until complete is called below, which keeps the save
    // unanswered long enough to press the button again. It must be in place before the press.
    kit::Completer<ResourceReceipt> held = world.resources->commandResults.hold();
    if (c.detail) {
      world.startDetail();
    } else {
      world.startList();
    }
    world.tap(c.open);
    world.type(c.field, c.value);
    if (c.detail) world.type("resource-reading-recordedOn", "2026-11-02");
    // The call count is passed as a function because it has to be read again after each press; a
    // plain number would be fixed before the first one.
    ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
        *world.tester,
        {.button = find::byKey(Key(c.save)), .calls = [&] { return world.resources->commandCalls.size(); }}));
    EXPECT_EQ(world.resources->commandCalls[0].operation, c.operation);
    // The receipt names the resource each flow concerns: the opened resource 1 for a reading, a
    // new id 9 for a create.
    held.complete(ResourceReceipt{testing::resourceIdOf(c.detail ? 1 : 9)});
    world.tester->pumpAndSettle();
    // The form is gone once the answer arrives, and the count is still one, so the press made
    // while waiting was dropped and not merely postponed.
    EXPECT_FALSE(world.has(c.save));
    EXPECT_EQ(world.resources->commandCalls.size(), 1u);
  }
}

TEST(ResourcesScreens, AChangedPayloadGetsANewRequestId) {
  ResourcesScreens world;
  // Both saves fail as unavailable, which leaves the form open. The same payload would then keep
  // its request id, as the test of the new resource form shows after a lost connection, so the new
  // id here comes from the changed name.
  world.resources->commandResults.fail(WriteFailure(WriteOutcome::unavailable));
  world.resources->commandResults.fail(WriteFailure(WriteOutcome::unavailable));
  world.startDetail();
  world.tap("resource-edit");
  world.tap("resource-form-save");
  world.type("resource-field-name", "Koparka 2");
  world.tap("resource-form-save");
  ASSERT_EQ(world.resources->commandCalls.size(), 2u);
  EXPECT_EQ(world.resources->commandCalls[0].operation, "update");
  // An update, unlike a create, carries the resource's id and the revision it expects to replace.
  EXPECT_EQ(world.resources->commandCalls[0].expectedRevision, 3);
  EXPECT_EQ(world.resources->commandCalls[0].resourceId, testing::resourceIdOf(1));
  EXPECT_NE(world.resources->commandCalls[0].requestId, world.resources->commandCalls[1].requestId);
  EXPECT_EQ(world.resources->commandCalls[1].changes["name"].asString(), "Koparka 2");
}

TEST(ResourcesScreens, TheFormShowsTheFieldTheBackendRefusedAndKeepsAPlaceOutsideTheList) {
  ResourcesScreens world;
  // The loaded vehicle stands at a place that the fake's list of places does not contain; the only
  // one offered there is "Magazyn". This is what a form filled from the list alone would lose.
  kit::JsonObjectBuilder json(testing::resourceJson(1, "vehicle"));
  json.set("placeId", "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d").set("placeLabel", "Plac budowy");
  world.resources->getResults.fallback = ResourceRecord::fromJson(json.build());
  // The refusal names the field it concerns, and the form uses that name to put the message under
  // the right input.
  world.resources->commandResults.fail(WriteFailure(WriteOutcome::invalid, "vin"));
  world.startDetail();
  world.tap("resource-edit");
  EXPECT_FALSE(world.shows(en("invalid")));
  world.tap("resource-form-save");
  ASSERT_EQ(world.resources->commandCalls.size(), 1u);
  const kit::Json& changes = world.resources->commandCalls[0].changes;
  // The place was never touched, so its id must come back unchanged although it is not among the
  // choices. Otherwise editing any other field would silently move the vehicle.
  EXPECT_EQ(changes["placeId"].asString(), "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
  EXPECT_EQ(changes["attributes"]["registration"].asString(), "WX 1234A");
  // An empty VIN is sent as null and its key is present. The address parts are a different case:
  // find returns a null pointer for a key that is missing, so they are left out of a vehicle's
  // changes altogether.
  EXPECT_TRUE(changes["attributes"]["vin"].isNull());
  EXPECT_EQ(changes.find("addressComponents"), nullptr);
  EXPECT_TRUE(world.shows(en("invalid")));  // under the VIN field
  // Typing into the refused field removes its message at once, without another save.
  world.type("resource-field-vin", "WF0XXXTTGXMR12345");
  EXPECT_FALSE(world.shows(en("invalid")));
}

TEST(ResourcesScreens, ADateFieldTakesOnlyADayThatExists) {
  // The typed text and whether the save goes out. Each case that is not sent must show the date
  // message instead.
  struct Case {
    const char* typed;
    bool sent;
  };
  // "2020-02-31" has the right shape but names no real day, "2026-13-01" has no such month, and
  // "31.12.2026" is a real day in another format. "2020-02-29" passes because 2020 is a leap year,
  // and a blank passes because the date is optional.
  const Case cases[] = {
      {"2020-02-31", false}, {"31.12.2026", false}, {"2026-13-01", false}, {"2020-02-29", true}, {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ResourcesScreens world;
    world.resources->getResults.fallback = ResourceRecord::fromJson(testing::resourceJson(1, "vehicle"));
    world.resources->commandResults.fallback = ResourceReceipt{testing::resourceIdOf(1)};
    world.startDetail();
    world.tap("resource-edit");
    world.type("resource-field-inspectionOn", c.typed);
    world.tap("resource-form-save");
    // Sending and showing the message exclude each other: a refused date sends no command, an
    // accepted one sends exactly one and leaves no message behind.
    EXPECT_EQ(world.resources->commandCalls.size(), c.sent ? 1u : 0u);
    EXPECT_EQ(world.shows(en("invalidDate")), !c.sent);
  }
}

TEST(ResourcesScreens, TheServiceFlagMakesTheDeviceFieldsRequiredAndDropsOptionalFromTheirLabels) {
  ResourcesScreens world;
  world.startList();
  world.tap("resource-add");
  // Proves that the ordinary labels are on screen before the flag is set, so their absence in the
  // second loop means they were replaced and not that they were never there.
  for (const char* key : {"manufacturer", "model", "serialNumber"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(world.shows(en(key)));
  }
  world.tap("resource-service-flag");
  // Each label changes to the text stored under its key with "Required" added, for example "model"
  // to "modelRequired". The plain text must be gone, so both versions never stand side by side.
  for (const char* key : {"manufacturer", "model", "serialNumber"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(world.shows(en(key)));
    EXPECT_TRUE(world.shows(en(std::string(key) + "Required")));
  }
}

// The flag works differently at the two ends of a resource's life. On creation it makes the
// manufacturer, model and serial number mandatory; when such a resource is edited later, the form
// neither offers the flag nor sends those fields.
TEST(ResourcesScreens, ServiceFieldsAreRequiredForANewServiceResourceAndReadOnlyAfterwards) {
  ResourcesScreens world;
  world.resources->commandResults.fallback = ResourceReceipt{testing::resourceIdOf(9)};
  world.startList();
  world.tap("resource-add");
  world.type("resource-field-name", "Kocioł gazowy");
  world.tap("resource-service-flag");
  world.tap("resource-form-save");
  // The name is filled in and only the device fields are empty, so it is they that hold the save
  // back.
  EXPECT_TRUE(world.resources->commandCalls.empty());
  world.type("resource-field-manufacturer", "Viessmann");
  world.type("resource-field-model", "Vitodens 200");
  world.type("resource-field-serialNumber", "7571234500001");
  world.tap("resource-form-save");
  ASSERT_EQ(world.resources->commandCalls.size(), 1u);
  EXPECT_TRUE(world.resources->commandCalls[0].changes["serviceSpecialization"].asBool());
  EXPECT_EQ(world.resources->commandCalls[0].changes["serialNumber"].asString(), "7571234500001");

  // A second world is needed because the edit begins from a different loaded record, one that
  // already has the service specialization.
  ResourcesScreens edited;
  kit::JsonObjectBuilder json(testing::resourceJson(1));
  json.set("serviceSpecialization", true).set("manufacturer", "Viessmann");
  edited.resources->getResults.fallback = ResourceRecord::fromJson(json.build());
  edited.resources->commandResults.fallback = ResourceReceipt{testing::resourceIdOf(1)};
  edited.startDetail();
  edited.tap("resource-edit");
  // The device field is locked but the inventory number is not: only some of the fields are closed
  // to editing here.
  EXPECT_FALSE(edited.tester->isEnabled(find::byKey(Key("resource-field-manufacturer"))));
  EXPECT_TRUE(edited.tester->isEnabled(find::byKey(Key("resource-field-inventoryNumber"))));
  EXPECT_FALSE(edited.has("resource-service-flag"));
  edited.tap("resource-form-save");
  ASSERT_EQ(edited.resources->commandCalls.size(), 1u);
  const kit::Json& changes = edited.resources->commandCalls[0].changes;
  // The keys must be missing from the payload, not null or repeated with their old value.
  // Comparing the result of find with a null pointer tells those apart, where reading a missing
  // key's value might not.
  for (const char* key : {"manufacturer", "model", "serialNumber", "status", "serviceSpecialization"})
    EXPECT_EQ(changes.find(key), nullptr) << key;
}

TEST(ResourcesScreens, ArchivingAgainReusesTheRequestIdOnlyAfterAnUncertainOutcome) {
  // The first failure is kept as an exception pointer, so one table can hold exceptions of
  // different types and hand each to the fake.
  struct Case {
    const char* name;
    std::exception_ptr first;
    bool sameId;
  };
  // After a timeout nobody knows whether the archive took place, so the second attempt repeats the
  // same request id and can be recognised as the same request. A conflict or a block is a definite
  // answer: nothing is left open, and the next attempt is a new request with a new id.
  const std::vector<Case> cases{
      {"timeout", std::make_exception_ptr(std::runtime_error("timeout")), true},
      {"conflict", std::make_exception_ptr(WriteFailure(WriteOutcome::conflict)), false},
      {"blocked", std::make_exception_ptr(WriteFailure(WriteOutcome::blocked)), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResourcesScreens world;
    world.resources->commandResults.fail(c.first);
    world.resources->commandResults.push(ResourceReceipt{testing::resourceIdOf(1)});
    world.startDetail();
    // Both attempts go through the confirmation again. The first one meets the queued failure and
    // the second one the receipt.
    for (int attempt = 0; attempt < 2; ++attempt) {
      world.tap("resource-archive");
      world.tap("resource-archive-confirm");
    }
    ASSERT_EQ(world.resources->commandCalls.size(), 2u);
    for (const auto& call : world.resources->commandCalls) {
      EXPECT_EQ(call.operation, "archive");
      // Neither attempt changed the loaded resource, so both expect the same revision. The request
      // id is the only thing that may differ between them.
      EXPECT_EQ(call.expectedRevision, 3);
      EXPECT_EQ(call.resourceId, testing::resourceIdOf(1));
    }
    EXPECT_EQ(world.resources->commandCalls[0].requestId == world.resources->commandCalls[1].requestId,
              c.sameId);
    EXPECT_GE(world.resources->getCalls.size(), 2u);  // reloaded after the confirmed archive
  }
}

TEST(ResourcesScreens, OnlyAReadingNoOtherCorrectsCanBeCorrected) {
  ResourcesScreens world;
  // The second reading supersedes the first, so r1 has already been corrected and offers no
  // button. Nothing supersedes r2 or r3, so those two can be corrected, r2 even though it is
  // itself a correction.
  world.resources->historyResults.fallback =
      historyWith({readingJson("r1", "120"), readingJson("r2", "125", "r1"), readingJson("r3", "130")});
  world.resources->commandResults.fallback = ResourceReceipt{testing::resourceIdOf(1)};
  world.startDetail();
  EXPECT_FALSE(world.has("resource-correct-r1"));
  EXPECT_TRUE(world.has("resource-correct-r2"));
  EXPECT_TRUE(world.has("resource-correct-r3"));
  world.tap("resource-correct-r3");
  world.type("resource-reading-value", "131");
  world.tap("resource-reading-save");
  EXPECT_TRUE(world.resources->commandCalls.empty());  // a correction needs its reason
  // The reason is trimmed before sending, like the resource's name. The form stayed open after the
  // refused save, so the value 131 typed before it is still there.
  world.type("resource-reading-reason", " literówka ");
  world.tap("resource-reading-save");
  ASSERT_EQ(world.resources->commandCalls.size(), 1u);
  const auto& call = world.resources->commandCalls[0];
  // A correction uses the same operation as a new reading. What makes it a correction is
  // supersedesId, which points at the reading it replaces, together with the reason.
  EXPECT_EQ(call.operation, "reading");
  EXPECT_EQ(call.changes["supersedesId"].asString(), "r3");
  EXPECT_EQ(call.changes["reason"].asString(), "literówka");
  EXPECT_EQ(call.changes["value"].asString(), "131");
}

TEST(ResourcesScreens, AReadingIsRecordedInOneOfTheFourUnitsANewOneInKm) {
  struct Case {
    const char* name;
    const char* open;
    const char* choose;  // the unit tapped, or none
    const char* sent;
  };
  // The starting unit depends on how the form was opened: a new reading starts at km, while a
  // correction takes over the unit of reading r1, which is "h" in the default history. Either can
  // be changed before saving.
  const Case cases[] = {
      {"a new reading starts at km", "resource-add-reading", nullptr, "km"},
      {"a new reading in kWh", "resource-add-reading", "kWh", "kWh"},
      {"a new reading in m3", "resource-add-reading", "m3", "m3"},
      {"a correction keeps its reading's unit", "resource-correct-r1", nullptr, "h"},
      {"a correction in another unit", "resource-correct-r1", "km", "km"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResourcesScreens world;
    world.resources->commandResults.fallback = ResourceReceipt{testing::resourceIdOf(1)};
    world.startDetail();
    world.tap(c.open);
    EXPECT_FALSE(world.has("resource-reading-unit"));  // no free text
    for (const std::string& unit : resourceReadingUnits())
      EXPECT_TRUE(world.has("resource-reading-unit-" + unit));
    // With nothing to choose, the unit is left alone, so the command shows the form's own starting
    // value.
    if (c.choose) world.tap(std::string("resource-reading-unit-") + c.choose);
    world.type("resource-reading-value", "131");
    world.type("resource-reading-recordedOn", "2026-11-02");
    // Only a correction asks for a reason. Checking for the field lets the same steps serve both
    // forms.
    if (world.has("resource-reading-reason")) world.type("resource-reading-reason", "literówka");
    world.tap("resource-reading-save");
    ASSERT_EQ(world.resources->commandCalls.size(), 1u);
    EXPECT_EQ(world.resources->commandCalls[0].changes["unit"].asString(), c.sent);
  }
  // The loop above takes its expected choices from this same function, so it would accept any
  // list. Here the units and their order are fixed explicitly.
  EXPECT_EQ(resourceReadingUnits(), (std::vector<std::string>{"km", "h", "m3", "kWh"}));
}

TEST(ResourcesScreens, LinksAreSearchedFromTwoCharactersAndUnlinkedByTheirId) {
  ResourcesScreens world;
  const ResourceReference project{ProjectId::require("1f2e3d4c-5b6a-4978-8a9b-0c1d2e3f4a5b"), "Hala Zachód"};
  // The second link has no reference, so its target cannot be named on screen. The two ids differ
  // only in their last digit, which makes the unlink check below prove that the right row was
  // used.
  world.resources->linksResults.fallback = std::vector<ResourceLink>{
      {ResourceLinkId::require("8e7d6c5b-4a39-4281-9f0e-1d2c3b4a5968"), "projects", project},
      {ResourceLinkId::require("8e7d6c5b-4a39-4281-9f0e-1d2c3b4a5969"), "workers", std::nullopt}};
  world.resources->searchResults.push(std::vector<ResourceReference>{project});
  world.resources->commandResults.fallback = ResourceReceipt{testing::resourceIdOf(1)};
  world.startDetail();
  EXPECT_TRUE(world.shows("Hala Zachód"));
  EXPECT_TRUE(world.shows(en("referenceUnavailable")));  // an unavailable target is still listed and can go
  world.tap("resource-unlink-8e7d6c5b-4a39-4281-9f0e-1d2c3b4a5969");
  ASSERT_EQ(world.resources->commandCalls.size(), 1u);
  EXPECT_EQ(world.resources->commandCalls[0].operation, "unlink");
  EXPECT_EQ(world.resources->commandCalls[0].changes["linkId"].asString(),
            "8e7d6c5b-4a39-4281-9f0e-1d2c3b4a5969");
  world.tap("resource-add-link");
  // " h " has three characters but only one after trimming, so it is too short and no search is
  // sent. "ha" reaches the minimum of two.
  world.submit("resource-picker-query", " h ");
  EXPECT_TRUE(world.resources->searchCalls.empty());
  world.submit("resource-picker-query", "ha");
  ASSERT_EQ(world.resources->searchCalls.size(), 1u);
  world.tap("resource-picker-" + project.target.idText());
  // The unlink is still the first recorded command, so the new link is the second, at index 1. It
  // carries the namespace and the id of the chosen target, not its label.
  ASSERT_EQ(world.resources->commandCalls.size(), 2u);
  EXPECT_EQ(world.resources->commandCalls[1].operation, "link");
  EXPECT_EQ(world.resources->commandCalls[1].changes["namespace"].asString(), "projects");
  EXPECT_EQ(world.resources->commandCalls[1].changes["targetId"].asString(), project.target.idText());
}

TEST(ResourcesScreens, AnUnconfirmedUploadIsSentAgainWithTheSameRequestAndBytes) {
  ResourcesScreens world;
  // An unconfirmed failure leaves open whether the file was stored. The page must therefore keep
  // the request and its bytes, so that it can repeat exactly that upload.
  world.documents->uploadResults.fail(ResourceDocumentFailure("resource_documents.unconfirmed"));
  world.documents->uploadResults.push(ResourceDocument::fromJson(documentJson(2)));
  world.startDetail();
  world.picker->answerOpen(kit::testing::FakeFile{"umowa.pdf", "%PDF-1.7 umowa"});
  world.tap("resource-documents-kind-agreement");
  world.tap("resource-documents-add");
  ASSERT_EQ(world.documents->uploadCalls.size(), 1u);
  EXPECT_TRUE(world.has("resource-documents-retry-write"));
  // While an upload is unsettled, adding another file is switched off, so the pending one cannot
  // be replaced by a different request.
  EXPECT_FALSE(world.tester->isEnabled(find::byKey(Key("resource-documents-add"))));
  world.tap("resource-documents-retry-write");
  ASSERT_EQ(world.documents->uploadCalls.size(), 2u);
  // Only one file was prepared and only one dialog may have been opened: the retry sends the bytes
  // it kept and does not read the file again.
  EXPECT_EQ(world.picker->openRequests().size(), 1u);  // no second file dialog
  const auto& first = world.documents->uploadCalls[0];
  const auto& second = world.documents->uploadCalls[1];
  EXPECT_EQ(first.requestId, second.requestId);
  EXPECT_EQ(first.bytes, "%PDF-1.7 umowa");
  EXPECT_EQ(second.bytes, first.bytes);
  EXPECT_EQ(first.kind, ResourceDocumentKind::agreement);
  // Without a document id the upload creates a new document instead of adding a version to an
  // existing one.
  EXPECT_EQ(first.documentId, std::nullopt);
  EXPECT_FALSE(world.has("resource-documents-retry-write"));
}

TEST(ResourcesScreens, FilesOutsideTheLimitsAreRefusedBeforeAnyCall) {
  struct Case {
    const char* name;
    const char* kindKey;
    std::size_t bytes;
    bool sent;
  };
  // The limits are inclusive and depend on the kind: 8 MiB is 8 × 1024 × 1024 = 8388608 bytes, and
  // a photo may have 2 × 1024 × 1024 = 2097152. One byte more is refused, and so is an empty file.
  const std::vector<Case> cases{{"empty", "resource-documents-kind-documentation", 0, false},
                                {"8 MiB + 1", "resource-documents-kind-documentation", 8388609, false},
                                {"8 MiB", "resource-documents-kind-documentation", 8388608, true},
                                {"photo 2 MiB + 1", "resource-documents-kind-photo", 2097153, false},
                                {"photo 2 MiB", "resource-documents-kind-photo", 2097152, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResourcesScreens world;
    world.documents->uploadResults.fallback = ResourceDocument::fromJson(documentJson(2));
    world.startDetail();
    // The name and the filler are the same in every case, so only the size and the chosen kind
    // decide the outcome.
    world.picker->answerOpen(kit::testing::FakeFile{"plik.pdf", std::string(c.bytes, 'x')});
    world.tap(c.kindKey);
    world.tap("resource-documents-add");
    EXPECT_EQ(world.documents->uploadCalls.size(), c.sent ? 1u : 0u);
    EXPECT_EQ(world.shows(ResourceDocumentsStrings("en").str("invalidFile")), !c.sent);
    // A refused file was never sent and an accepted one was confirmed, so in neither case is there
    // anything to repeat.
    EXPECT_FALSE(world.has("resource-documents-retry-write"));
  }
}

TEST(ResourcesScreens, ADefiniteRefusalOfAnUploadLeavesNothingPending) {
  struct Case {
    const char* code;
    std::string message;
  };
  // These codes say for certain that the file was not stored, unlike the unconfirmed one. Each has
  // its own message, and the page must forget the upload instead of offering to repeat it.
  const std::vector<Case> cases{
      {"resource_documents.revision_conflict", ResourceDocumentsStrings("en").str("changed")},
      {"resource_documents.quota_exceeded", ResourceDocumentsStrings("en").str("quota_exceeded")},
      {"resource_documents.invalid_file", ResourceDocumentsStrings("en").str("invalidFile")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ResourcesScreens world;
    world.documents->uploadResults.fail(ResourceDocumentFailure(c.code));
    world.documents->uploadResults.push(ResourceDocument::fromJson(documentJson(2)));
    world.startDetail();
    world.picker->answerOpen(kit::testing::FakeFile{"umowa.pdf", "%PDF-1.7 umowa"});
    world.tap("resource-documents-add");
    EXPECT_TRUE(world.shows(c.message));
    EXPECT_FALSE(world.has("resource-documents-retry-write"));
    // Adding works again straight away. The second upload must carry the second file's bytes under
    // a new request id, which proves that nothing of the refused one was kept.
    world.picker->answerOpen(kit::testing::FakeFile{"umowa-2.pdf", "%PDF-1.7 druga"});
    world.tap("resource-documents-add");
    ASSERT_EQ(world.documents->uploadCalls.size(), 2u);
    EXPECT_NE(world.documents->uploadCalls[0].requestId, world.documents->uploadCalls[1].requestId);
    EXPECT_EQ(world.documents->uploadCalls[1].bytes, "%PDF-1.7 druga");
  }
}

TEST(ResourcesScreens, AVerifiedVersionIsSavedWithAFilterOnlyWhenItsNameHasAnExtension) {
  struct Case {
    std::string fileName;
    std::vector<std::string> extensions;
  };
  // The filter holds the extension without its dot, "pdf" for "instrukcja.pdf". A name without an
  // extension gives no filter at all, rather than one with a blank entry.
  const std::vector<Case> cases{{"instrukcja.pdf", {"pdf"}}, {"instrukcja", {}}};
  for (const Case& c : cases) {
    ResourcesScreens world;
    world.documents->downloadResults.push(ResourceDocumentDownload{"%PDF", c.fileName});
    world.startDetail();
    // The dialog opens and is answered during the tap, so the answer has to be prepared before it.
    world.picker->answerSave(c.fileName);
    world.tap("resource-document-download-" + documentUuidOf(1));
    ASSERT_EQ(world.picker->saveRequests().size(), 1u) << c.fileName;
    const kit::SaveFileOptions& save = world.picker->saveRequests()[0];
    EXPECT_EQ(save.suggestedName, c.fileName);
    // The extensions of all filters are gathered into one list, so the comparison does not depend
    // on how they are grouped.
    std::vector<std::string> extensions;
    for (const auto& filter : save.filters)
      extensions.insert(extensions.end(), filter.extensions.begin(), filter.extensions.end());
    EXPECT_EQ(extensions, c.extensions) << c.fileName;
    ASSERT_EQ(world.picker->savedFiles().size(), 1u);
    EXPECT_EQ(world.picker->savedFiles()[0].contents, "%PDF");
  }
}

// The document section has its own string table, separate from the one en reads. A key such as
// "denied" is looked up in both, so a test has to use the helper that belongs to the section it
// checks.
std::string docs(std::string_view key) {
  return ResourceDocumentsStrings("en").str(std::string(key));
}

TEST(ResourcesScreens, DocumentsFollowTheManageAndTheArchiveRightEachOnItsOwn) {
  struct Case {
    const char* name;
    const char* role;
    std::set<std::string> granted;
    bool manage, archive;
  };
  // Each right is tried without the other. A member who may only archive still sees the read-only
  // note, because that note follows the right to manage, and yet has the archive button.
  const Case cases[] = {
      {"the owner", "owner", {}, true, true},
      {"manage only", "member", {"resources.view", "resources.manage"}, true, false},
      {"archive only", "member", {"resources.view", "resources.archive"}, false, true},
      {"view only", "member", {"resources.view"}, false, false},
  };
  const std::string id = documentUuidOf(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResourcesScreens world;
    world.documents->commandResults.fallback = ResourceDocument::fromJson(documentJson(1));
    world.startDetail(c.role, c.granted);
    EXPECT_EQ(world.has("resource-documents-read-only"), !c.manage);
    EXPECT_EQ(world.has("resource-documents-add"), c.manage);
    EXPECT_EQ(world.has("resource-document-replace-" + id), c.manage);
    EXPECT_EQ(world.has("resource-document-metadata-" + id), c.manage);
    EXPECT_EQ(world.has("resource-document-archive-" + id), c.archive);
    // Without the right there is no button to tap, so the rest applies only to the cases that may
    // archive.
    if (!c.archive) continue;
    world.tap("resource-document-archive-" + id);
    world.tap("resource-document-archive-confirm");
    ASSERT_EQ(world.documents->commandCalls.size(), 1u);
    EXPECT_EQ(world.documents->commandCalls[0].command, "archive");
  }
}

TEST(ResourcesScreens, UploadsWaitForAnAvailableBudgetAndTheBudgetLineSaysWhy) {
  // The open flag says whether uploads are possible, and the line is the explanation expected when
  // they are not. The line can be missing even though uploads are closed, as when the answer has
  // no budget.
  struct Case {
    const char* name;
    kit::Json budget;
    bool open;
    std::optional<std::string> line;
  };
  // Builds a configured budget. The limit is 100 × 1024 × 1024 = 104857600 bytes, the same number
  // the exhausted case uses as retained, so nothing is left there.
  const auto budget = [](const char* status, std::int64_t retained) {
    return kit::Json{
        {"status", status}, {"limitBytes", 104857600}, {"retainedBytes", retained}, {"revision", 1}};
  };
  // Uploads open only for an available budget. Unconfigured and exhausted close them and say why;
  // a page without any budget closes them with neither a usage figure nor a reason.
  const Case cases[] = {
      {"available", budget("available", 1024), true, std::nullopt},
      {"unconfigured", kit::Json{{"status", "unconfigured"}, {"retainedBytes", 0}, {"revision", 0}}, false,
       docs("quota_unconfigured")},
      {"exhausted", budget("exhausted", 104857600), false, docs("quota_exceeded")},
      {"no budget", nullptr, false, std::nullopt},
  };
  const std::string id = documentUuidOf(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResourcesScreens world;
    world.documents->listResults.fallback = readResourceDocumentPage(
        documentPageJson({documentJson(1)}, nullptr, c.budget), testing::orgId(), testing::resourceIdOf(1));
    world.startDetail();
    EXPECT_EQ(world.enabled("resource-documents-add"), c.open);
    // Replacing a document uploads a file too, so it is held back by the budget in the same way as
    // adding one.
    EXPECT_EQ(world.enabled("resource-document-replace-" + id), c.open);
    EXPECT_EQ(world.has("resource-documents-usage"), c.open);
    EXPECT_EQ(world.has("resource-documents-budget"), c.line.has_value());
    if (c.line) EXPECT_TRUE(world.shows(*c.line));
    // In the closed cases the button is off, so only the available budget goes on to a real
    // upload.
    if (!c.open) continue;
    world.picker->answerOpen(kit::testing::FakeFile{"umowa.pdf", "%PDF-1.7 umowa"});
    world.tap("resource-documents-add");
    EXPECT_EQ(world.documents->uploadCalls.size(), 1u);
  }
}

TEST(ResourcesScreens, ADeniedDocumentWriteIsReportedAndFailedReadsSayWhy) {
  ResourcesScreens world;
  world.documents->commandResults.fail(ResourceDocumentFailure("resource_documents.access_denied"));
  world.startDetail();
  world.tap("resource-document-archive-" + documentUuidOf(1));
  world.tap("resource-document-archive-confirm");
  EXPECT_TRUE(world.shows(docs("denied")));
  // A denied write is also recorded as a denial, once, in addition to the message on screen. The
  // downloads below get the same code and must record nothing.
  EXPECT_EQ(world.resourceDenials->size(), 1u);

  struct Case {
    const char* code;
    std::string shown;
  };
  // The last code has no text of its own here: when a download is unconfirmed, the page says that
  // the download failed. In the history the same code reads as a failed load.
  const Case downloads[] = {
      {"resource_documents.access_denied", docs("denied")},
      {"resource_documents.unverified", docs("unverified")},
      {"resource_documents.unconfirmed", docs("downloadFailed")},
  };
  for (const Case& c : downloads) {
    SCOPED_TRACE(std::string("download: ") + c.code);
    ResourcesScreens failing;
    failing.documents->downloadResults.fail(ResourceDocumentFailure(c.code));
    failing.startDetail();
    failing.tap("resource-document-download-" + documentUuidOf(1));
    EXPECT_TRUE(failing.has("resource-documents-error"));
    EXPECT_TRUE(failing.shows(c.shown));
    EXPECT_TRUE(failing.resourceDenials->empty());  // a read is not reported
  }
  const Case histories[] = {
      {"resource_documents.access_denied", docs("denied")},
      {"resource_documents.unconfirmed", docs("loadFailed")},
  };
  for (const Case& c : histories) {
    SCOPED_TRACE(std::string("history: ") + c.code);
    ResourcesScreens failing;
    // Opening the versions loads the document's detail, so the failure is queued for that read and
    // not for the list, which has to succeed to show the button.
    failing.documents->getResults.fail(ResourceDocumentFailure(c.code));
    failing.startDetail();
    failing.tap("resource-document-versions-" + documentUuidOf(1));
    EXPECT_TRUE(failing.has("resource-versions-failure"));
    EXPECT_TRUE(failing.shows(c.shown));
  }
}

TEST(ResourcesScreens, EveryVerifiedVersionInTheHistoryHasItsDownload) {
  ResourcesScreens world;
  // Two versions in one history. Version 1 is built with false as its last argument, and its
  // download must stay off while that of version 2 works.
  world.documents->getResults.fallback = readResourceDocumentDetail(
      kit::Json{
          {"schemaVersion", 1},
          {"document", documentJson(1)},
          {"versions",
           kit::Json::array(
               {testing::versionJson(2),
                testing::versionJson(
                    1, 1024, "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", false)})},
          {"nextVersionCursor", nullptr}},
      testing::orgId(), testing::resourceIdOf(1), testing::documentIdOf(1));
  world.documents->downloadResults.push(ResourceDocumentDownload{"%PDF", "instrukcja-2.pdf"});
  world.startDetail();
  world.tap("resource-document-versions-" + documentUuidOf(1));
  EXPECT_TRUE(world.enabled("resource-version-download-2"));
  EXPECT_FALSE(world.enabled("resource-version-download-1"));
  world.picker->answerSave("instrukcja-2.pdf");
  world.tap("resource-version-download-2");
  ASSERT_EQ(world.picker->savedFiles().size(), 1u);
  EXPECT_EQ(world.picker->savedFiles()[0].contents, "%PDF");
  // The title of the save dialog comes from the document strings, not from the file's name.
  EXPECT_EQ(world.picker->saveRequests()[0].title, docs("download"));
}

TEST(ResourcesScreens, AServiceSpecializedResourceShowsTheBoundCardAtItsOwnAddress) {
  struct Case {
    bool service;
    bool embedded;
    bool card;
  };
  // The card needs both conditions: a service-specialized resource and a page that is not
  // embedded. The third case would get a card from the builder, so it shows that being embedded is
  // enough to keep the detail.
  const std::vector<Case> cases{{true, false, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    ResourcesScreens world;
    kit::JsonObjectBuilder json(testing::resourceJson(1));
    json.set("serviceSpecialization", c.service);
    world.resources->getResults.fallback = ResourceRecord::fromJson(json.build());
    world.extra.push_back(
        resourceServiceCardProvider.overrideWithValue(std::optional<ResourceServiceCardBuilder>(
            [](kit::ui::WidgetRef&, const ResourceRecord& record, const ResourceScope&) -> WidgetPtr {
              if (!record.serviceSpecialization) return nullptr;
              return kit::ui::keyed<kit::ui::Text>(Key("service-card"), "card");
            })));
    world.start(make<ResourcesPage>(std::nullopt, testing::resourceIdOf(1), c.embedded));
    EXPECT_EQ(world.has("service-card"), c.card) << c.service << c.embedded;
    // The card replaces the detail completely: in every case exactly one of the two is on screen.
    EXPECT_EQ(world.has("resource-name"), !c.card) << c.service << c.embedded;
  }
}

TEST(ResourcesScreens, TheProjectSectionListsItsResourcesAndStaysAwayWhenDeniedOrEmpty) {
  struct Case {
    const char* role;
    std::set<std::string> granted;
    std::vector<ResourceRecord> linked;
    bool shown;
  };
  // The last case does have a linked resource, but the member has no right to see it, so the
  // section is left out just as it is when nothing is linked.
  const std::vector<Case> cases{
      {"owner", {}, {resourceOf(1)}, true}, {"owner", {}, {}, false}, {"member", {}, {resourceOf(1)}, false}};
  for (const Case& c : cases) {
    ResourcesScreens world;
    world.resources->forTargetResults.fallback = c.linked;
    // Records the bare id instead of a location. The comparison below therefore tells this
    // callback apart from the page's ordinary navigation, which would have recorded a path
    // beginning with "/resources/".
    world.extra.push_back(openResourceCardProvider.overrideWithValue(std::optional<OpenResourceCard>(
        [pushed = world.pushed](kit::ui::BuildContext&, const ResourceId& id, const ResourceScope&) {
          pushed->push_back(id.value());
        })));
    // A plain text stands in as the first page, because the section needs a scope and the scope
    // can be read only from a container whose role and keys are set. The second pumpWidget then
    // puts the section on screen with that scope.
    world.start(make<kit::ui::Text>("-"), c.role, c.granted);
    const ResourceScope scope = readScopeRecord(world.tester->container());
    world.tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [scope](kit::ui::BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<ReferencedResourcesSection>(
                  scope, ProjectId::require("1f2e3d4c-5b6a-4978-8a9b-0c1d2e3f4a5b"))});
        }}));
    world.tester->pumpAndSettle();
    EXPECT_EQ(world.shows("Zasób 1"), c.shown) << c.role;
    EXPECT_EQ(world.has("referenced-resources"), c.shown) << c.role;
    if (!c.shown) continue;
    world.tap("referenced-resource-" + resourceUuidOf(1));
    EXPECT_EQ(*world.pushed, std::vector<std::string>{resourceUuidOf(1)});
  }
}

TEST(ResourcesScreens, TheLinksSectionTellsAFailedReloadFromNoLinks) {
  using State = talvaris::testing::ScreenState<ResourcesScreens>;
  const std::string link = "8e7d6c5b-4a39-4281-9f0e-1d2c3b4a5968";
  const ResourceReference project{ProjectId::require("1f2e3d4c-5b6a-4978-8a9b-0c1d2e3f4a5b"), "Hala Zachód"};
  // Returns the setup step for one state. Everything is captured by value because the step runs
  // later, from the matrix, and not where it is written. Without links the empty fallback from the
  // constructor stays in place.
  auto open = [link, project](bool linked) {
    return [link, project, linked](ResourcesScreens& w) {
      if (linked)
        w.resources->linksResults.fallback =
            std::vector<ResourceLink>{{ResourceLinkId::require(link), "projects", project}};
      w.startDetail();
    };
  };
  // Queues a single failure and then makes the provider read again. Only this reload fails: the
  // retry that follows finds no queued answer and gets the fallback, so it succeeds.
  auto reloadFails = [](ResourcesScreens& w) {
    w.resources->linksResults.fail(WriteFailure(WriteOutcome::unavailable));
    w.tester->container().invalidate(resourceLinksProvider);
    w.tester->pumpAndSettle();
  };
  // An empty section and a failed one must look different. Having no links shows neither the
  // failure nor a loading sign, while a failed reload shows the failure with a retry whether or
  // not links had been loaded before. After a retry that succeeds, the failure must be gone.
  const std::vector<State> states{
      {.state = "no links",
       .enter = open(false),
       .shows = {.notTexts = {"Hala Zachód"},
                 .enabled = {"resource-add-link"},
                 .absent = {"resource-links-failure", "resource-links-loading"}}},
      {.state = "linked",
       .enter = open(true),
       .shows = {.texts = {"Hala Zachód"}, .enabled = {"resource-add-link", "resource-unlink-" + link}}},
      {.state = "no links, then a reload fails",
       .enter =
           [open, reloadFails](ResourcesScreens& w) {
             open(false)(w);
             reloadFails(w);
           },
       .shows = {.enabled = {"resource-links-failure", "resource-links-retry"}},
       .then = {{.action = "retry, and the read answers",
                 .act = [](ResourcesScreens& w) { w.tap("resource-links-retry"); },
                 .shows = {.absent = {"resource-links-failure"}}}}},
      {.state = "linked, then a reload fails",
       .enter =
           [open, reloadFails](ResourcesScreens& w) {
             open(true)(w);
             reloadFails(w);
           },
       .shows = {.enabled = {"resource-links-failure", "resource-links-retry"}}},
  };
  talvaris::testing::runScreenStateMatrix<ResourcesScreens>("ResourceLinksSection", states);
}

TEST(ResourcesScreens, TheProjectSectionTellsAFailedReloadFromNothingLinked) {
  using State = talvaris::testing::ScreenState<ResourcesScreens>;
  const ProjectId project = ProjectId::require("1f2e3d4c-5b6a-4978-8a9b-0c1d2e3f4a5b");
  // Mounts the section the same way as the test of its listing: a placeholder page first, then the
  // scope read from its container, then the section itself. The linked resources are set before
  // the section's first read.
  auto open = [project](std::vector<ResourceRecord> linked) {
    return [project, linked](ResourcesScreens& w) {
      w.resources->forTargetResults.fallback = linked;
      w.start(make<kit::ui::Text>("-"));
      const ResourceScope scope = readScopeRecord(w.tester->container());
      w.tester->pumpWidget(make<material::MaterialApp>(
          material::MaterialAppOptions{.home = [scope, project](kit::ui::BuildContext&) -> WidgetPtr {
            return make<material::Scaffold>(
                material::ScaffoldOptions{.body = make<ReferencedResourcesSection>(scope, project)});
          }}));
      w.tester->pumpAndSettle();
    };
  };
  // The links section's reload step for this section's own source: one queued failure, then a
  // forced second read, with the fallback left for the retry.
  auto reloadFails = [](ResourcesScreens& w) {
    w.resources->forTargetResults.fail(WriteFailure(WriteOutcome::unavailable));
    w.tester->container().invalidate(referencedResourcesProvider);
    w.tester->pumpAndSettle();
  };
  // The section stays away when nothing is linked, so a failed reload could easily pass for an
  // empty one. That is why the failure and its retry must appear even when the earlier answer was
  // empty, and disappear again once the retry succeeds.
  const std::vector<State> states{
      {.state = "nothing linked",
       .enter = open({}),
       .shows = {.notTexts = {"Zasób 1"},
                 .absent = {"referenced-resources", "referenced-resources-failure"}}},
      {.state = "linked",
       .enter = open({resourceOf(1)}),
       .shows = {.texts = {"Zasób 1"}, .enabled = {"referenced-resource-" + resourceUuidOf(1)}}},
      {.state = "nothing linked, then a reload fails",
       .enter =
           [open, reloadFails](ResourcesScreens& w) {
             open({})(w);
             reloadFails(w);
           },
       .shows = {.enabled = {"referenced-resources-failure", "referenced-resources-retry"}},
       .then = {{.action = "retry, and the read answers",
                 .act = [](ResourcesScreens& w) { w.tap("referenced-resources-retry"); },
                 .shows = {.absent = {"referenced-resources-failure"}}}}},
      {.state = "linked, then a reload fails",
       .enter =
           [open, reloadFails](ResourcesScreens& w) {
             open({resourceOf(1)})(w);
             reloadFails(w);
           },
       .shows = {.enabled = {"referenced-resources-failure", "referenced-resources-retry"}}},
  };
  talvaris::testing::runScreenStateMatrix<ResourcesScreens>("ReferencedResourcesSection", states);
}

}  // namespace
}  // namespace talvaris::resources
