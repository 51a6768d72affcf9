// Module names and descriptions in the three languages.
#include "src/l10n/module_display_names.h"

#include <array>

#include "src/l10n/app_localizations.h"

namespace talvaris {

namespace {

// Turns a module key into a localized name in two steps and into a localized description in one.
// displayNameKeyForModuleKey translates the module key into a display-name key,
// resolveModuleDisplayName finds the texts for that key, and resolveModuleDescription searches by
// the module key itself. Both resolvers let column pick the language. For example, "technicians"
// becomes "moduleTechniciansName", which reads "Employees" in English. The tables are constant and
// scanned from the top with exact, case-sensitive comparison.
struct KeyMapping {
  std::string_view moduleKey;
  std::string_view displayNameKey;
};

// A row of either text table. The key is a display-name key in kDisplayNames but a module key in
// kDescriptions, so a key meant for one table finds nothing in the other. Rows are filled by
// position, so the order Polish, English, German matters: two swapped texts still compile.
struct Texts {
  std::string_view key;
  std::string_view pl;
  std::string_view en;
  std::string_view de;
};

// clang-format off
constexpr KeyMapping kDisplayNameKeys[] = {
      {"customers", "moduleCustomersName"},
      {"projects", "moduleProjectsName"},
      {"resources", "moduleResourcesName"},
      {"rentals", "moduleRentalsName"},
      {"equipment_rental", "presetEquipmentRentalName"},
      {"locations", "moduleLocationsName"},
      {"devices", "moduleDevicesName"},
      {"service_history", "moduleServiceHistoryName"},
      {"maintenance", "moduleMaintenanceName"},
      {"technicians", "moduleTechniciansName"},
      {"service_requests", "moduleServiceRequestsName"},
      {"machine_service_work_orders", "moduleMachineServiceWorkOrdersName"},
      {"inventory", "moduleInventoryName"},
      {"reports", "moduleReportsName"},
      {"costs", "moduleCostsName"},
      {"customer_cases", "moduleCustomerCasesName"},
      {"finance", "moduleFinanceName"},
      {"calendar", "moduleCalendarName"},
      {"customer_portal", "moduleCustomerPortalName"},
      {"device_analytics", "moduleDeviceAnalyticsName"},
      {"service_cmms", "presetServiceCmmsName"},
};

// Every display-name key in kDisplayNameKeys has a row here; a new mapping needs one too, or the
// user sees the raw key. The four resourcesNav_ rows have no module key mapped to them, so they
// are reached only by passing their key straight to resolveModuleDisplayName.
constexpr Texts kDisplayNames[] = {
      {"moduleCustomersName", "Klienci", "Customers", "Kunden"},
      {"moduleProjectsName", "Realizacje", "Projects", "Projekte"},
      {"resourcesNav_all", "Wszystkie zasoby", "All resources", "Alle Ressourcen"},
      {"resourcesNav_equipment", "Maszyny i wyposażenie", "Equipment", "Maschinen und Ausstattung"},
      {"resourcesNav_vehicle", "Pojazdy", "Vehicles", "Fahrzeuge"},
      {"resourcesNav_property", "Nieruchomości", "Real estate", "Immobilien"},
      {"moduleResourcesName", "Moje zasoby", "My resources", "Meine Ressourcen"},
      {"moduleRentalsName", "Wypożyczalnia", "Rentals", "Vermietung"},
      {"presetEquipmentRentalName", "Wypożyczalnia sprzętu", "Equipment rental", "Gerätevermietung"},
      {"moduleLocationsName", "Lokalizacje", "Locations", "Standorte"},
      {"moduleDevicesName", "Urządzenia", "Devices", "Geräte"},
      {"moduleServiceHistoryName", "Historia serwisowa", "Service history", "Servicehistorie"},
      {"moduleMaintenanceName", "Przeglądy i utrzymanie", "Maintenance", "Wartung"},
      {"moduleTechniciansName", "Pracownicy", "Employees", "Mitarbeiter"},
      {"moduleServiceRequestsName", "Zgłoszenia", "Service requests", "Serviceanfragen"},
      {"moduleMachineServiceWorkOrdersName", "Zlecenia serwisu maszyn", "Machine service work orders", "Serviceaufträge für Maschinen"},
      {"moduleInventoryName", "Magazyn", "Inventory", "Lager"},
      {"moduleReportsName", "Raporty", "Reports", "Berichte"},
      {"moduleCostsName", "Koszty", "Costs", "Kosten"},
      {"moduleCustomerCasesName", "Sprawy klientów", "Customer cases", "Kundenanliegen"},
      {"moduleFinanceName", "Finanse", "Finance", "Finanzen"},
      {"moduleCalendarName", "Kalendarz", "Calendar", "Kalender"},
      {"moduleCustomerPortalName", "Portal klienta", "Customer portal", "Kundenportal"},
      {"moduleDeviceAnalyticsName", "Statystyki urządzeń", "Device analytics", "Geräteanalysen"},
      {"presetServiceCmmsName", "Serwis CMMS", "Service CMMS", "Service-CMMS"},
};

// Covers fewer modules than the name tables: "projects", "resources", "rentals",
// "equipment_rental" and "service_cmms" have a name but no row here, so their description resolves
// to an empty string.
constexpr Texts kDescriptions[] = {
      {"customers", "Uporządkuj klientów, kontakty i historię współpracy.", "Organize customers, contacts, and relationship history.", "Organisieren Sie Kunden, Kontakte und den Verlauf der Zusammenarbeit."},
      {"locations", "Zarządzaj lokalizacjami klientów i miejscami wykonywania pracy.", "Manage customer locations and places where work is performed.", "Verwalten Sie Kundenstandorte und Einsatzorte."},
      {"devices", "Ewidencjonuj urządzenia, ich status, własność i przypisanie.", "Record devices, their status, ownership, and assignment.", "Erfassen Sie Geräte, Status, Eigentum und Zuordnung."},
      {"service_history", "Zapisuj naprawy, wykonane czynności i historię obsługi urządzeń.", "Record repairs, completed activities, and device service history.", "Dokumentieren Sie Reparaturen, Tätigkeiten und die Servicehistorie von Geräten."},
      {"maintenance", "Planuj cykliczne przeglądy i działania zapobiegawcze.", "Plan recurring inspections and preventive work.", "Planen Sie wiederkehrende Prüfungen und vorbeugende Arbeiten."},
      {"technicians", "Organizuj pracowników i ich udział w realizacji pracy.", "Organize employees and their participation in work.", "Organisieren Sie Mitarbeiter und ihre Beteiligung an Arbeiten."},
      {"service_requests", "Przyjmuj i obsługuj zgłoszenia wewnętrzne oraz zgłoszenia klientów.", "Receive and handle internal and customer service requests.", "Nehmen Sie interne und Kundenanfragen an und bearbeiten Sie sie."},
      {"machine_service_work_orders", "Planuj, przypisuj i realizuj zlecenia serwisowe.", "Plan, assign, and complete service work orders.", "Planen, weisen Sie Serviceaufträge zu und schließen Sie sie ab."},
      {"inventory", "Prowadź katalog części, kategorie, stany i ruchy magazynowe.", "Manage parts, categories, stock levels, and inventory movements.", "Verwalten Sie Teile, Kategorien, Bestände und Lagerbewegungen."},
      {"reports", "Twórz zestawienia i raporty z pracy organizacji.", "Create summaries and reports from organization work.", "Erstellen Sie Übersichten und Berichte aus der Arbeit der Organisation."},
      {"costs", "Kontroluj koszty pracy, materiałów i realizowanych zleceń.", "Track labor, material, and work order costs.", "Verfolgen Sie Arbeits-, Material- und Auftragskosten."},
      {"customer_cases", "Zapytania, zamówienia, reklamacje i korespondencja z klientami.", "Customer inquiries, orders, complaints and correspondence.", "Kundenanfragen, Bestellungen, Reklamationen und Korrespondenz."},
      {"finance", "Dokumenty i rozliczenia z wybranym programem fakturowym.", "Documents and settlements with your invoicing provider.", "Dokumente und Abrechnung mit Ihrem Rechnungsanbieter."},
      {"calendar", "Planuj terminy, zadania i dostępność w jednym kalendarzu.", "Plan dates, tasks, and availability in one calendar.", "Planen Sie Termine, Aufgaben und Verfügbarkeit in einem Kalender."},
      {"customer_portal", "Udostępnij klientom bezpieczny dostęp do ich zgłoszeń i danych.", "Give customers secure access to their requests and data.", "Geben Sie Kunden sicheren Zugriff auf ihre Anfragen und Daten."},
      {"device_analytics", "Analizuj stan, wykorzystanie i strukturę urządzeń organizacji.", "Analyze the condition, use, and structure of organization devices.", "Analysieren Sie Zustand, Nutzung und Struktur der Geräte der Organisation."},
};
// clang-format on

std::string_view column(const Texts& texts, const AppLocalizations& localizations) {
  // Uses the same numbering as the maintenance texts: 0 is Polish, 1 is English. The default
  // branch makes German the result for any other value, so a further language would need its own
  // case and its own field in Texts.
  switch (areaTextColumn(localizations)) {
    case 0:
      return texts.pl;
    case 1:
      return texts.en;
    default:
      return texts.de;
  }
}

}  // namespace

// Returns an owned string in both outcomes, so the result does not depend on the lifetime of the
// caller's view.
std::string displayNameKeyForModuleKey(std::string_view moduleKey) {
  for (const KeyMapping& mapping : kDisplayNameKeys) {
    // Module keys are unique in the table, so the order of its rows does not affect the result.
    if (mapping.moduleKey == moduleKey) return std::string(mapping.displayNameKey);
  }
  // An unmapped key comes back unchanged. That also holds for a key that is already a display-name
  // key: "moduleCostsName" stays as it is, so applying this function twice gives the same result
  // as once.
  return std::string(moduleKey);
}

// Expects the result of displayNameKeyForModuleKey, not a module key: "costs" matches no row and
// would come back as "costs", while "moduleCostsName" gives "Koszty", "Costs" or "Kosten".
std::string resolveModuleDisplayName(const AppLocalizations& localizations, std::string_view displayNameKey) {
  for (const Texts& texts : kDisplayNames) {
    if (texts.key == displayNameKey) return std::string(column(texts, localizations));
  }
  // The fallback is visible text, not an empty label. An unknown module key such as "fleet" passes
  // through both steps and is shown as "fleet".
  return std::string(displayNameKey);
}

// Takes the module key directly; a display-name key such as "moduleCostsName" has no row in this
// table and gives an empty result.
std::string resolveModuleDescription(const AppLocalizations& localizations, std::string_view moduleKey) {
  for (const Texts& texts : kDescriptions) {
    if (texts.key == moduleKey) return std::string(column(texts, localizations));
  }
  // Unlike a name, a missing description is empty instead of repeating the key, so a caller can
  // test for it and leave the description out.
  return {};
}

}  // namespace talvaris
