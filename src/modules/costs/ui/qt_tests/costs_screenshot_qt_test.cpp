// Offscreen screenshots of the costs page, the cost edit dialog and the history dialog in the light theme,
// in Polish and in English, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "src/modules/costs/testing/cost_fakes.h"
#include "src/modules/costs/ui/cost_edit_dialog.h"
#include "src/modules/costs/ui/cost_history_dialog.h"
#include "src/modules/costs/ui/costs_section.h"
#include "src/organizations/scope_record.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::costs {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Renders the costs page, the edit dialog and the history dialog from fixed demo rows, and expects
// each picture to be saved once for Polish and once for English. The rows become cost JSON and go
// through CostEntry::fromJson, so the widgets get entries that the real parser has accepted. Each
// picture has its own fake sources and its own host, so nothing carries over from one to the next.
// The fourth row is shared: the edit dialog opens on it and the history tells its two revisions.
struct DemoCost {
  const char* description;
  const char* category;
  const char* basis;
  const char* currency;
  std::int64_t amount;
  const char* occurredOn;
  bool booked;
  bool archived;
  bool fromWorkTime;
};

// Starts from the complete JSON of the test helper and sets only the shown fields, so a new
// required field of a cost needs a change in the helper and not here. A row that is not booked has
// no target at all.
CostEntry demoCost(int n, const DemoCost& d) {
  kit::JsonObjectBuilder json(testing::costJson(
      n, testing::kOrg, d.booked ? std::optional<CostTargetRef>(testing::projectTarget()) : std::nullopt));
  // Amounts are in minor units: 184523 with "PLN" is 1,845.23 PLN.
  json.set("description", d.description)
      .set("category", d.category)
      .set("amountBasis", d.basis ? kit::Json(d.basis) : kit::Json(nullptr))
      .set("currency", d.currency)
      .set("amountMinor", d.amount)
      .set("occurredOn", d.occurredOn);
  if (d.archived) json.set("archivedAt", "2026-11-02T09:00:00Z");
  if (d.fromWorkTime) json.set("sourceRef", testing::workTimeSource());
  return CostEntry::fromJson(json.build());
}

// The order matters: demoCosts()[3] is the boiler, built with n = 4, and demoHistory and the edit
// dialog pick it by that index. A row put in front of it would change what both dialogs show.
std::vector<CostEntry> demoCosts() {
  const DemoCost rows[] = {
      {"Paliwo do aut serwisowych, listopad", "material", "gross", "PLN", 184523, "2026-11-30", false, false,
       false},
      {"Agregat chłodniczy", "material", "net", "EUR", 1899000, "2026-11-20", true, false, false},
      {"Praca serwisu, tydzień 46", "labour", "gross", "PLN", 512000, "2026-11-13", true, false, true},
      {"Kocioł kondensacyjny 2×120 kW", "material", "net", "PLN", 8645000, "2026-11-05", true, false, false},
      {"Szkolenie BHP", "labour", "not_applicable", "PLN", 90000, "2026-10-20", false, true, false},
  };
  std::vector<CostEntry> costs;
  int n = 1;
  for (const DemoCost& row : rows) costs.push_back(demoCost(n++, row));
  return costs;
}

// Newest revision first. Revision 1 is built from the same number 4 as the boiler row, with a
// shorter description and 8400000 in place of 8645000, so the two entries differ in text and in
// amount.
CostsHistoryResult demoHistory() {
  const CostEntry latest = demoCosts()[3];
  kit::JsonObjectBuilder first(testing::costJson(4, testing::kOrg, testing::projectTarget()));
  first.set("description", "Kocioł kondensacyjny").set("amountMinor", 8400000).set("revision", 1);
  CostsHistoryResult history;
  history.items.push_back(CostRevision{.revision = 2, .command = "update", .snapshot = latest});
  history.items.push_back(
      CostRevision{.revision = 1, .command = "create", .snapshot = CostEntry::fromJson(first.build())});
  return history;
}

class CostsScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  static kit::qt::testing::Picture render(
      const std::string& language, const std::vector<kit::ui::Finder>& shows,
      const std::function<void(BuildContext&, CostsScope)>& openDialog = {}) {
    testing::CostTestSources sources;
    sources.costs->listResults.fallback = testing::costPageOf(demoCosts(), testing::costUuidOf(5));
    // These totals are written by hand and have to follow demoCosts: 8645000 is the boiler, 184523
    // the fuel, 512000 the service work and 1899000 the cooling unit in EUR. The archived training
    // of 90000 is in none of them.
    sources.costs->summaryResults.fallback =
        testing::summaryOf({testing::summaryTotalJson("PLN", "net", "material", "8645000", "1"),
                            testing::summaryTotalJson("PLN", "gross", "material", "184523", "1"),
                            testing::summaryTotalJson("PLN", "gross", "labour", "512000", "1"),
                            testing::summaryTotalJson("EUR", "net", "material", "1899000", "1")});
    sources.costs->historyResults.fallback = demoHistory();
    // Declared after the sources, so the host is destroyed before the fakes that its overrides
    // were made from.
    talvaris::testing::ScreenshotHost app("costs", {1280, 900}, sources.overrides());
    return talvaris::testing::showAndGrab(
        app, [] { return make<CostsPage>(); }, language, shows, openDialog,
        [&app] { return readScopeRecord(app.container()); });
  }
};

TEST_F(CostsScreenshots, ThePageTheEditDialogAndTheHistoryInPolishAndEnglish) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    // The awaited text is data of a row and not a translated label, so the same finder serves both
    // languages.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::text("Agregat chłodniczy"), find::byKey(kit::ui::Key("costs-summary"))}),
        path("costs-page-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(render(language, {find::semanticsId("cost-edit-dialog")},
                                                      [](BuildContext& home, CostsScope scope) {
                                                        // The callback returns void and cannot await the
                                                        // dialog, so its future is handed to kit::spawn; the
                                                        // picture is taken while the dialog is still open.
                                                        kit::spawn(showCostEditDialog(
                                                            home, std::move(scope), demoCosts()[3],
                                                            std::nullopt, CostCommandKind::update));
                                                      }),
                                               path("cost-edit-dialog-" + language + ".png")));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, {find::semanticsId("cost-history-dialog")},
               [](BuildContext& home, CostsScope scope) {
                 // Only the id is passed here; the two revisions come from the history fallback
                 // set in render.
                 kit::spawn(
                     showCostHistoryDialog(home, std::move(scope), CostId::require(testing::costUuidOf(4))));
               }),
        path("cost-history-dialog-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::costs
