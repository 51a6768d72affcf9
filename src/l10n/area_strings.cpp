// The keyed tables' lookups.
#include "src/l10n/area_strings.h"

#include "kit/core/errors.h"
#include "kit/intl/language.h"
#include "src/core/read_failure.h"
#include "src/l10n/localization_scope.h"

namespace talvaris {

namespace {

// The main table's column: Polish for "pl", German for "de", English for any other language.
int keyedColumn(std::string_view language) {
  // The match is exact: "pl" gives column 0, but a full tag such as "pl-PL" would fall through to
  // English, column 1.
  if (language == "pl") return 0;
  if (language == "de") return 2;
  return 1;
}

}  // namespace

// The base is initialized first, so the column is computed before languageCode is moved from. Only
// the table's address is kept, so the table must outlive this object.
KeyedStrings::KeyedStrings(std::string languageCode, const Table& table)
    : AreaStrings(keyedColumn(languageCode)), table_(&table), language_(std::move(languageCode)) {}

// Keys without a row are skipped; when two rows share a Polish text, the one whose key comes first
// in the list wins.
const TextTableEntry* KeyedStrings::rowWithPolishText(std::span<const std::string_view> keys,
                                                      std::string_view text) const {
  for (std::string_view key : keys) {
    const TextTableEntry* entry = findTextEntry(table_->rows, key);
    if (entry != nullptr && entry->pl == text) return entry;
  }
  return nullptr;
}

// Accepts a key or a Polish sentence. A real key takes precedence, then the sentence rows, then
// the failure rows, so a sentence already in Polish can still be shown in the object's language.
const TextTableEntry* KeyedStrings::find(std::string_view key) const {
  if (const TextTableEntry* entry = findTextEntry(table_->rows, key)) return entry;
  if (const TextTableEntry* entry = rowWithPolishText(table_->sentenceKeys, key)) return entry;
  return rowWithPolishText(table_->failureKeys, key);
}

std::string_view KeyedStrings::text(std::string_view key) const {
  const TextTableEntry* entry = find(key);
  if (entry == nullptr) throwMissingTextKey(table_->name, key);
  return pick(*entry);
}

// For an unknown key the result views the caller's own characters, so they must outlive it.
std::string_view KeyedStrings::textOrKey(std::string_view key) const {
  const TextTableEntry* entry = find(key);
  return entry == nullptr ? key : pick(*entry);
}

bool KeyedStrings::contains(std::string_view key) const {
  return find(key) != nullptr;
}

std::string_view KeyedStrings::composedText(std::string_view prefix, std::string_view code,
                                            std::string_view fallbackKey) const {
  std::string key(prefix);
  key += code;
  // The composed key is matched as a key only, not as a Polish sentence: prefix "a" and code "b"
  // look up "ab". The fallback goes through find() and may be either.
  if (const TextTableEntry* entry = findTextEntry(table_->rows, key)) return pick(*entry);
  if (contains(fallbackKey)) return text(fallbackKey);
  return text("operationUnconfirmed");
}

bool KeyedStrings::isKnownFailureSentence(std::string_view message) const {
  return rowWithPolishText(table_->failureKeys, message) != nullptr;
}

std::string_view KeyedStrings::failure(const std::exception& error) const {
  const auto* state = dynamic_cast<const kit::StateError*>(&error);
  // Only a StateError is matched by its message, which must equal a failure row's Polish text
  // exactly.
  if (state != nullptr) {
    if (const TextTableEntry* entry = rowWithPolishText(table_->failureKeys, state->what()))
      return pick(*entry);
  }
  // A WriteFailure or ReadFailure keyed by one of the failure rows shows that row too.
  if (const std::optional<std::string> named = failureKeyOf(error)) {
    // A named key counts only when it is listed in failureKeys; the key of an ordinary row ends in
    // the general text below.
    for (std::string_view key : table_->failureKeys)
      if (key == *named)
        if (const TextTableEntry* entry = findTextEntry(table_->rows, key)) return pick(*entry);
  }
  return text("operationUnconfirmed");
}

std::string_view KeyedStrings::failure(const std::exception_ptr& error) const {
  if (error) {
    try {
      // Rethrowing is how the held exception's type is recovered. A null pointer, or something
      // thrown that isn't a std::exception, ends in the general text.
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return failure(e);
    } catch (...) {
    }
  }
  return text("operationUnconfirmed");
}

// Without a scope this falls back to the system language, whereas scopeLanguageOf requires one.
std::string KeyedStrings::languageOf(kit::ui::BuildContext& context) {
  std::optional<std::string> language = scopeLanguageCode(context);
  return language ? *std::move(language) : kit::intl::systemLanguage();
}

std::string KeyedStrings::scopeLanguageOf(kit::ui::BuildContext& context, std::string_view lookup) {
  return requiredScopeLanguageCode(context, lookup);
}

}  // namespace talvaris
