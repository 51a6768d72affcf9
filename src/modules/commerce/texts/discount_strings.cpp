// The discount texts.
#include "src/modules/commerce/texts/discount_strings.h"

#include "src/l10n/localization_scope.h"
#include "src/l10n/text_table.h"

namespace talvaris::commerce {
namespace {

// clang-format off
constexpr TextTableEntry kDiscountTexts[] = {
    {"accessDenied", "Nie masz obecnie dostępu do zapisu rabatów. Sprawdź uprawnienia i autoryzację.", "You currently cannot save discounts. Check your permissions and authorization.", "Sie können derzeit keine Rabatte speichern. Berechtigungen und Autorisierung prüfen."},
    {"active", "Aktywny", "Active", "Aktiv"},
    {"add", "Dodaj kod", "Add code", "Code hinzufügen"},
    {"advanced", "Ważność, limity i zastosowanie", "Validity, limits and applicability", "Gültigkeit, Grenzen und Anwendung"},
    {"allProducts", "Wszystkie produkty", "All products", "Alle Produkte"},
    {"all_renewals", "Także odnowienia", "Including renewals", "Auch Verlängerungen"},
    {"amount", "Kwota", "Amount", "Betrag"},
    {"application", "Przy abonamencie", "For subscriptions", "Bei Abonnements"},
    {"archive", "Wycofaj kod", "Archive code", "Code archivieren"},
    {"archivePrompt", "Wycofać kod z nowych zakupów? Dotychczasowe zamówienia zachowają swoje warunki.", "Remove this code from new purchases? Existing orders retain their terms.", "Code für neue Käufe deaktivieren? Bisherige Aufträge behalten ihre Bedingungen."},
    {"archived", "Wycofany", "Archived", "Archiviert"},
    {"cancel", "Anuluj", "Cancel", "Abbrechen"},
    {"changed", "Zmienił się kontekst lub dostęp. Otwórz rabaty ponownie.", "Your context or access changed. Reopen discounts.", "Kontext oder Zugriff geändert. Rabatte erneut öffnen."},
    {"changedPrice", "Cena lub kod zmieniły się. Sprawdź nowy podgląd przed zakupem.", "The price or code changed. Review the updated preview before purchase.", "Preis oder Code geändert. Neue Vorschau vor dem Kauf prüfen."},
    {"code", "Kod rabatowy", "Discount code", "Rabattcode"},
    {"codeGrammar", "Kod musi mieć 3–48 znaków: litery A–Z, cyfry, podkreślnik lub myślnik; pierwszy znak to litera lub cyfra.", "Use 3–48 characters: letters A–Z, digits, underscore or hyphen; start with a letter or digit.", "3–48 Zeichen verwenden: Buchstaben A–Z, Ziffern, Unterstrich oder Bindestrich; mit Buchstabe oder Ziffer beginnen."},
    {"conflict", "Ten rabat zmienił się w międzyczasie. Odśwież listę i sprawdź aktualną wersję.", "This discount changed in the meantime. Refresh the list and review the current version.", "Dieser Rabatt wurde inzwischen geändert. Liste aktualisieren und aktuelle Version prüfen."},
    {"currency", "Waluta", "Currency", "Währung"},
    {"discountLine", "Rabat", "Discount", "Rabatt"},
    {"draft", "Wersja robocza", "Draft", "Entwurf"},
    {"edit", "Edytuj", "Edit", "Bearbeiten"},
    {"empty", "Nie utworzono jeszcze kodów rabatowych.", "No discount codes have been created.", "Noch keine Rabattcodes vorhanden."},
    {"environment", "Środowisko płatności", "Payment environment", "Zahlungsumgebung"},
    {"error", "Nie udało się zapisać lub odczytać rabatów. Spróbuj ponownie.", "Discounts could not be saved or loaded. Please try again.", "Rabatte konnten nicht gespeichert oder geladen werden. Bitte erneut versuchen."},
    {"expires", "Do kiedy (opcjonalnie)", "Expires on (optional)", "Ende (optional)"},
    {"finalPrice", "Do zapłaty", "Total to pay", "Zu zahlen"},
    {"firstPaymentHint", "Rabat dotyczy pierwszej płatności; odnowienia według zwykłej ceny.", "The discount applies to the first payment; renewals use the regular price.", "Der Rabatt gilt für die erste Zahlung; Verlängerungen zum regulären Preis."},
    {"first_payment_only", "Tylko pierwsza płatność", "First payment only", "Nur erste Zahlung"},
    {"gross", "Rabat obniża końcową cenę zakupu. Podatki wylicza backend.", "The discount reduces the final purchase price. Taxes are calculated by the backend.", "Der Rabatt reduziert den Endpreis. Steuern berechnet das Backend."},
    {"grossPrice", "Cena przed rabatem", "Price before discount", "Preis vor Rabatt"},
    {"intro", "Ustaw kody do wpisania przed zakupem. Cena i warunki zostają utrwalone w zamówieniu.", "Configure codes entered before purchase. The order preserves its price and terms.", "Codes vor dem Kauf festlegen. Preis und Bedingungen bleiben im Auftrag gespeichert."},
    {"invalid", "Sprawdź kod, kwotę i pozostałe warunki.", "Check the code, amount and other conditions.", "Code, Betrag und weitere Bedingungen prüfen."},
    {"kind", "Rodzaj rabatu", "Discount type", "Rabattart"},
    {"live", "Rzeczywiste", "Live", "Live"},
    {"loadError", "Nie udało się wczytać rabatów. Spróbuj ponownie.", "Discounts could not be loaded. Please try again.", "Rabatte konnten nicht geladen werden. Bitte erneut versuchen."},
    {"name", "Nazwa dla kupującego", "Name shown to buyer", "Name für Käufer"},
    {"noMatch", "Brak pasujących kodów.", "No matching codes.", "Keine passenden Codes."},
    {"optionalCode", "Masz kod rabatowy? (opcjonalnie)", "Have a discount code? (optional)", "Rabattcode vorhanden? (optional)"},
    {"organization", "Organizacje", "Organizations", "Organisationen"},
    {"percent", "Procent", "Percentage", "Prozent"},
    {"person", "Konta osobiste", "Personal accounts", "Persönliche Konten"},
    {"personUses", "Użycia na osobę (opcjonalnie)", "Uses per person (optional)", "Nutzungen pro Person (optional)"},
    {"productSelection", "Wybór produktów", "Product selection", "Produktauswahl"},
    {"redeemed", "Wykorzystane", "Redeemed", "Eingelöst"},
    {"reserved", "Zarezerwowane", "Reserved", "Reserviert"},
    {"retry", "Spróbuj ponownie", "Try again", "Erneut versuchen"},
    {"save", "Zapisz", "Save", "Speichern"},
    {"saved", "Zapisano rabat.", "Discount saved.", "Rabatt gespeichert."},
    {"savedRefreshFailed", "Rabat został zapisany, ale nie udało się odświeżyć listy. Odśwież widok.", "The discount was saved, but the list could not be refreshed. Refresh this view.", "Der Rabatt wurde gespeichert, aber die Liste konnte nicht aktualisiert werden. Ansicht aktualisieren."},
    {"scope", "Zakres rabatu", "Discount scope", "Rabattumfang"},
    {"search", "Szukaj nazwy lub kodu", "Search name or code", "Name oder Code suchen"},
    {"selectedProducts", "Wybrane produkty", "Selected products", "Ausgewählte Produkte"},
    {"starts", "Od kiedy (opcjonalnie)", "Starts on (optional)", "Beginn (optional)"},
    {"status", "Dostępność kodu", "Code availability", "Code-Verfügbarkeit"},
    {"subjects", "Dla kogo", "Available to", "Verfügbar für"},
    {"test", "Testowe", "Test", "Test"},
    {"title", "Rabaty i zniżki", "Discounts and promotions", "Rabatte und Aktionen"},
    {"unavailable", "Kod nie jest dostępny dla tego zakupu lub został już wykorzystany.", "This code is unavailable for this purchase or has already been used.", "Dieser Code ist für den Kauf nicht verfügbar oder bereits verwendet."},
    {"unsupported", "Kod nie obsługuje tych warunków zakupu. Nie utworzono płatności.", "The code does not support these purchase terms. No payment was created.", "Der Code unterstützt diese Kaufbedingungen nicht. Keine Zahlung erstellt."},
    {"uses", "Łączna liczba użyć (opcjonalnie)", "Total uses (optional)", "Gesamtnutzungen (optional)"},
    {"value", "Wartość rabatu", "Discount value", "Rabattwert"},
    {"writeUnconfirmed", "Nie potwierdzono zapisu rabatu. Odśwież listę przed ponowieniem.", "The discount save is unconfirmed. Refresh the list before retrying.", "Das Speichern des Rabatts ist unbestätigt. Liste vor einem erneuten Versuch aktualisieren."},
};
// clang-format on
static_assert(isSortedByKey(kDiscountTexts), "the rows stay sorted by key");

}  // namespace

DiscountStrings::DiscountStrings(std::string_view locale) {
  const std::string language = canonicalLanguageCode(locale);
  index_ = language == "pl" ? 0 : language == "de" ? 2 : 1;
}

DiscountStrings DiscountStrings::of(kit::ui::BuildContext& context) {
  return DiscountStrings(requiredScopeLanguageCode(context, "DiscountStrings::of"));
}

std::string_view DiscountStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kDiscountTexts, key);
  if (entry == nullptr) throwMissingTextKey("DiscountStrings", key);
  return entry->inColumn(index_);
}

}  // namespace talvaris::commerce
