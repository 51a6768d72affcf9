// The TalvarisCatalogStrings texts.
#include "src/l10n/talvaris_catalog_strings.h"

#include <array>
#include <string>

namespace talvaris {

std::string_view TalvarisCatalogStrings::readOnlyBadge() const {
  return pick({"Podgląd oferty", "Offer preview", "Angebotsvorschau"});
}
std::string_view TalvarisCatalogStrings::details() const {
  return pick({"Szczegóły", "Details", "Details"});
}
// The word "included" stays untranslated in all three languages because it is the code that
// commercialModel() matches. That function gives the same model a translated label, such as
// "Enthalten" in German.
std::string_view TalvarisCatalogStrings::includedRequiresConfirmation() const {
  return pick({"Model „included” wymaga potwierdzenia warunków — nie oznacza automatycznej bezpłatności.",
               "The “included” model requires terms confirmation — it does not mean automatically free.",
               "Das Modell „included“ erfordert eine Bestätigung der Bedingungen — es bedeutet nicht "
               "automatisch kostenlos."});
}
std::string_view TalvarisCatalogStrings::implementationCost() const {
  return pick({"Koszt wdrożenia", "Implementation cost", "Implementierungskosten"});
}
std::string_view TalvarisCatalogStrings::billingPeriodLabel() const {
  return pick({"Okres rozliczenia", "Billing period", "Abrechnungszeitraum"});
}
std::string_view TalvarisCatalogStrings::catalogPriceLabel() const {
  return pick({"Cena katalogowa", "Catalog price", "Katalogpreis"});
}
// A missing price is not a price of zero: this text says that nothing was stated, while
// freeLabel() promises that nothing is charged. Mixing them up would make an offer the data does
// not hold.
std::string_view TalvarisCatalogStrings::noPriceListed() const {
  return pick({"Cena nie została podana", "Price not listed", "Preis nicht angegeben"});
}
std::string_view TalvarisCatalogStrings::notAQuote() const {
  return pick({"To nie jest zatwierdzona wycena dla tej organizacji.",
               "This is not an approved quote for this organization.",
               "Dies ist kein genehmigtes Angebot für diese Organisation."});
}
std::string_view TalvarisCatalogStrings::freeLabel() const {
  return pick({"Bezpłatne", "Free", "Kostenlos"});
}
std::string_view TalvarisCatalogStrings::close() const {
  return pick({"Zamknij", "Close", "Schließen"});
}
// Meant for a search that found nothing, so it suggests other words. emptyOffer() covers an offer
// without visible items, where rewording would not help.
std::string_view TalvarisCatalogStrings::noProblemMatches() const {
  return pick({"Nie znaleźliśmy pasującego modułu. Spróbuj opisać potrzebę innymi słowami.",
               "No matching module was found. Try describing the need in different words.",
               "Kein passendes Modul gefunden. Beschreiben Sie den Bedarf mit anderen Worten."});
}
std::string_view TalvarisCatalogStrings::suggestedModules() const {
  return pick({"Proponowane moduły", "Suggested modules", "Vorgeschlagene Module"});
}
std::string_view TalvarisCatalogStrings::modulesSection() const {
  return pick({"Moduły", "Modules", "Module"});
}
std::string_view TalvarisCatalogStrings::problemSearchHint() const {
  return pick({"Np. chcę przyjmować zgłoszenia od klientów",
               "For example: I want to receive requests from customers",
               "Zum Beispiel: Ich möchte Kundenanfragen annehmen"});
}
std::string_view TalvarisCatalogStrings::problemSearchLabel() const {
  return pick({"Opisz problem, który chcesz rozwiązać", "Describe the problem you want to solve",
               "Beschreiben Sie das Problem, das Sie lösen möchten"});
}
std::string_view TalvarisCatalogStrings::entitlementsNote() const {
  return pick({"Brak pozycji w ofercie nie odbiera istniejących uprawnień organizacji.",
               "Missing offer items do not revoke existing organization entitlements.",
               "Fehlende Angebotseinträge entziehen keine bestehenden Organisationsberechtigungen."});
}
std::string_view TalvarisCatalogStrings::approvalNotice() const {
  // Adjacent literals without a comma between them join into one text, so the list still holds
  // three entries. The blank at the end of the first Polish piece keeps "aktywuje" and "pozycji"
  // apart.
  return pick(
      {"Dostęp wymaga zatwierdzenia warunków handlowych. Ten widok nie składa zamówień ani nie aktywuje "
       "pozycji.",
       "Access requires approved commercial terms. This view does not place orders or activate items.",
       "Der Zugang erfordert genehmigte Handelsbedingungen. Diese Ansicht bestellt und aktiviert nichts."});
}
std::string_view TalvarisCatalogStrings::emptyOffer() const {
  return pick({"Brak widocznych pozycji w ofercie.", "No visible items in the offer.",
               "Keine sichtbaren Einträge im Angebot."});
}
std::string_view TalvarisCatalogStrings::retry() const {
  return pick({"Spróbuj ponownie", "Try again", "Erneut versuchen"});
}
std::string_view TalvarisCatalogStrings::loading() const {
  return pick({"Ładowanie katalogu…", "Loading catalog…", "Katalog wird geladen…"});
}
// One of three reasons for showing no catalog: here no organization is active, accessDenied() is
// about permission, and loadError() is about a fetch that failed.
std::string_view TalvarisCatalogStrings::missingContext() const {
  return pick({"Brak aktywnego kontekstu organizacji.", "No active organization context.",
               "Kein aktiver Organisationskontext."});
}
std::string_view TalvarisCatalogStrings::loadError() const {
  return pick({"Nie udało się pobrać katalogu.", "Could not load the catalog.",
               "Katalog konnte nicht geladen werden."});
}
std::string_view TalvarisCatalogStrings::accessDenied() const {
  return pick({"Brak uprawnień do przeglądania katalogu.",
               "You do not have permission to browse the catalog.",
               "Keine Berechtigung zum Anzeigen des Katalogs."});
}
std::string_view TalvarisCatalogStrings::title() const {
  return pick({"Katalog modułów", "Module catalog", "Modulkatalog"});
}
std::string_view TalvarisCatalogStrings::back() const {
  return pick({"Powrót", "Back", "Zurück"});
}
std::string_view TalvarisCatalogStrings::detailsUnavailable() const {
  return pick({"Te szczegóły nie są już dostępne w bieżącym kontekście.",
               "These details are no longer available in the current context.",
               "Diese Details sind im aktuellen Kontext nicht mehr verfügbar."});
}

namespace {
// Shared by commercialModel() and billingPeriod() for an absent code and for one they do not know,
// so both cases read the same. The order is Polish, English, German, as in the inline lists.
constexpr std::array<std::string_view, 3> kUnavailable = {"Informacja niedostępna", "Information unavailable",
                                                          "Information nicht verfügbar"};

// Trims blanks at both ends and lowers A to Z, so " Monthly\n" becomes "monthly". It works on
// ASCII alone and without the C locale, so the bytes of a multi-byte UTF-8 character pass through
// unchanged.
std::string trimmedLower(std::string_view text) {
  // The range from '\t' to '\r' covers the five control characters tab, line feed, vertical tab,
  // form feed and carriage return.
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // Copied after trimming, so just the part that is kept is allocated, and the caller's text is
  // not altered by the lowering below.
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}
}  // namespace

// Compares the code exactly, without the trimming and lowering of billingPeriod(): "one_time"
// gives "One-time", while "One_Time" gives the unavailable text. A new model needs its own line
// here before a reader sees a name for it.
std::string_view TalvarisCatalogStrings::commercialModel(std::optional<std::string_view> code) const {
  // Must stay first, since the comparisons below dereference the optional.
  if (!code) return pick(kUnavailable);
  if (*code == "included") return pick({"W pakiecie", "Included", "Enthalten"});
  if (*code == "subscription") return pick({"Subskrypcja", "Subscription", "Abonnement"});
  if (*code == "one_time") return pick({"Jednorazowo", "One-time", "Einmalig"});
  if (*code == "subscription_plus_implementation") {
    return pick({"Subskrypcja + wdrożenie", "Subscription + implementation", "Abonnement + Implementierung"});
  }
  if (*code == "custom_quote") return pick({"Wycena indywidualna", "Custom quote", "Individuelles Angebot"});
  // An unknown code ends up here rather than being shown raw or raising an error.
  return pick(kUnavailable);
}

// Accepts several spellings of one period after normalizing them. Example: " Annual " becomes
// "annual" and reads "Yearly", just like "year" and "yearly".
std::string_view TalvarisCatalogStrings::billingPeriod(std::optional<std::string_view> code) const {
  if (!code) return pick(kUnavailable);
  const std::string normalized = trimmedLower(*code);
  if (normalized == "month" || normalized == "monthly") return pick({"Miesięcznie", "Monthly", "Monatlich"});
  if (normalized == "year" || normalized == "yearly" || normalized == "annual") {
    return pick({"Rocznie", "Yearly", "Jährlich"});
  }
  // A code of blanks alone is empty after trimming, matches nothing above and ends here, as does a
  // period such as "week".
  return pick(kUnavailable);
}

// Maps each state to a short label. The switch has no default label, so a compiler with the
// matching warning on can report a state that was added without a text.
std::string_view TalvarisCatalogStrings::availabilityState(TalvarisCatalogAvailabilityState state) const {
  using S = TalvarisCatalogAvailabilityState;
  switch (state) {
    case S::active:
      return pick({"Aktywne", "Active", "Aktiv"});
    case S::partiallyActive:
      return pick({"Częściowo aktywne", "Partially active", "Teilweise aktiv"});
    case S::configurationError:
      return pick({"Błąd konfiguracji", "Configuration error", "Konfigurationsfehler"});
    case S::requiresDependencies:
      return pick({"Wymaga zależności", "Requires dependencies", "Abhängigkeiten erforderlich"});
    case S::availableFree:
      return pick({"Dostępne bezpłatnie", "Available free", "Kostenlos verfügbar"});
    case S::availableToRequest:
      return pick({"Dostępne na wniosek", "Available on request", "Auf Anfrage verfügbar"});
    case S::quoteRequired:
      return pick({"Wymagana wycena", "Quote required", "Angebot erforderlich"});
    // Handled by the return below, which makes "Unavailable" the answer for an unmatched value as
    // well; such a state is thus not presented as obtainable.
    case S::unavailable:
      break;
  }
  return pick({"Niedostępne", "Unavailable", "Nicht verfügbar"});
}

// The labels ask for something rather than announce it, in line with approvalNotice(), which says
// that this view neither orders nor activates. Example: requestFreeActivation reads "Request
// activation", not "Activate".
std::string_view TalvarisCatalogStrings::acquisitionAction(TalvarisCatalogAcquisitionIntent intent) const {
  switch (intent) {
    case TalvarisCatalogAcquisitionIntent::requestFreeActivation:
      return pick({"Poproś o włączenie", "Request activation", "Aktivierung anfragen"});
    case TalvarisCatalogAcquisitionIntent::requestAccessOrConfirmation:
      return pick({"Poproś o dostęp", "Request access", "Zugang anfragen"});
    // Shares the return below the switch, so asking for a quote is also the fallback.
    case TalvarisCatalogAcquisitionIntent::requestQuote:
      break;
  }
  return pick({"Zapytaj o wycenę", "Request a quote", "Angebot anfragen"});
}

// Builds a fresh object from the localizations of this context on each call.
TalvarisCatalogStrings TalvarisCatalogStrings::of(kit::ui::BuildContext& context) {
  return TalvarisCatalogStrings(AppLocalizations::of(context));
}

}  // namespace talvaris
