// The legal documents' labels.
#include "src/legal/platform_legal_documents.h"

#include "src/legal/texts/legal_keyed_texts.h"

namespace talvaris {

std::string_view platformLegalDocumentLabel(const LegalTexts& texts, PlatformLegalDocumentKey key) {
  switch (key) {
    case PlatformLegalDocumentKey::terms:
      return texts.text("adminLegalTerms");
    case PlatformLegalDocumentKey::privacyPolicy:
      return texts.text("adminLegalPrivacy");
    case PlatformLegalDocumentKey::cookiePolicy:
      return texts.text("adminLegalCookies");
    // Leaves the switch for the return below it, which also answers a value outside the enum, so
    // each path returns a label. Without a default case, compilers can warn when a new key has no
    // case here.
    case PlatformLegalDocumentKey::dataProcessingAgreement:
      break;
  }
  return texts.text("adminLegalDpa");
}

std::string_view platformLegalDocumentLabel(kit::ui::BuildContext& context, PlatformLegalDocumentKey key) {
  return platformLegalDocumentLabel(LegalTexts::ofScope(context), key);
}

}  // namespace talvaris
