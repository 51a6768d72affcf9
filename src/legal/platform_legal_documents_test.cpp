// The legal documents' labels in each language.
#include "src/legal/platform_legal_documents.h"

#include <gtest/gtest.h>

#include "src/legal/texts/legal_keyed_texts.h"

namespace talvaris {
namespace {

// Each of the four keys is looked up once, spread over German, Polish and English, so two swapped
// cases in the switch or a lookup that ignores the language would fail at least one line.
TEST(B4Strings, LabelsTheLegalDocuments) {
  const LegalTexts de("de");
  EXPECT_EQ(platformLegalDocumentLabel(de, PlatformLegalDocumentKey::terms), "Nutzungsbedingungen");
  EXPECT_EQ(platformLegalDocumentLabel(de, PlatformLegalDocumentKey::privacyPolicy), "Datenschutzerklärung");
  EXPECT_EQ(platformLegalDocumentLabel(LegalTexts("pl"), PlatformLegalDocumentKey::cookiePolicy),
            "Polityka cookies");
  EXPECT_EQ(platformLegalDocumentLabel(LegalTexts("en"), PlatformLegalDocumentKey::dataProcessingAgreement),
            "Data protection");
}

}  // namespace
}  // namespace talvaris
