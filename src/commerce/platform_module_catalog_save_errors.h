// The backend's refusal texts of a module catalogue save, in the order they are recognised, each with the
// key of its CommerceTexts row, and the substring rules for any other message. The stand-in backend
// refuses with these same texts, so the table is the contract between the two (header only); the
// fallback is kPlatformModuleCatalogSaveFallbackKey of platform_module_catalog_item_form.h.
//
//   for (const auto& refusal : talvaris::kPlatformModuleCatalogSaveRefusals) if (message.find(refusal.text)
//   ...
#pragma once

#include <string_view>

namespace talvaris {

struct PlatformModuleCatalogSaveRefusal {
  std::string_view text;  // as the backend sends it
  std::string_view key;   // of CommerceTexts; its Polish row is the text
};

// Matched when the message equals or contains the text (first match wins).
// polish-wire: the backend's own refusal texts, matched as it sends them
inline constexpr PlatformModuleCatalogSaveRefusal kPlatformModuleCatalogSaveRefusals[] = {
    {"Zapis katalogu modułów jest dostępny wyłącznie dla Platform Ownera.", "onlyPlatformOwnerSave"},
    {"Klucz katalogu musi być poprawnym ModuleKey.", "catalogKeyMustValidModulekey"},
    {"Nazwa wpisu katalogu jest wymagana.", "catalogEntryNameRequired"},
    {"Nieznany typ handlowy katalogu.", "unknownCatalogCommercialKind"},
    {"Nieznany cykl życia katalogu.", "unknownCatalogLifecycle"},
    {"Nieznany tryb dystrybucji katalogu.", "unknownCatalogDistribution"},
    {"Nieznany model handlowy katalogu.", "unknownCatalogCommercial"},
    {"Nieznana polityka ponownego wykorzystania.", "unknownReusePolicy"},
    {"Moduł custom nie może być publikowany bezpośrednio.", "customModuleCannotPublished"},
    {"Szkic planned/internal nie może być publiczną ofertą.", "plannedInternalDraftCannot"},
    {"Lista organizacji docelowych zawiera duplikaty.", "targetOrganizationListContains"},
    {"Tryb origin_only wymaga organizacji źródłowej.", "originOnlyDistributionRequires"},
    {"Tryb origin_only nie może mieć listy targetów.", "originOnlyDistribution"},
    {"Tryb public nie może mieć semantyki origin-only.", "publicDistributionCannotRestricted"},
    {"Tryb public nie może mieć listy targetów.", "publicDistributionCannot"},
    {"Organizacja źródłowa nie istnieje, jest zarchiwizowana albo nieaktywna.", "originOrganizationDoes"},
    {"Organizacja docelowa nie istnieje, jest zarchiwizowana albo nieaktywna.", "targetOrganizationDoes"},
    {"Wpis katalogu nie istnieje.", "catalogEntryDoesNotExist"},
    {"Nie można zmienić klucza istniejącego wpisu katalogu.", "existingCatalogEntry"},
    {"Preset jest recepturą modułów i nie może być pozycją katalogu modułów.", "presetModuleRecipeCannot"},
};

struct PlatformModuleCatalogSaveRule {
  std::string_view contains;  // case-sensitive
  std::string_view key;       // of CommerceTexts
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
