// Lookups in the main text table.
#include "src/l10n/b5_strings.h"

#include <array>

#include "kit/core/errors.h"
#include "kit/intl/language.h"
#include "src/l10n/localization_scope.h"
#include "src/l10n/text_table.h"

namespace talvaris {

namespace {

constexpr std::array<std::string_view, 24> kFailureSentences = {
    "Nie udało się zapisać części.",
    "Nie udało się dodać części do magazynu.",
    "Wybrany dostawca nie należy do aktywnej firmy.",
    "Wybrana kategoria nie należy do aktywnej firmy.",
    "Brak aktywnej organizacji w sesji.",
    "Nie można usunąć części należącej do innej firmy.",
    "Nie można edytować części należącej do innej firmy.",
    "Ta część jest już w Twoim magazynie.",
    "Brak uprawnień do obsługi raportów zleceń.",
    "Nie można zakończyć anulowanego zlecenia.",
    "Nie można zmienić statusu zakończonego lub anulowanego zlecenia.",
    "Dla tego zlecenia istnieje już raport z wykonania.",
    "Zlecenie pracy nie należy do aktywnej firmy.",
    "Zgłoszenie zlecenia nie należy do aktywnej firmy lub wskazanego klienta.",
    "Urządzenie zlecenia nie należy do wskazanego klienta.",
    "Klient zlecenia nie należy do aktywnej firmy.",
    "Planowany koniec musi być późniejszy od początku.",
    "Zlecenie ze zgłoszenia wymaga planowanego początku i końca.",
    "Zlecenie ze zgłoszenia wymaga powiązanego zgłoszenia.",
    "W MVP zlecenie należy utworzyć ze zgłoszenia serwisowego.",
    "Status zakończony lub anulowany nie może zostać ustawiony ręcznie.",
    "Nie można anulować zakończonego zlecenia pracy.",
    "Dla tego zgłoszenia utworzono już zlecenie pracy.",
    "Brak uprawnień do obsługi zleceń pracy.",
};

}  // namespace

B5Strings B5Strings::forPlatformLocale() {
  return B5Strings(kit::intl::systemLanguage());
}

std::string_view B5Strings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(b5StringsTable(), key);
  if (entry == nullptr) throwMissingTextKey("B5Strings", key);
  return entry->forLanguage(language_);
}

bool B5Strings::hasKey(std::string_view key) {
  return findTextEntry(b5StringsTable(), key) != nullptr;
}

bool B5Strings::isKnownFailureSentence(std::string_view message) {
  for (std::string_view sentence : kFailureSentences) {
    if (sentence == message) return true;
  }
  return false;
}

std::string_view B5Strings::failure(const std::exception& error) const {
  const auto* state = dynamic_cast<const kit::StateError*>(&error);
  if (state != nullptr && isKnownFailureSentence(state->what())) return text(state->what());
  return text("operationUnconfirmed");
}

std::string_view B5Strings::failure(const std::exception_ptr& error) const {
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return failure(e);
    } catch (...) {
    }
  }
  return text("operationUnconfirmed");
}

std::string_view B5Strings::composedText(std::string_view prefix, std::string_view code,
                                         std::string_view fallbackKey) const {
  std::string key(prefix);
  key += code;
  if (const TextTableEntry* entry = findTextEntry(b5StringsTable(), key))
    return entry->forLanguage(language_);
  if (hasKey(fallbackKey)) return text(fallbackKey);
  return text("operationUnconfirmed");
}

std::string fillPlaceholder(std::string_view text, std::string_view name, std::string_view value) {
  const std::string placeholder = "{" + std::string(name) + "}";
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(placeholder, start);
    if (at == std::string_view::npos) break;
    out.append(text, start, at - start);
    out += value;
    start = at + placeholder.size();
  }
  out.append(text, start);
  return out;
}

B5Strings B5Strings::of(kit::ui::BuildContext& context) {
  std::optional<std::string> language = scopeLanguageCode(context);
  return language ? B5Strings(*std::move(language)) : forPlatformLocale();
}

}  // namespace talvaris
