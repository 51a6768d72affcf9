// The work orders' refusals: each one's shared kind, and the text every language shows for it through the
// module's text table (the texts the controllers' failures showed before they were typed).
#include "src/modules/work_orders/logic/work_order_refusal.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"

namespace talvaris::work_orders {
namespace {

// Checks the refusal table from the outside, together with the module's text table. The first test
// turns each listed refusal into an exception, then expects its kind, its Polish, English and
// German texts, and the same refusal when read back. The second feeds in errors that carry no
// refusal and expects the general unconfirmed-operation text and no refusal. Both are table
// driven, so a new case is a new row.
TEST(WorkOrderRefusals, EachShowsItsTextInEveryLanguageAndIsReadBack) {
  struct Row {
    WorkOrderRefusal refusal;
    WriteOutcome kind;
    const char* pl;
    const char* en;
    const char* de;
  };
  using R = WorkOrderRefusal;
  // Kinds and texts are written out by hand instead of being taken from the code under test, so an
  // accidental edit to either table shows up as a mismatch. A new refusal is covered here only
  // once it has its own row.
  const std::vector<Row> rows = {
      {R::notAllowed, WriteOutcome::denied, "Brak uprawnień do obsługi zleceń pracy.",
       "You are not allowed to manage work orders.", "Sie dürfen keine Arbeitsaufträge verwalten."},
      {R::notInOrganization, WriteOutcome::invalid, "Zlecenie pracy nie należy do aktywnej firmy.",
       "The work order is unavailable in the active organization.",
       "Der Arbeitsauftrag ist in der aktiven Organisation nicht verfügbar."},
      {R::statusNotManual, WriteOutcome::invalid,
       "Status zakończony lub anulowany nie może zostać ustawiony ręcznie.",
       "Completed or cancelled status cannot be set manually.",
       "Der Status abgeschlossen oder storniert kann nicht manuell gesetzt werden."},
      {R::closedStatusFixed, WriteOutcome::blocked,
       "Nie można zmienić statusu zakończonego lub anulowanego zlecenia.",
       "The status of a completed or cancelled work order cannot be changed.",
       "Der Status eines abgeschlossenen oder stornierten Arbeitsauftrags kann nicht geändert werden."},
      {R::completedNotCancellable, WriteOutcome::blocked, "Nie można anulować zakończonego zlecenia pracy.",
       "A completed work order cannot be cancelled.",
       "Ein abgeschlossener Arbeitsauftrag kann nicht storniert werden."},
      {R::manualSource, WriteOutcome::invalid, "W MVP zlecenie należy utworzyć ze zgłoszenia serwisowego.",
       "Create the work order from a service request.",
       "Den Arbeitsauftrag aus einer Serviceanfrage erstellen."},
      {R::requestRequired, WriteOutcome::invalid, "Zlecenie ze zgłoszenia wymaga powiązanego zgłoszenia.",
       "This work order requires a linked service request.",
       "Dieser Arbeitsauftrag benötigt eine verknüpfte Serviceanfrage."},
      {R::planRequired, WriteOutcome::invalid, "Zlecenie ze zgłoszenia wymaga planowanego początku i końca.",
       "This work order needs a planned start and end.",
       "Dieser Arbeitsauftrag benötigt einen geplanten Beginn und ein geplantes Ende."},
      {R::endAfterStart, WriteOutcome::invalid, "Planowany koniec musi być późniejszy od początku.",
       "The planned end must be after the start.", "Das geplante Ende muss nach dem Beginn liegen."},
      {R::customerNotInOrganization, WriteOutcome::invalid, "Klient zlecenia nie należy do aktywnej firmy.",
       "The customer is unavailable in the active organization.",
       "Der Kunde ist in der aktiven Organisation nicht verfügbar."},
      {R::deviceNotOfCustomer, WriteOutcome::invalid, "Urządzenie zlecenia nie należy do wskazanego klienta.",
       "The device is not linked to the selected customer.",
       "Das Gerät ist nicht dem ausgewählten Kunden zugeordnet."},
      {R::requestNotInOrganization, WriteOutcome::invalid,
       "Zgłoszenie zlecenia nie należy do aktywnej firmy lub wskazanego klienta.",
       "The request is unavailable for this organization and customer.",
       "Die Anfrage ist für diese Organisation und diesen Kunden nicht verfügbar."},
      {R::reportNotAllowed, WriteOutcome::denied, "Brak uprawnień do obsługi raportów zleceń.",
       "You are not allowed to manage work order reports.", "Sie dürfen keine Auftragsberichte verwalten."},
      {R::cancelledNotReportable, WriteOutcome::blocked, "Nie można zakończyć anulowanego zlecenia.",
       "A cancelled work order cannot be completed.",
       "Ein stornierter Arbeitsauftrag kann nicht abgeschlossen werden."},
      {R::alreadyReported, WriteOutcome::blocked, "Dla tego zlecenia istnieje już raport z wykonania.",
       "This work order already has a completion report.",
       "Dieser Arbeitsauftrag hat bereits einen Ausführungsbericht."},
      {R::billingCustomerMissing, WriteOutcome::invalid, "Zlecenie nie należy do aktywnej organizacji.",
       "The work order does not belong to the active organization.",
       "Der Auftrag gehört nicht zur aktiven Organisation."},
      {R::billingContextChanged, WriteOutcome::conflict, "Kontekst organizacji zmienił się podczas odczytu.",
       "The organization context changed while reading.",
       "Der Organisationskontext hat sich beim Lesen geändert."},
  };
  // Collects the keys seen so far, to prove that no two refusals share one.
  std::set<std::string> keys;
  for (const Row& row : rows) {
    // Adds the English text to failure messages. The checks are EXPECTs, so one bad row does not
    // stop the remaining rows from being tested.
    SCOPED_TRACE(row.en);
    // Wraps the failure as a caught exception would arrive, without a throw and catch. For
    // endAfterStart it holds kind invalid and key "plannedEndMustAfterStart".
    const std::exception_ptr error = std::make_exception_ptr(workOrderRefusal(row.refusal));
    EXPECT_EQ(workOrderRefusalKind(row.refusal), row.kind);
    EXPECT_TRUE(isWriteFailure(error, row.kind));
    // The result is an optional, so an unrecognized error compares unequal and fails the check as
    // well.
    EXPECT_EQ(workOrderRefusalOf(error), row.refusal);
    // The same error goes through a text table per language, which shows that the failure itself
    // carries a key and no translated text.
    EXPECT_EQ(WorkOrdersTexts("pl").failure(error), row.pl);
    EXPECT_EQ(WorkOrdersTexts("en").failure(error), row.en);
    EXPECT_EQ(WorkOrdersTexts("de").failure(error), row.de);
    // insert reports false in second when the key is already present. A shared key would give two
    // refusals the same text, and under the same kind the later one would be read back as the
    // earlier.
    EXPECT_TRUE(keys.insert(std::string(workOrderRefusalKey(row.refusal))).second);
  }
}

// Covers the fallback path: an error that matches no refusal must still show a meaningful text,
// and must not be mistaken for a refusal.
TEST(WorkOrderRefusals, OtherFailuresShowTheUnconfirmedOperation) {
  const WorkOrdersTexts en("en");
  // The expected text is read from the table itself, so rewording it does not break this test.
  const std::string unconfirmed(en.text("operationUnconfirmed"));
  struct Row {
    const char* name;
    std::exception_ptr error;
  };
  // Each row misses for a different reason. The first has kind denied, like notAllowed and
  // reportNotAllowed, but no key to match either. The second has kind invalid, but "vin" is not
  // the key of a refusal. The third uses a key that does have a text, yet stands for no refusal.
  // The last is not a WriteFailure, so it has neither kind nor key.
  const std::vector<Row> rows = {
      {"a shared kind without a key", std::make_exception_ptr(WriteFailure(WriteOutcome::denied))},
      {"a key of another table", std::make_exception_ptr(WriteFailure(WriteOutcome::invalid, "vin"))},
      {"a key that is no failure row",
       std::make_exception_ptr(WriteFailure(WriteOutcome::invalid, "operationUnconfirmed"))},
      {"a transport fault", std::make_exception_ptr(kit::StateError("socket closed"))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // For the third row this text would also result from looking its key up directly, so the
    // nullopt check below is what shows it is not a refusal.
    EXPECT_EQ(en.failure(row.error), unconfirmed);
    EXPECT_EQ(workOrderRefusalOf(row.error), std::nullopt);
  }
}

}  // namespace
}  // namespace talvaris::work_orders
