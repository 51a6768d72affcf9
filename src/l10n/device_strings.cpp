// The DeviceStrings texts.
#include "src/l10n/device_strings.h"

#include <string>

namespace talvaris {

// Like the other fixed texts here, this one lists Polish, English and German in that order,
// matching columns 0, 1 and 2; swapping two entries would show the wrong language without any
// compile error. The row is a temporary, but its literals have static storage, so the returned
// view remains valid after the call.
std::string_view DeviceStrings::accessDenied() const {
  return pick({"Brak dostępu do urządzeń.", "Access denied to devices.", "Kein Zugriff auf Geräte."});
}
std::string_view DeviceStrings::add() const {
  return pick({"Dodaj urządzenie", "Add device", "Gerät hinzufügen"});
}
std::string_view DeviceStrings::archiveConfirmLead() const {
  return pick({"Czy na pewno chcesz zarchiwizować urządzenie?",
               "Are you sure you want to archive this device?",
               "Möchten Sie dieses Gerät wirklich archivieren?"});
}
// The text promises that archived devices keep their data and can be restored, so it must change
// if archiving ever starts to delete anything.
std::string_view DeviceStrings::archiveConfirmSoftNotice() const {
  return pick({"Archiwizacja nie usuwa danych — urządzenie można później przywrócić.",
               "Archiving does not delete data — you can restore the device later.",
               "Die Archivierung löscht keine Daten — das Gerät kann später wiederhergestellt werden."});
}
std::string_view DeviceStrings::archiveConfirmTitle() const {
  return pick({"Archiwizuj urządzenie", "Archive device", "Gerät archivieren"});
}
// Names no cause and suggests a retry. When the blockers are known, archiveBlockedMessage gives
// the text that tells the user what to close first.
std::string_view DeviceStrings::archiveTechnicalFailure() const {
  return pick({"Nie udało się zarchiwizować urządzenia. Spróbuj ponownie.",
               "Could not archive the device. Please try again.",
               "Das Gerät konnte nicht archiviert werden. Bitte erneut versuchen."});
}
std::string_view DeviceStrings::archiveTooltip() const {
  return pick({"Archiwizuj", "Archive", "Archivieren"});
}
std::string_view DeviceStrings::columnActions() const {
  return pick({"Akcje", "Actions", "Aktionen"});
}
std::string_view DeviceStrings::columnCustomer() const {
  return pick({"Klient", "Customer", "Kunde"});
}
std::string_view DeviceStrings::columnLocation() const {
  return pick({"Lokalizacja", "Location", "Standort"});
}
std::string_view DeviceStrings::columnManufacturer() const {
  return pick({"Producent", "Manufacturer", "Hersteller"});
}
std::string_view DeviceStrings::columnModel() const {
  return pick({"Model", "Model", "Modell"});
}
std::string_view DeviceStrings::columnSerialNumber() const {
  return pick({"Numer seryjny", "Serial number", "Seriennummer"});
}
// The word is the same in all three languages, yet the row still needs all three entries because
// the column index picks one of them.
std::string_view DeviceStrings::columnStatus() const {
  return pick({"Status", "Status", "Status"});
}
// Speaks of one device, while accessDenied speaks of devices in general; the two are not
// interchangeable.
std::string_view DeviceStrings::detailsAccessDenied() const {
  return pick(
      {"Brak dostępu do urządzenia.", "Access denied to this device.", "Kein Zugriff auf dieses Gerät."});
}
std::string_view DeviceStrings::detailsEditTooltip() const {
  return pick({"Edytuj urządzenie", "Edit device", "Gerät bearbeiten"});
}
std::string_view DeviceStrings::detailsInstallationDate() const {
  return pick({"Data montażu", "Installation date", "Installationsdatum"});
}
std::string_view DeviceStrings::detailsInventoryNumber() const {
  return pick({"Numer ewidencyjny", "Inventory number", "Inventarnummer"});
}
std::string_view DeviceStrings::detailsLoadError() const {
  return pick({"Nie udało się pobrać urządzenia.", "Could not load the device.",
               "Das Gerät konnte nicht geladen werden."});
}
std::string_view DeviceStrings::detailsNotes() const {
  return pick({"Notatki", "Notes", "Notizen"});
}
std::string_view DeviceStrings::detailsWarranty() const {
  return pick({"Gwarancja", "Warranty", "Garantie"});
}
std::string_view DeviceStrings::editTooltip() const {
  return pick({"Edytuj", "Edit", "Bearbeiten"});
}
// A symbol, not a word: the three entries are equal, so the language has no effect on the result.
std::string_view DeviceStrings::emDash() const {
  return pick({"—", "—", "—"});
}
std::string_view DeviceStrings::empty() const {
  return pick({"Brak urządzeń.", "No devices.", "Keine Geräte."});
}
// Kept apart from empty, which says that there are no devices at all and would mislead when only
// the archive has none.
std::string_view DeviceStrings::emptyArchived() const {
  return pick({"Brak zarchiwizowanych urządzeń.", "No archived devices.", "Keine archivierten Geräte."});
}
std::string_view DeviceStrings::filterActive() const {
  return pick({"Aktywne", "Active", "Aktiv"});
}
std::string_view DeviceStrings::filterArchive() const {
  return pick({"Archiwum", "Archive", "Archiv"});
}
std::string_view DeviceStrings::formAssignment() const {
  return pick({"Przypisanie", "Assignment", "Zuordnung"});
}
// Says that the assignment is locked only until its reference data is available, so it describes a
// temporary state, not a missing permission.
std::string_view DeviceStrings::formAssignmentReadOnly() const {
  return pick({"Przypisania nie można zmienić, dopóki dane referencyjne nie będą dostępne.",
               "The assignment cannot be changed until its reference data is available.",
               "Die Zuordnung kann erst geändert werden, wenn die Referenzdaten verfügbar sind."});
}
std::string_view DeviceStrings::formCompanyAssignment() const {
  return pick({"Urządzenie firmy", "Company device", "Firmengerät"});
}
std::string_view DeviceStrings::formCustomerAssignment() const {
  return pick({"Urządzenie klienta", "Customer device", "Kundengerät"});
}
// The text makes two promises: the current assignment is protected, and the other device fields
// can still be saved. A form that shows it has to keep the stored assignment when saving without a
// customer list.
std::string_view DeviceStrings::formCustomersLoadFailure() const {
  // Adjacent literals join into one string, and only the commas separate the languages. A piece
  // that continues on the next line therefore ends with a space; dropping it would glue two words
  // together, and dropping a comma would merge two translations.
  return pick(
      {"Nie udało się pobrać klientów. Bieżące przypisanie jest chronione; możesz nadal edytować i zapisać "
       "pola urządzenia.",
       "Could not load customers. The current assignment is protected; you can still edit and save device "
       "fields.",
       "Kunden konnten nicht geladen werden. Die aktuelle Zuordnung ist geschützt; Gerätefelder können "
       "weiterhin bearbeitet und gespeichert werden."});
}
std::string_view DeviceStrings::formLoadFailure() const {
  return pick({"Nie udało się pobrać danych formularza.", "Could not load form data.",
               "Formulardaten konnten nicht geladen werden."});
}
// Makes the same promises as the customer variant, but for a failed load of locations; a change to
// the form's saving rule affects both texts.
std::string_view DeviceStrings::formLocationsLoadFailure() const {
  return pick(
      {"Nie udało się pobrać lokalizacji. Bieżące przypisanie jest chronione; możesz nadal edytować i "
       "zapisać pola urządzenia.",
       "Could not load locations. The current assignment is protected; you can still edit and save device "
       "fields.",
       "Standorte konnten nicht geladen werden. Die aktuelle Zuordnung ist geschützt; Gerätefelder können "
       "weiterhin bearbeitet und gespeichert werden."});
}
// Unlike the two load failures above, this text says that saving is blocked: the customer stored
// with the device is not available in the active organization. Showing it while saving still works
// would contradict it.
std::string_view DeviceStrings::formMissingCustomer() const {
  return pick({"Zapisany klient urządzenia nie jest dostępny w aktywnej organizacji. Zapis zablokowany.",
               "The device's saved customer is not available in the active organization. Saving is blocked.",
               "Der gespeicherte Kunde des Geräts ist in der aktiven Organisation nicht verfügbar. Speichern "
               "ist blockiert."});
}
// Offers two ways on, saving a company device or adding a customer later, so it describes an empty
// customer list and not a failed load, which has its own text.
std::string_view DeviceStrings::formNoCustomersForCustomerMode() const {
  return pick(
      {"Brak aktywnych klientów w tej organizacji. Możesz zapisać urządzenie firmy albo dodać klienta "
       "później.",
       "No active customers in this organization. You can save a company device or add a customer later.",
       "Keine aktiven Kunden in dieser Organisation. Sie können ein Firmengerät speichern oder später einen "
       "Kunden hinzufügen."});
}
std::string_view DeviceStrings::formNoLocation() const {
  return pick({"Brak lokalizacji", "No location", "Kein Standort"});
}
std::string_view DeviceStrings::formReloadData() const {
  return pick({"Odśwież dane", "Reload data", "Daten neu laden"});
}
// A general save failure that invites another try with checked data. A concurrent change needs
// formUpdateConflict instead, since repeating the save could overwrite the newer version.
std::string_view DeviceStrings::formSaveFailure() const {
  return pick(
      {"Nie udało się zapisać urządzenia. Sprawdź dane i spróbuj ponownie.",
       "Could not save the device. Check the data and try again.",
       "Das Gerät konnte nicht gespeichert werden. Prüfen Sie die Daten und versuchen Sie es erneut."});
}
std::string_view DeviceStrings::formSelectCustomer() const {
  return pick({"Wybierz klienta", "Select customer", "Kunden auswählen"});
}
std::string_view DeviceStrings::formUnavailable() const {
  return pick({"Formularz urządzenia nie jest dostępny w bieżącym kontekście.",
               "The device form is not available in the current context.",
               "Das Geräteformular ist im aktuellen Kontext nicht verfügbar."});
}
// Tells the user to reload, the action that formReloadData labels; the Polish text repeats that
// label word for word, so the two should be changed together.
std::string_view DeviceStrings::formUpdateConflict() const {
  return pick({"Dane urządzenia zmieniły się w międzyczasie. Odśwież dane, żeby nie nadpisać nowszej wersji.",
               "This device was updated elsewhere. Reload the data so you do not overwrite a newer version.",
               "Die Gerätedaten wurden inzwischen geändert. Laden Sie die Daten neu, damit Sie keine neuere "
               "Version überschreiben."});
}
std::string_view DeviceStrings::loadError() const {
  return pick(
      {"Nie udało się pobrać urządzeń.", "Could not load devices.", "Geräte konnten nicht geladen werden."});
}
std::string_view DeviceStrings::loading() const {
  return pick({"Ładowanie urządzeń...", "Loading devices...", "Geräte werden geladen..."});
}
std::string_view DeviceStrings::restoreConfirmLead() const {
  return pick({"Czy na pewno chcesz przywrócić urządzenie?", "Are you sure you want to restore this device?",
               "Möchten Sie dieses Gerät wirklich wiederherstellen?"});
}
std::string_view DeviceStrings::restoreConfirmTitle() const {
  return pick({"Przywróć urządzenie", "Restore device", "Gerät wiederherstellen"});
}
// The wording speaks of a device operation and never mentions restoring, so it is less specific
// than archiveTechnicalFailure and, unlike that one, does not suggest a retry.
std::string_view DeviceStrings::restoreTechnicalFailure() const {
  return pick({"Nie udało się wykonać operacji na urządzeniu.", "Could not complete the device operation.",
               "Die Geräteoperation konnte nicht ausgeführt werden."});
}
std::string_view DeviceStrings::restoreTooltip() const {
  return pick({"Przywróć", "Restore", "Wiederherstellen"});
}
std::string_view DeviceStrings::searchHint() const {
  return pick({"Szukaj urządzenia...", "Search devices...", "Gerät suchen..."});
}
// Concerns a search without matches, so it does not claim that there are no devices, as empty
// does.
std::string_view DeviceStrings::searchNoResults() const {
  return pick({"Brak wyników wyszukiwania.", "No search results.", "Keine Suchergebnisse."});
}
std::string_view DeviceStrings::title() const {
  return pick({"Urządzenia", "Devices", "Geräte"});
}

// Returns an owned string because the text is composed at run time and there is no literal to
// view. The prefix is the same in every language: "A1" gives "SN: A1", and an empty number leaves
// just the prefix with its trailing space.
std::string DeviceStrings::archiveConfirmSerial(std::string_view serialNumber) const {
  return "SN: " + std::string(serialNumber);
}

// The parts are joined in the given order with one space, so "X" and "200" give "X 200". Nothing
// is trimmed: an empty second part leaves a trailing space and an empty first part a leading one.
// The views are copied into strings first because the joined text has to own its characters.
std::string DeviceStrings::archiveConfirmDeviceLine(std::string_view first, std::string_view second) const {
  return std::string(first) + " " + std::string(second);
}

// Reduces the codes to three flags and picks one whole sentence per combination, because joining
// fragments would not give correct grammar in three languages. Neither the order nor the
// repetition of codes matters: two openServiceRequest codes give the same text as one. An empty
// list is accepted and gives the text about another module.
std::string_view DeviceStrings::archiveBlockedMessage(std::span<const DeviceArchiveBlockerCode> codes) const {
  bool request = false, workOrder = false, other = false;
  for (DeviceArchiveBlockerCode code : codes) {
    // Each flag is only ever switched on, so a later code of another kind cannot clear it. A code
    // matching none of the three comparisons leaves the flags as they are.
    request |= code == DeviceArchiveBlockerCode::openServiceRequest;
    workOrder |= code == DeviceArchiveBlockerCode::activeMachineServiceWorkOrder;
    other |= code == DeviceArchiveBlockerCode::other;
  }
  // All three must be tested before the pairs: with every flag set, the request and work order
  // pair below is true as well and would hide the use by another module.
  if (request && workOrder && other) {
    return pick(
        {"Nie można zarchiwizować urządzenia. Zamknij otwarte zgłoszenie, zakończ lub anuluj aktywne "
         "zlecenie "
         "serwisowe oraz usuń użycie przez inny moduł.",
         "Cannot archive the device. Close the open service request, complete or cancel the active service "
         "work "
         "order, and remove use by another module.",
         "Das Gerät kann nicht archiviert werden. Schließen Sie die offene Serviceanfrage, beenden oder "
         "stornieren Sie den aktiven Serviceauftrag und entfernen Sie die Verwendung durch ein anderes "
         "Modul."});
  }
  // The third flag is known to be false here, since the case with all three has already returned.
  if (request && workOrder) {
    return pick(
        {"Nie można zarchiwizować urządzenia. Zamknij otwarte zgłoszenie oraz zakończ lub anuluj aktywne "
         "zlecenie serwisowe.",
         "Cannot archive the device. Close the open service request and complete or cancel the active "
         "service "
         "work order.",
         "Das Gerät kann nicht archiviert werden. Schließen Sie die offene Serviceanfrage und beenden oder "
         "stornieren Sie den aktiven Serviceauftrag."});
  }
  // Only the request is something the text asks the user to close; use by another module is given
  // as a reason without an instruction.
  if (request && other) {
    return pick(
        {"Nie można zarchiwizować urządzenia, ponieważ ma otwarte zgłoszenie oraz jest używane przez inny "
         "moduł. Zamknij zgłoszenie i spróbuj ponownie.",
         "Cannot archive the device because it has an open service request and is used by another module. "
         "Close the request and try again.",
         "Das Gerät kann nicht archiviert werden, weil eine offene Serviceanfrage vorliegt und es von einem "
         "anderen Modul verwendet wird. Schließen Sie die Anfrage und versuchen Sie es erneut."});
  }
  // The last of the pairs. For example, the codes {activeMachineServiceWorkOrder, other} fail the
  // three tests above, as request is false, and stop here.
  if (workOrder && other) {
    return pick(
        {"Nie można zarchiwizować urządzenia, ponieważ ma aktywne zlecenie serwisowe oraz jest używane przez "
         "inny moduł. Zakończ lub anuluj zlecenie i spróbuj ponownie.",
         "Cannot archive the device because it has an active service work order and is used by another "
         "module. "
         "Complete or cancel the work order and try again.",
         "Das Gerät kann nicht archiviert werden, weil ein aktiver Serviceauftrag vorliegt und es von einem "
         "anderen Modul verwendet wird. Beenden oder stornieren Sie den Auftrag und versuchen Sie es "
         "erneut."});
  }
  // Covers two inputs: other alone, and no flag at all. Testing for the absence of the first two
  // flags instead of for other is what gives an empty list a message, and it keeps that list from
  // reaching the final return, which would claim an open request.
  if (!request && !workOrder) {
    return pick(
        {"Nie można teraz zarchiwizować urządzenia, ponieważ jest używane przez inny moduł.",
         "Cannot archive the device right now because it is used by another module.",
         "Das Gerät kann derzeit nicht archiviert werden, weil es von einem anderen Modul verwendet wird."});
  }
  // The pairs have returned by now, so a set workOrder means that it is the only blocker.
  if (workOrder) {
    return pick(
        {"Nie można zarchiwizować urządzenia, ponieważ ma aktywne zlecenie serwisowe. Zakończ lub anuluj "
         "zlecenie i spróbuj ponownie.",
         "Cannot archive the device because it has an active service work order. Complete or cancel the work "
         "order and try again.",
         "Das Gerät kann nicht archiviert werden, weil ein aktiver Serviceauftrag vorliegt. Schließen oder "
         "stornieren Sie den Auftrag und versuchen Sie es erneut."});
  }
  // Only request can still be set here: the case with neither request nor work order and the case
  // with a work order have both returned. A new kind of blocker needs its own flag and tests above
  // this point, or it would be reported as another module's use or left out of the text.
  return pick(
      {"Nie można zarchiwizować urządzenia, ponieważ ma otwarte zgłoszenie. Zamknij zgłoszenie i spróbuj "
       "ponownie.",
       "Cannot archive the device because it has an open service request. Close the request and try again.",
       "Das Gerät kann nicht archiviert werden, weil eine offene Serviceanfrage vorliegt. Schließen Sie die "
       "Anfrage und versuchen Sie es erneut."});
}

// Takes the localisation object from the context, not a language code as B5Strings does. The
// column is fixed when the object is built, so an instance kept across a language change goes on
// answering in the old language; call this again to get the new one.
DeviceStrings DeviceStrings::of(kit::ui::BuildContext& context) {
  return DeviceStrings(AppLocalizations::of(context));
}

}  // namespace talvaris
