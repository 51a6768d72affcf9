// The backend's refusal texts of a module catalogue save, in the order they are recognised, and the
// substring rules for any other message. The stand-in backend refuses with these same texts, so the table
// is the contract between the two (header only); a rule names its sentence's CommerceTexts row, and the
// fallback text is kPlatformModuleCatalogSaveFallback of platform_module_catalog_item_form.h.
//
//   for (std::string_view text : talvaris::kPlatformModuleCatalogSaveRefusals) if (message.find(text) ...
#pragma once

#include <string_view>

namespace talvaris {

// Returned word for word when the message equals or contains one of them (first match wins).
// polish-wire: the backend's own refusal texts, matched as it sends them
inline constexpr std::string_view kPlatformModuleCatalogSaveRefusals[] = {
    "Zapis katalogu modułów jest dostępny wyłącznie dla Platform Ownera.",
    "Klucz katalogu musi być poprawnym ModuleKey.",
    "Nazwa wpisu katalogu jest wymagana.",
    "Nieznany typ handlowy katalogu.",
    "Nieznany cykl życia katalogu.",
    "Nieznany tryb dystrybucji katalogu.",
    "Nieznany model handlowy katalogu.",
    "Nieznana polityka ponownego wykorzystania.",
    "Moduł custom nie może być publikowany bezpośrednio.",
    "Szkic planned/internal nie może być publiczną ofertą.",
    "Lista organizacji docelowych zawiera duplikaty.",
    "Tryb origin_only wymaga organizacji źródłowej.",
    "Tryb origin_only nie może mieć listy targetów.",
    "Tryb public nie może mieć semantyki origin-only.",
    "Tryb public nie może mieć listy targetów.",
    "Organizacja źródłowa nie istnieje, jest zarchiwizowana albo nieaktywna.",
    "Organizacja docelowa nie istnieje, jest zarchiwizowana albo nieaktywna.",
    "Wpis katalogu nie istnieje.",
    "Nie można zmienić klucza istniejącego wpisu katalogu.",
    "Preset jest recepturą modułów i nie może być pozycją katalogu modułów.",
};

struct PlatformModuleCatalogSaveRule {
  std::string_view contains;     // case-sensitive
  std::string_view sentenceKey;  // of CommerceTexts; the Polish text is returned
};

// Tried in order when no refusal text matched.
// polish-wire: words of the backend's messages
inline constexpr PlatformModuleCatalogSaveRule kPlatformModuleCatalogSaveRules[] = {
    {"beta/active", "betaActiveCannotSetWithout"},
    {"wycofana", "technicalImplementation"},
    {"Typ handlowy", "commercialKindDoesNotMatch"},
    {"Preset service_cmms", "commercialPresetMust"},
    {"preset", "commercialPresetMust"},
    {"organizacji", "originTargetOrganization"},
    {"Organizacja", "originTargetOrganization"},
    {"target", "targetOrganizationList"},
};

}  // namespace talvaris
