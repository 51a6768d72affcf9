// Offscreen screenshots of the resources list, a vehicle's detail, the resource form and the link picker
// in the light theme, in Polish and in English, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "src/modules/resources/model/resource_document.h"
#include "src/modules/resources/testing/resource_fakes.h"
#include "src/modules/resources/testing/resource_json.h"
#include "src/modules/resources/ui/resource_form.h"
#include "src/modules/resources/ui/resource_links_section.h"
#include "src/modules/resources/ui/resources_page.h"
#include "src/organizations/scope_record.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::resources {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace find = kit::ui::find;
using testing::kOrg;
using testing::resourceIdOf;
using testing::resourceUuidOf;

// Renders four views of the resources module with invented data and saves each as a PNG per
// language. The rows of DemoResource become records by way of JSON, and render() puts them into
// fake sources together with history, places, links and documents, all arranged around the third
// resource, a vehicle. It then sets an owner's context, shows the page, opens a dialog if one is
// asked for, and grabs the picture once the host has been given the finders of what must show. The
// single test calls render() afresh for each picture.
struct DemoResource {
  const char* name;
  const char* kind;
  const char* tenure;
  const char* status;
  const char* inventory;
  const char* place;
  bool archived;
};

// Starts from the shared test JSON for number n, overrides the fields that are visible in the
// pictures and parses the result with fromJson, so a demo record passes through the same reading
// as any other JSON.
ResourceRecord demoResource(int n, const DemoResource& d) {
  kit::JsonObjectBuilder json(testing::resourceJson(n, d.kind));
  json.set("name", d.name)
      .set("tenure", d.tenure)
      .set("status", d.status)
      .set("inventoryNumber", d.inventory);
  // A null place or a false archived flag leaves the base JSON as it is; nothing is cleared here.
  if (d.place) json.set("placeId", "7b1c2d3e-4f50-4a61-8b72-9c8d7e6f5a41").set("placeLabel", d.place);
  if (d.archived) json.set("archivedAt", "2026-10-02T09:00:00Z");
  // The conversion to std::string makes this a comparison of characters; two const char pointers
  // would be compared by address.
  if (std::string(d.kind) == "vehicle")
    json.set("manufacturer", "Ford")
        .set("model", "Transit Custom")
        .set("attributes", kit::Json{{"vin", "WF0XXXTTGXMR12345"},
                                     {"registration", "WX 4821K"},
                                     {"insuranceUntil", "2027-04-30"},
                                     {"inspectionOn", "2027-02-14"},
                                     {"fuel", "diesel"}});
  return ResourceRecord::fromJson(json.build());
}

std::vector<ResourceRecord> demoResources() {
  // The order matters: the Transit is the third row, so it becomes number 3 and index 2, and the
  // detail page, the form, the history and the documents all refer to it that way.
  const DemoResource rows[] = {
      {"Koparka gąsienicowa CAT 320", "equipment", "owned", "active", "SRT-001", "Baza Radom", false},
      {"Agregat prądotwórczy 40 kVA", "equipment", "rented", "service", "SRT-014", "Magazyn główny", false},
      {"Ford Transit Custom", "vehicle", "leased", "active", "AUT-007", "Baza Radom", false},
      {"Hala magazynowa Radom", "property", "owned", "active", "NIE-002", nullptr, false},
      {"Toyota Hilux", "vehicle", "owned", "retired", "AUT-003", nullptr, true},
  };
  std::vector<ResourceRecord> items;
  // Numbers start at 1 while vector indexes start at 0, so items[2] is the resource with the id
  // resourceIdOf(3).
  int n = 1;
  for (const DemoResource& row : rows) items.push_back(demoResource(n++, row));
  return items;
}

// History and readings for resource 3 as plain JSON, with the revisions listed newest first and
// the readings oldest first.
kit::Json demoHistory() {
  // The last argument is either JSON null or the id of an earlier reading: r3 with 52 940 km
  // supersedes r2 with 52 904 km, while r1 and r2 supersede nothing.
  const auto reading = [](const char* id, const char* value, const char* on, kit::Json supersedes) {
    return kit::Json{{"id", id},
                     {"value", value},
                     {"unit", "km"},
                     {"recorded_on", on},
                     {"supersedes_id", std::move(supersedes)}};
  };
  return kit::Json{
      {"schemaVersion", 1},
      {"resourceId", resourceUuidOf(3)},
      {"history", kit::Json::array({kit::Json{{"revision", 3}, {"created_at", "2026-11-20T08:10:00Z"}},
                                    kit::Json{{"revision", 2}, {"created_at", "2026-10-05T12:00:00Z"}},
                                    kit::Json{{"revision", 1}, {"created_at", "2026-09-01T07:30:00Z"}}})},
      {"readings", kit::Json::array({reading("r1", "48 210", "2026-10-01", nullptr),
                                     reading("r2", "52 904", "2026-11-01", nullptr),
                                     reading("r3", "52 940", "2026-11-02", "r2")})}};
}

// One page with three documents of different categories, built for the vehicle and read back
// through the page reader. The budget is "available" with 3482112 of 104857600 bytes retained, so
// the section shows its usage line and keeps uploads open.
ResourceDocumentPage demoDocuments() {
  const std::string resource = resourceUuidOf(3);
  kit::JsonObjectBuilder policy(testing::documentJson(1, kOrg, resource));
  policy.set("title", "Polisa OC/AC 2026").set("kind", "agreement");
  kit::JsonObjectBuilder photo(testing::documentJson(2, kOrg, resource));
  photo.set("title", "Zdjęcie lewego boku").set("kind", "photo");
  // This document is given its own version JSON, while the other two keep the one that
  // documentJson supplies.
  kit::JsonObjectBuilder protocol(testing::documentJson(
      3, kOrg, resource,
      testing::versionJson(1, 2048, "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08",
                           false)));
  protocol.set("title", "Protokół przeglądu").set("kind", "protocol");
  // The organization and the resource go both into the JSON and into the reader's arguments; keep
  // the two in step when changing either.
  return readResourceDocumentPage(
      testing::documentPageJson({policy.build(), photo.build(), protocol.build()}, nullptr,
                                kit::Json{{"status", "available"},
                                          {"limitBytes", 104857600},
                                          {"retainedBytes", 3482112},
                                          {"revision", 1}},
                                kOrg, resource),
      testing::orgId(), ResourceId::require(resource));
}

class ResourcesScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Produces one picture from fresh fakes, so nothing done for an earlier picture carries over.
  // The finders in shows name what has to be visible; openDialog may stay empty for a page without
  // a dialog.
  static kit::qt::testing::Picture render(
      const std::string& language, std::function<WidgetPtr()> page, const std::vector<kit::ui::Finder>& shows,
      const std::function<void(BuildContext&, ResourceScope)>& openDialog = {}) {
    testing::ResourceTestSources sources;
    const std::vector<ResourceRecord> items = demoResources();
    // A cursor is set along with the items, so the list is shown as having a further page.
    sources.resources->listResults.fallback = ResourcePage{.items = items, .nextCursor = resourceIdOf(5)};
    sources.resources->getResults.fallback = items[2];
    sources.resources->historyResults.fallback = demoHistory();
    // The same place id as in demoResource, so the place stored in the record is also among the
    // places on offer.
    sources.resources->placesResults.fallback = std::vector<ResourcePlace>{
        {ResourcePlaceId::require("7b1c2d3e-4f50-4a61-8b72-9c8d7e6f5a41"), "Baza Radom"}};
    // Two links carry a named project and a named worker; the third has no reference, which brings
    // the unnamed case into the detail picture.
    sources.resources->linksResults.fallback = std::vector<ResourceLink>{
        {ResourceLinkId::require("8e7d6c5b-4a39-4281-9f0e-1d2c3b4a5968"), "projects",
         ResourceReference{ProjectId::require("1f2e3d4c-5b6a-4978-8a9b-0c1d2e3f4a5b"),
                           "Modernizacja kotłowni — Szkoła nr 4"}},
        {ResourceLinkId::require("8e7d6c5b-4a39-4281-9f0e-1d2c3b4a5969"), "workers",
         ResourceReference{workforce::WorkerId::require("2a3b4c5d-6e7f-4a8b-9c0d-1e2f3a4b5c6d"),
                           "Marek Nowicki"}},
        {ResourceLinkId::require("8e7d6c5b-4a39-4281-9f0e-1d2c3b4a5970"), "projects", std::nullopt}};
    // The results are fixed here: only the first name contains the "kotł" that the picker is
    // opened with.
    sources.resources->searchResults.fallback = std::vector<ResourceReference>{
        {ProjectId::require("1f2e3d4c-5b6a-4978-8a9b-0c1d2e3f4a5b"), "Modernizacja kotłowni — Szkoła nr 4"},
        {ProjectId::require("1f2e3d4c-5b6a-4978-8a9b-0c1d2e3f4a5c"),
         "Montaż klimatyzacji — Biurowiec Kolejowa"}};
    sources.documents->listResults.fallback = demoDocuments();
    // Declared after sources, so it is destroyed before them and the fakes outlive the app that
    // uses them.
    talvaris::testing::ScreenshotHost app("resources", {1280, 1400}, sources.overrides());
    // The owner's organization context has to be in place before the page is shown, because the
    // scope handed to a dialog is read from this container.
    app.container()
        .read(sources.context.notifier())
        ->setState(projects::testing::projectContext("owner", kOrg));
    // The scope is passed as a function, so it can be read after the page is up; capturing app by
    // reference holds because app lives until this call has returned.
    return talvaris::testing::showAndGrab(app, std::move(page), language, shows, openDialog,
                                          [&app] { return readScopeRecord(app.container()); });
  }
};

TEST_F(ResourcesScreenshots, TheListADetailTheFormAndThePickerInPolishAndEnglish) {
  // Each literal is converted to std::string, which is what lets the file names below be joined
  // with +.
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    // Factories instead of finished widgets: every render() call builds a page of its own.
    const auto list = [] { return make<ResourcesPage>(std::nullopt, std::nullopt, false); };
    const auto detail = [] { return make<ResourcesPage>(std::nullopt, testing::resourceIdOf(3), false); };
    EXPECT_TRUE(
        kit::qt::testing::savedShowing(render(language, list, {find::text("Koparka gąsienicowa CAT 320")}),
                                       path("resources-list-" + language + ".png")));
    // The second finder is a document's title, so the picture counts only if the documents section
    // has loaded, and not merely the head of the detail.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, detail,
               {find::byKey(kit::ui::Key("resource-name")), find::text("Polisa OC/AC 2026")}),
        path("resources-detail-" + language + ".png")));
    // The form lies over the list page. Its finder looks for the form itself, since the list
    // behind it would be found even if no dialog had opened.
    EXPECT_TRUE(kit::qt::testing::savedShowing(render(language, list, {find::semanticsId("resource-form")},
                                                      [](BuildContext& home, ResourceScope scope) {
                                                        kit::spawn(showResourceForm(home, std::move(scope),
                                                                                    demoResources()[2]));
                                                      }),
                                               path("resources-form-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, detail, {find::semanticsId("resource-link-picker")},
               [](BuildContext& home, ResourceScope scope) {
                 // The callback returns nothing, so the picker's future is spawned instead of
                 // awaited; the picture is taken while the dialog is still open.
                 kit::spawn(showResourceReferencePicker(home, std::move(scope), "kotł"));
               }),
        path("resources-link-picker-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::resources
