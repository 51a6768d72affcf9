// The ServiceHistoryStrings texts.
#include "src/l10n/service_history_strings.h"

#include <string>

namespace talvaris {

// The three texts stand in the order Polish, English, German, which deviceStatusSummaryChange()
// follows too with columns 0, 1 and the rest. Swapping two of them still compiles but shows a
// reader the wrong language.
std::string_view ServiceHistoryStrings::addDialogTitle() const {
  return pick({"Dodaj wpis historii", "Add service history entry", "Servicehistorie-Eintrag hinzufügen"});
}
std::string_view ServiceHistoryStrings::addEntry() const {
  return pick({"Dodaj wpis", "Add entry", "Eintrag hinzufügen"});
}
std::string_view ServiceHistoryStrings::cancel() const {
  return pick({"Anuluj", "Cancel", "Abbrechen"});
}
std::string_view ServiceHistoryStrings::changeDate() const {
  return pick({"Zmień datę", "Change date", "Datum ändern"});
}
std::string_view ServiceHistoryStrings::columnDate() const {
  return pick({"Data", "Date", "Datum"});
}
std::string_view ServiceHistoryStrings::columnTechnician() const {
  return pick({"Technik", "Technician", "Techniker"});
}
std::string_view ServiceHistoryStrings::columnTitle() const {
  return pick({"Tytuł", "Title", "Titel"});
}
// Polish and German share "Typ", so a check on this label cannot tell those two languages apart.
std::string_view ServiceHistoryStrings::columnType() const {
  return pick({"Typ", "Type", "Typ"});
}
std::string_view ServiceHistoryStrings::contextChanged() const {
  return pick({"Kontekst organizacji się zmienił.", "The organization context has changed.",
               "Der Organisationskontext hat sich geändert."});
}
// The create errors give different advice: this one offers no retry, createErrorInvalid() asks for
// the data to be checked first, and createErrorUnavailable() asks for the same attempt again. The
// caller picks the one that fits the failure.
std::string_view ServiceHistoryStrings::createErrorDenied() const {
  return pick({"Brak uprawnień do dodania wpisu historii.",
               "You do not have permission to add a history entry.",
               "Keine Berechtigung zum Hinzufügen eines Historieeintrags."});
}
std::string_view ServiceHistoryStrings::createErrorInvalid() const {
  return pick({"Sprawdź dane wpisu i spróbuj ponownie.", "Check the entry details and try again.",
               "Prüfen Sie die Eintragsdaten und versuchen Sie es erneut."});
}
std::string_view ServiceHistoryStrings::createErrorUnavailable() const {
  return pick({"Nie udało się zapisać wpisu historii. Spróbuj ponownie.",
               "Could not save the history entry. Please try again.",
               "Der Historieeintrag konnte nicht gespeichert werden. Bitte erneut versuchen."});
}
std::string_view ServiceHistoryStrings::descriptionLabel() const {
  return pick({"Opis", "Description", "Beschreibung"});
}
std::string_view ServiceHistoryStrings::detailsNoDescription() const {
  return pick({"Brak opisu.", "No description.", "Keine Beschreibung."});
}
std::string_view ServiceHistoryStrings::detailsTitle() const {
  return pick({"Szczegóły wpisu", "Entry details", "Eintragsdetails"});
}
std::string_view ServiceHistoryStrings::deviceStatusAfterLabel() const {
  return pick(
      {"Status urządzenia po zapisaniu", "Device status after saving", "Gerätestatus nach dem Speichern"});
}
// deviceStatusSuggestedHint() quotes this text word for word in each language, so a new wording
// here has to be carried over there, or the hint names a choice the reader cannot find.
std::string_view ServiceHistoryStrings::deviceStatusNoChange() const {
  return pick({"Bez zmiany", "No change", "Keine Änderung"});
}
std::string_view ServiceHistoryStrings::deviceStatusSuggestedHint() const {
  // The inner quotation marks are the typographic ones of each language, not the ASCII quote, so
  // they need no escaping and do not end the literal.
  return pick({"Dzisiejsze zdarzenie podpowiedziało status — możesz wybrać „Bez zmiany”.",
               "Today’s event suggested a status — you can still choose “No change”.",
               "Das heutige Ereignis hat einen Status vorgeschlagen — Sie können „Keine Änderung“ wählen."});
}
// Counterpart of deviceStatusSummaryChange() for an entry that leaves the status alone. It names
// no status, so a fixed text is enough and no string has to be built.
std::string_view ServiceHistoryStrings::deviceStatusSummaryNoChange() const {
  return pick({"Ten wpis nie zmieni bieżącego statusu urządzenia.",
               "This entry will not change the current device status.",
               "Dieser Eintrag ändert den aktuellen Gerätestatus nicht."});
}
// States that there is no history, whereas loadError() states that it could not be fetched.
// Showing this one after a failed load would tell the reader something untrue.
std::string_view ServiceHistoryStrings::empty() const {
  return pick({"Brak historii serwisowej.", "No service history.", "Keine Servicehistorie."});
}
std::string_view ServiceHistoryStrings::eventDateLabel() const {
  return pick({"Data zdarzenia", "Event date", "Ereignisdatum"});
}
std::string_view ServiceHistoryStrings::eventTypeLabel() const {
  return pick({"Typ zdarzenia", "Event type", "Ereignistyp"});
}
std::string_view ServiceHistoryStrings::fieldRequired() const {
  return pick({"Pole wymagane", "Required field", "Pflichtfeld"});
}
std::string_view ServiceHistoryStrings::historicalEntryStatusHint() const {
  // Speaks of the default only, so it stays true when the user picks a status for a historical
  // entry after all; deviceStatusSummaryNoChange() is the flat statement.
  return pick({"Wpis historyczny domyślnie nie zmienia obecnego statusu urządzenia.",
               "A historical entry does not change the current device status by default.",
               "Ein historischer Eintrag ändert den aktuellen Gerätestatus standardmäßig nicht."});
}
std::string_view ServiceHistoryStrings::loadError() const {
  return pick({"Nie udało się pobrać historii serwisowej.", "Could not load service history.",
               "Servicehistorie konnte nicht geladen werden."});
}
std::string_view ServiceHistoryStrings::save() const {
  return pick({"Zapisz", "Save", "Speichern"});
}
std::string_view ServiceHistoryStrings::saving() const {
  return pick({"Zapisywanie…", "Saving…", "Wird gespeichert…"});
}
std::string_view ServiceHistoryStrings::title() const {
  return pick({"Historia serwisowa", "Service history", "Servicehistorie"});
}

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// at a type added later. Until it gets its own case, such a type would read as maintenance.
// Example: repair gives "Naprawa", "Repair" or "Reparatur".
std::string_view ServiceHistoryStrings::eventType(ServiceEventType type) const {
  switch (type) {
    case ServiceEventType::inspection:
      return pick({"Przegląd", "Inspection", "Inspektion"});
    case ServiceEventType::repair:
      return pick({"Naprawa", "Repair", "Reparatur"});
    case ServiceEventType::failure:
      return pick({"Awaria", "Failure", "Störung"});
    case ServiceEventType::installation:
      return pick({"Montaż", "Installation", "Installation"});
    // Leaves the switch for the return below it, which also ensures that a value outside the
    // listed cases still gets a text.
    case ServiceEventType::maintenance:
      break;
  }
  return pick({"Konserwacja", "Maintenance", "Wartung"});
}

// Gives the bare label of a status, also fit for the from and to of deviceStatusSummaryChange().
// It is built like eventType(): the last case shares its text with values that match no case.
std::string_view ServiceHistoryStrings::deviceStatus(DeviceStatus status) const {
  switch (status) {
    case DeviceStatus::active:
      return pick({"Aktywne", "Active", "Aktiv"});
    case DeviceStatus::inactive:
      return pick({"Nieaktywne", "Inactive", "Inaktiv"});
    case DeviceStatus::service:
      return pick({"W serwisie", "In service", "Im Service"});
    case DeviceStatus::broken:
      return pick({"Uszkodzone", "Broken", "Defekt"});
    case DeviceStatus::retired:
      break;
  }
  return pick({"Wycofane", "Retired", "Außer Betrieb"});
}

// Puts the labels into the sentence as given, so they should already be in the language of this
// object. Example in English: deviceStatus(active) and deviceStatus(broken) give "After saving,
// the status will change from Active to Broken." The result is an owned string because the
// sentence is put together on each call.
std::string ServiceHistoryStrings::deviceStatusSummaryChange(std::string_view from,
                                                             std::string_view to) const {
  // Copied into strings because joining with + is not defined here for a string_view.
  const std::string f(from), t(to);
  switch (column()) {
    case 0:
      return "Po zapisaniu status zmieni się z " + f + " na " + t + ".";
    case 1:
      return "After saving, the status will change from " + f + " to " + t + ".";
    // German is the default rather than case 2, so every path returns a sentence.
    default:
      return "Nach dem Speichern ändert sich der Status von " + f + " zu " + t + ".";
  }
}

// Makes a new object on each call from the localizations found for this context; nothing is cached
// here.
ServiceHistoryStrings ServiceHistoryStrings::of(kit::ui::BuildContext& context) {
  return ServiceHistoryStrings(AppLocalizations::of(context));
}

}  // namespace talvaris
