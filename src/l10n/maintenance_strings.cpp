// The MaintenanceStrings texts.
#include "src/l10n/maintenance_strings.h"

#include <string>

#include "kit/intl/plural_rules.h"

namespace talvaris {

// Supplies the maintenance texts in Polish, English and German, in that order throughout. Fixed
// texts hand three literals to pick, while sentences with a number, date or name are assembled as
// std::string, mostly by a choice on column(), where 0 is Polish, 1 is English and other values
// are German. The factory at the end builds the object from the AppLocalizations of a context. A
// new text has to keep the order, since swapped entries still compile but show the wrong language.
std::string_view MaintenanceStrings::addAction() const {
  return pick({"Dodaj plan", "Add plan", "Plan hinzufügen"});
}
std::string_view MaintenanceStrings::deactivateAction() const {
  return pick({"Dezaktywuj", "Deactivate", "Deaktivieren"});
}
// Gives no cause and invites a retry. formErrorUnavailable does the same for saving, while
// formErrorInvalid has no such invitation.
std::string_view MaintenanceStrings::deactivateErrorUnavailable() const {
  return pick({"Nie udało się dezaktywować planu. Spróbuj ponownie.",
               "Could not deactivate the plan. Please try again.",
               "Der Plan konnte nicht deaktiviert werden. Bitte erneut versuchen."});
}
std::string_view MaintenanceStrings::deactivateSaving() const {
  return pick({"Dezaktywowanie…", "Deactivating…", "Wird deaktiviert…"});
}
std::string_view MaintenanceStrings::deactivateTitle() const {
  return pick({"Dezaktywuj plan", "Deactivate plan", "Plan deaktivieren"});
}
std::string_view MaintenanceStrings::detailsNoInstructions() const {
  return pick({"Brak instrukcji.", "No instructions.", "Keine Anweisungen."});
}
std::string_view MaintenanceStrings::detailsTitle() const {
  return pick({"Szczegóły planu", "Plan details", "Plandetails"});
}
std::string_view MaintenanceStrings::dueAccessDenied() const {
  return pick({"Brak dostępu do przeglądów.", "You do not have access to maintenance.",
               "Kein Zugriff auf die Wartung."});
}
std::string_view MaintenanceStrings::dueColumnDelay() const {
  return pick({"Opóźnienie", "Delay", "Verzug"});
}
std::string_view MaintenanceStrings::dueColumnDevice() const {
  return pick({"Urządzenie", "Device", "Gerät"});
}
std::string_view MaintenanceStrings::dueColumnDueDate() const {
  return pick({"Termin", "Due date", "Termin"});
}
std::string_view MaintenanceStrings::dueColumnPlan() const {
  return pick({"Plan", "Plan", "Plan"});
}
// Speaks only of plans due today or overdue; empty() is the text for having no plans at all.
// dueLoadError and duePageSubtitle describe the same selection, so a change of that wording
// touches all three.
std::string_view MaintenanceStrings::dueEmpty() const {
  return pick({"Brak przeglądów przypadających dzisiaj ani zaległych.",
               "No maintenance plans due today or overdue.",
               "Keine Wartungspläne, die heute fällig oder überfällig sind."});
}
std::string_view MaintenanceStrings::dueLoadError() const {
  return pick({"Nie udało się pobrać przeglądów przypadających dzisiaj ani zaległych.",
               "Could not load maintenance plans due today or overdue.",
               "Wartungspläne, die heute fällig oder überfällig sind, konnten nicht geladen werden."});
}
std::string_view MaintenanceStrings::dueLoading() const {
  return pick({"Ładowanie przeglądów...", "Loading maintenance plans...", "Wartungspläne werden geladen..."});
}
std::string_view MaintenanceStrings::duePageSubtitle() const {
  return pick({"Aktywne plany przeglądów przypadające dzisiaj lub zaległe.",
               "Active maintenance plans due today or overdue.",
               "Aktive Wartungspläne, die heute fällig oder überfällig sind."});
}
std::string_view MaintenanceStrings::duePageTitle() const {
  return pick({"Przeglądy", "Maintenance", "Wartung"});
}
std::string_view MaintenanceStrings::dueToday() const {
  return pick({"Dzisiaj", "Today", "Heute"});
}
std::string_view MaintenanceStrings::empty() const {
  return pick({"Brak planów przeglądów.", "No maintenance plans.", "Keine Wartungspläne."});
}
std::string_view MaintenanceStrings::formEditTitle() const {
  return pick({"Edytuj plan", "Edit plan", "Plan bearbeiten"});
}
// One message covers two causes, a missing permission and a changed organization context, so the
// user is not told which one applied.
std::string_view MaintenanceStrings::formErrorDenied() const {
  return pick({"Brak uprawnień lub kontekst organizacji się zmienił.",
               "You do not have permission, or the organization context has changed.",
               "Keine Berechtigung oder der Organisationskontext hat sich geändert."});
}
std::string_view MaintenanceStrings::formErrorInvalid() const {
  return pick(
      {"Dane formularza są niepoprawne.", "The form data is invalid.", "Die Formulardaten sind ungültig."});
}
std::string_view MaintenanceStrings::formErrorUnavailable() const {
  return pick({"Nie udało się zapisać planu. Spróbuj ponownie.", "Could not save the plan. Please try again.",
               "Der Plan konnte nicht gespeichert werden. Bitte erneut versuchen."});
}
std::string_view MaintenanceStrings::formInstructionsLabel() const {
  return pick({"Instrukcje", "Instructions", "Anweisungen"});
}
std::string_view MaintenanceStrings::formIntervalLabel() const {
  return pick({"Interwał w dniach", "Interval in days", "Intervall in Tagen"});
}
std::string_view MaintenanceStrings::formNextDueLabel() const {
  return pick({"Następny termin", "Next due date", "Nächster Termin"});
}
// Positive excludes zero: 1 is the smallest number this message describes.
std::string_view MaintenanceStrings::formPositiveInteger() const {
  return pick({"Wpisz dodatnią liczbę całkowitą", "Enter a positive whole number",
               "Geben Sie eine positive ganze Zahl ein"});
}
std::string_view MaintenanceStrings::formScheduleSection() const {
  return pick({"Harmonogram", "Schedule", "Zeitplan"});
}
std::string_view MaintenanceStrings::loadError() const {
  return pick({"Nie udało się pobrać planów przeglądów.", "Could not load maintenance plans.",
               "Wartungspläne konnten nicht geladen werden."});
}
std::string_view MaintenanceStrings::showDetailsAction() const {
  return pick({"Pokaż szczegóły", "Show details", "Details anzeigen"});
}
std::string_view MaintenanceStrings::statusActive() const {
  return pick({"Aktywny", "Active", "Aktiv"});
}
std::string_view MaintenanceStrings::statusInactive() const {
  return pick({"Nieaktywny", "Inactive", "Inaktiv"});
}
// The same three texts stand under moduleMaintenanceName in the module name table, so a rename has
// to reach both places. duePageTitle differs from this title in Polish only.
std::string_view MaintenanceStrings::title() const {
  return pick({"Przeglądy i utrzymanie", "Maintenance", "Wartung"});
}

// std::to_string writes plain digits without grouping, so 1000 in English gives "Interval: 1000
// days".
std::string MaintenanceStrings::intervalDays(long long days) const {
  const std::string n = std::to_string(days);
  switch (column()) {
    case 0:
      return "Interwał: " + n + " dni";
    case 1:
      return "Interval: " + n + " days";
    default:
      return "Intervall: " + n + " Tage";
  }
}

// Each label brings its own colon and trailing space, and the date follows exactly as given. The
// caller has to format it for the same language, because nothing here parses or translates it.
std::string MaintenanceStrings::nextDue(std::string_view formattedDate) const {
  return std::string(pick({"Następny termin: ", "Next due: ", "Nächster Termin: "})) +
         std::string(formattedDate);
}

// The quotation marks follow the language: Polish and German both open with U+201E, but Polish
// closes with U+201D and German with U+201C. The name is inserted unchanged; its copy into a
// std::string lets operator+ join it to the literals.
std::string MaintenanceStrings::deactivateMessage(std::string_view planName) const {
  const std::string name(planName);
  switch (column()) {
    case 0:
      return "Plan \u201E" + name + "\u201D zostanie wyłączony. Jego dane i historia pozostaną zachowane.";
    case 1:
      return "The plan \"" + name + "\" will be turned off. Its data and history will be kept.";
    default:
      return "Der Plan \u201E" + name + "\u201C wird deaktiviert. Seine Daten und Historie bleiben erhalten.";
  }
}

std::string MaintenanceStrings::dueDaysOverdue(int days) const {
  // Polish leaves here for AppLocalizations. The code below chooses between two word forms, which
  // is enough for whole numbers in English and German, whereas Polish plural rules have more
  // categories.
  if (column() == 0) return localizations_->maintenanceDueDaysOverdue(days);
  const char* language = column() == 1 ? "en" : "de";
  // In both languages only 1 falls into this category among counts from zero up: 1 gives "1 day
  // overdue", while 0 gives "0 days overdue" and 3 in German gives "3 Tage überfällig".
  const bool one = kit::intl::pluralCategory(days, language) == kit::intl::PluralCategory::one;
  const std::string n = std::to_string(days);
  if (column() == 1) return n + (one ? " day overdue" : " days overdue");
  return n + (one ? " Tag überfällig" : " Tage überfällig");
}

// The language is settled by AppLocalizations::of, so these texts use the same localizations
// object as a direct lookup from this context.
MaintenanceStrings MaintenanceStrings::of(kit::ui::BuildContext& context) {
  return MaintenanceStrings(AppLocalizations::of(context));
}

}  // namespace talvaris
