// Lookups in the second text table.
#include "src/l10n/b4_strings.h"

#include "src/l10n/localization_scope.h"
#include "src/l10n/text_table.h"

namespace talvaris {

// The result may be a view of the argument itself, so a caller passing a temporary string must not
// keep the view.
std::string_view B4Strings::text(std::string_view key) const {
  // Every key is in all three maps, so the English fallback only serves other languages.
  if (const TextTableEntry* entry = findTextEntry(b4StringsTable(), key))
    return entry->forLanguage(language_);
  return key;
}

bool B4Strings::hasKey(std::string_view key) {
  return findTextEntry(b4StringsTable(), key) != nullptr;
}

std::string_view platformLegalDocumentLabel(const B4Strings& strings, PlatformLegalDocumentKey key) {
  // There is no default case. The last enumerator breaks out to the final return, which also gives
  // a value outside the enumeration a label.
  switch (key) {
    case PlatformLegalDocumentKey::terms:
      return strings.text("adminLegalTerms");
    case PlatformLegalDocumentKey::privacyPolicy:
      return strings.text("adminLegalPrivacy");
    case PlatformLegalDocumentKey::cookiePolicy:
      return strings.text("adminLegalCookies");
    case PlatformLegalDocumentKey::dataProcessingAgreement:
      break;
  }
  return strings.text("adminLegalDpa");
}

B4Strings B4Strings::of(kit::ui::BuildContext& context) {
  // The second argument names this call as the one that needs the scope.
  return B4Strings(requiredScopeLanguageCode(context, "B4Strings::of"));
}

std::string_view platformLegalDocumentLabel(kit::ui::BuildContext& context, PlatformLegalDocumentKey key) {
  // The temporary B4Strings dies on return, but the view stays valid: it points into the table or
  // at a literal key, not into the object.
  return platformLegalDocumentLabel(B4Strings::of(context), key);
}

}  // namespace talvaris
