// The platform's legal documents: their keys, in order, and their labels.
//
//   talvaris::platformLegalDocumentLabel(talvaris::LegalTexts("de"),
//   talvaris::PlatformLegalDocumentKey::terms);
#pragma once

#include <string_view>

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class LegalTexts;

enum class PlatformLegalDocumentKey { terms, privacyPolicy, cookiePolicy, dataProcessingAgreement };

std::string_view platformLegalDocumentLabel(const LegalTexts& texts, PlatformLegalDocumentKey key);
// In the language of the nearest localisation scope, which must exist (kit::StateError otherwise).
std::string_view platformLegalDocumentLabel(kit::ui::BuildContext& context, PlatformLegalDocumentKey key);

}  // namespace talvaris
