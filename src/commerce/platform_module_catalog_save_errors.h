// The backend's refusal texts of a module catalogue save, in the order they are recognised, and the
// substring rules for any other message. The stand-in backend refuses with these same texts, so the table
// is the contract between the two (header only).
//
//   for (std::string_view text : talvaris::kPlatformModuleCatalogSaveRefusals) if (message.find(text) ...
#pragma once

#include <string_view>

namespace talvaris {

// Returned word for word when the message equals or contains one of them (first match wins).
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
  std::string_view contains;  // case-sensitive
  std::string_view sentence;
};

// Tried in order when no refusal text matched.
inline constexpr PlatformModuleCatalogSaveRule kPlatformModuleCatalogSaveRules[] = {
    {"beta/active", "Nie można ustawić cyklu beta lub aktywnego bez wdrożonej implementacji."},
    {"wycofana", "Implementacja techniczna została wycofana i nie może być ofertą."},
    {"Typ handlowy", "Typ handlowy nie zgadza się z typem technicznym."},
    {"Preset service_cmms", "Preset handlowy musi pozostać prawidłowym presetem typu standard."},
    {"preset", "Preset handlowy musi pozostać prawidłowym presetem typu standard."},
    {"organizacji", "Organizacja źródłowa lub docelowa jest nieprawidłowa."},
    {"Organizacja", "Organizacja źródłowa lub docelowa jest nieprawidłowa."},
    {"target", "Lista organizacji docelowych jest nieprawidłowa."},
};

inline constexpr std::string_view kPlatformModuleCatalogSaveFallback =
    "Nie udało się zapisać definicji katalogu. Sprawdź dane i spróbuj ponownie.";

}  // namespace talvaris
