// The public offer texts.
#include "src/commerce/texts/public_offer_strings.h"

#include "src/l10n/localization_scope.h"
#include "src/l10n/text_table.h"

namespace talvaris {

namespace {
// clang-format off
constexpr TextTableEntry kPublicOfferTexts[] = {
    {"account", "Przejdź do konta", "Go to your account", "Zum Konto"},
    {"back", "Zmień organizację", "Change organization", "Organisation ändern"},
    {"buildSystem", "Zbuduj swój system", "Build your system", "System zusammenstellen"},
    {"choose", "Dla której organizacji?", "Which organization is this for?", "Für welche Organisation?"},
    {"choosePlan", "Wybierz darmowy lub płatny plan dla tej organizacji.", "Choose a free or paid plan for this organization.", "Wählen Sie einen kostenlosen oder kostenpflichtigen Tarif für diese Organisation."},
    {"continue", "Sprawdź plan i cenę", "Review plan and price", "Tarif und Preis prüfen"},
    {"createOrganization", "Utwórz organizację", "Create an organization", "Organisation erstellen"},
    {"error", "Nie udało się sprawdzić oferty. Spróbuj ponownie.", "We could not check the offer. Please try again.", "Das Angebot konnte nicht geprüft werden. Bitte versuchen Sie es erneut."},
    {"hint", "Wybierz swoją organizację. Sprawdzisz pełną wycenę przed potwierdzeniem zakupu.", "Choose your organization. Review the full quote before confirming a purchase.", "Wählen Sie Ihre Organisation. Prüfen Sie den vollständigen Preis vor der Kaufbestätigung."},
    {"organizationDetails", "Uzupełnij dane firmy", "Add your business details", "Unternehmensdaten ergänzen"},
    {"owner", "Najpierw utwórz organizację na swoim koncie osobistym. Potem wybierz plan w zakładce „Zbuduj swój system”.", "First create an organization in your personal account. Then choose a plan under Build your system.", "Erstellen Sie zuerst eine Organisation in Ihrem persönlichen Konto. Wählen Sie dann unter „System zusammenstellen“ einen Tarif."},
    {"request", "Opisz potrzebny system", "Describe your system", "Beschreiben Sie Ihr System"},
    {"retry", "Spróbuj ponownie", "Try again", "Erneut versuchen"},
    {"startWork", "Rozpocznij pracę", "Start working", "Mit der Arbeit beginnen"},
    {"systems", "Zobacz systemy", "Browse systems", "Systeme ansehen"},
    {"title", "Twój wybrany plan", "Your selected plan", "Ihr ausgewählter Tarif"},
    {"unavailable", "Ta oferta nie jest już dostępna. Wybierz aktualny plan na stronie systemu.", "This offer is no longer available. Choose a current plan on the system page.", "Dieses Angebot ist nicht mehr verfügbar. Wählen Sie einen aktuellen Tarif auf der Systemseite."},
};
// clang-format on
static_assert(isSortedByKey(kPublicOfferTexts), "the rows stay sorted by key");
}  // namespace

std::string_view PublicOfferStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kPublicOfferTexts, key);
  if (entry == nullptr) throwMissingTextKey("PublicOfferStrings", key);
  return entry->forLanguage(language_);
}

std::span<const TextTableEntry> publicOfferStringsTable() {
  return kPublicOfferTexts;
}

PublicOfferStrings PublicOfferStrings::of(kit::ui::BuildContext& context) {
  return PublicOfferStrings(requiredScopeLanguageCode(context, "PublicOfferStrings::of"));
}

}  // namespace talvaris
