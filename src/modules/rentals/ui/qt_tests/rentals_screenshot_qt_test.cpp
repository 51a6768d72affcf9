// Offscreen screenshots of the rentals page (English and German), the tile of a write whose outcome is
// unknown, and the terms and settlement dialogs (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/media_query.h"
#include "src/modules/rentals/logic/rental_write_tracker.h"
#include "src/modules/rentals/testing/rentals_test_sources.h"
#include "src/modules/rentals/ui/rental_dialogs.h"
#include "src/modules/rentals/ui/rentals_page.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::rentals {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Four rentals in one list: draft, reserved, issued and returned, in that order. The settlement
// shot takes the last one by index 3, so a record added or moved here changes which rental that
// dialog opens for. Each one starts as demoRental makes it, and only the fields set below differ.
std::vector<RentalRecord> demoRecords() {
  RentalRecord draft = testing::demoRental(1, RentalStatus::draft);
  draft.number = "NAJ/2026/101";
  draft.resourceName = "Rusztowanie 40 m²";
  draft.customerName = "Jan Kowalski";
  draft.startsAt = kit::DateTime::utc(2027, 1, 10, 7, 0);
  draft.endsAt = kit::DateTime::utc(2027, 1, 20, 15, 0);
  draft.notes = "Montaż na miejscu po stronie klienta";
  RentalRecord reserved = testing::demoRental(2, RentalStatus::reserved);
  reserved.number = "NAJ/2026/102";
  reserved.resourceName = "Zagęszczarka BOMAG";
  reserved.customerName = "Budimex Serwis sp. z o.o.";
  // Amounts are in minor units, so 45000 in PLN is 450.00 and the deposit of 100000 is 1000.00.
  reserved.amount = kit::Money::ofMinor(45000, rentalCurrency("PLN"));
  reserved.deposit = kit::Money::ofMinor(100000, rentalCurrency("PLN"));
  reserved.currency = "PLN";
  RentalRecord issued = testing::demoRental(3, RentalStatus::issued);
  issued.number = "NAJ/2026/104";
  issued.resourceName = "Koparka gąsienicowa CAT 301";
  issued.customerName = "Budimex Serwis sp. z o.o.";
  issued.startsAt = kit::DateTime::utc(2026, 11, 20, 7, 0);
  issued.endsAt = kit::DateTime::utc(2026, 12, 1, 15, 0);
  issued.amount = kit::Money::ofMinor(320000, rentalCurrency("PLN"));
  issued.deposit = kit::Money::ofMinor(500000, rentalCurrency("PLN"));
  issued.currency = "PLN";
  issued.depositStatus = RentalDepositStatus::held;
  issued.issueConditionNote = "Bez uszkodzeń, pełny bak";
  RentalRecord returned = testing::demoRental(5, RentalStatus::returned);
  returned.number = "NAJ/2026/105";
  returned.resourceName = "Rusztowanie 40 m²";
  returned.customerName = "Jan Kowalski";
  returned.amount = kit::Money::ofMinor(80000, rentalCurrency("PLN"));
  returned.deposit = kit::Money::ofMinor(50000, rentalCurrency("PLN"));
  returned.currency = "PLN";
  // Payment recorded and deposit held is the state the settlement dialog starts from, because
  // RentalActionState copies both values out of the record when it opens.
  returned.paymentRecorded = true;
  returned.depositStatus = RentalDepositStatus::held;
  return {draft, reserved, issued, returned};
}

class RentalsScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // Builds a new set of sources and a new host for each picture, so no shot sees the pages, the
  // tracked write or the dialog of an earlier one. The order inside matters: the sources are
  // filled first, then the scope is read and the write tracked, and after that the page is mounted
  // and painted. An empty `open` leaves just the page.
  static kit::qt::testing::Picture render(
      const std::string& language, const std::vector<kit::ui::Finder>& shows, bool pendingWrite = false,
      const std::function<void(BuildContext&, const RentalScope&)>& open = {}) {
    testing::RentalTestSources sources;
    // The same page is queued three times, so a page that loads its list more than once while
    // settling still finds an answer.
    for (int i = 0; i < 3; ++i)
      sources.store->pages.push_back(testing::rentalPageOf(demoRecords(), "rental-5"));
    talvaris::testing::ScreenshotHost app("rentals", {1200, 900}, sources.overrides());
    // Stays null until themedApp fills it through the pointer. It is passed on to grabSettled
    // after the wait below, when the page has been painted.
    BuildContext* home = nullptr;
    // One scope serves both the tracked write and the dialog, so the dialog's guard compares
    // against the scope the container really holds.
    const RentalScope scope = readScopeRecord(app.container());
    if (pendingWrite) {
      auto tracker = app.container().read(rentalWriteTrackerProvider.notifier());
      const RentalCommand command{.operation = "reserve",
                                  .requestId = "req-1",
                                  .rentalId = RentalId::require("rental-1"),
                                  .expectedRevision = 3};
      // The write is begun and finished under the same actor key and command, before the page is
      // mounted, so the page's first build already finds it in the tracker.
      tracker->begin(RentalActorKey::of(scope), scope, command);
      tracker->finish(RentalActorKey::of(scope), command, true);
    }
    app.setRootWidget(talvaris::testing::themedApp(
        false, [] { return make<RentalsPage>(); }, &home, language));
    app.show();
    // A painted frame alone is not enough, since the page can paint before it asks for its
    // rentals. The second condition waits until the store has seen a list request.
    const auto shown = [&app, &sources] { return app.hasPaintedFrame() && !sources.store->lists.empty(); };
    kit::qt::testing::runUntil(shown);
    return talvaris::testing::grabSettled(app, shows, {.before = std::chrono::milliseconds(400)}, home, open,
                                          scope);
  }
};

// The five pictures are checked with EXPECT, so one that fails does not keep the later ones from
// being taken. The texts looked for must be in the language passed to render.
TEST_F(RentalsScreenshots, TheListTheUncertainTileAndTheDialogs) {
  const kit::qt::testing::Picture list =
      render("en", {find::text("NAJ/2026/104 · Koparka gąsienicowa CAT 301"), find::text("Overdue"),
                    find::text("New rental")});
  EXPECT_TRUE(kit::qt::testing::savedShowing(list, path("rentals-page-en.png")));
  const kit::qt::testing::Picture german = render(
      "de", {find::text("Vermietung"), find::text("Rückgabe annehmen"), find::text("Kaution erhalten")});
  EXPECT_TRUE(kit::qt::testing::savedShowing(german, path("rentals-page-de.png")));
  const kit::qt::testing::Picture uncertain =
      render("en",
             {find::text("The save was not confirmed. Retry the same operation."),
              find::text("Check the save again"), find::text("Stop checking")},
             true);
  EXPECT_TRUE(kit::qt::testing::savedShowing(uncertain, path("rentals-uncertain-en.png")));
  const kit::qt::testing::Picture terms =
      render("en",
             {find::text("New rental"), find::text("Times in this device’s time zone"),
              find::text("Equipment item")},
             false, [](BuildContext& home, const RentalScope& scope) {
               // The future ends when the dialog closes, which does not happen during the shot. It
               // is therefore spawned, not awaited, and its result is dropped.
               kit::spawn(showRentalCommandDialog(home, "create", std::nullopt, scope));
             });
  EXPECT_TRUE(kit::qt::testing::savedShowing(terms, path("rentals-terms-en.png")));
  const kit::qt::testing::Picture settle =
      render("en", {find::text("Record settlement"), find::text("Payment recorded")}, false,
             [](BuildContext& home, const RentalScope& scope) {
               // Settling needs a record, as showRentalCommandDialog opens nothing for this
               // operation without one. Index 3 is the returned rental.
               kit::spawn(showRentalCommandDialog(home, "settle", demoRecords()[3], scope));
             });
  EXPECT_TRUE(kit::qt::testing::savedShowing(settle, path("rentals-settle-en.png")));
}

}  // namespace
}  // namespace talvaris::rentals
