// The invoice texts: every key in three languages, the language choice and an unknown key.
#include "src/modules/personal_commerce/texts/invoice_strings.h"

#include <gtest/gtest.h>

#include "src/core/text_table.h"

namespace talvaris::personal_commerce {
namespace {

// Checks the invoice texts through the public InvoiceStrings calls, without a widget tree. The
// first test fixes the language choice with known sentences, including a language without texts of
// its own and a key the table lacks. The second walks a written list of keys and needs a non-empty
// text for each in Polish, English and German.
TEST(InvoiceStrings, PolishGermanAndEnglishForAnyOtherLanguage) {
  const std::pair<const char*, const char*> cases[] = {{"pl", "Poproś o fakturę"},
                                                       {"de", "Rechnung anfragen"},
                                                       {"en", "Request invoice"},
                                                       {"fr", "Request invoice"}};
  for (const auto& [language, text] : cases) {
    SCOPED_TRACE(language);
    EXPECT_EQ(InvoiceStrings(language).text("submit"), text);
  }
  EXPECT_EQ(InvoiceStrings("pl").text("support_delivery"), "Wynik / pobranie");
  EXPECT_THROW(InvoiceStrings("pl").text("missing"), TextArgumentError);
}

// The list is kept by hand, so a key newly used by a dialog has to be added here too. A key
// missing from the table makes text() throw, which fails the test. The support dialog joins
// "support_" and a reason at run time, so those five keys do not appear whole in its code.
TEST(InvoiceStrings, EveryKeyTheDialogsUseHasThreeTexts) {
  for (const char* key : {"discard",
                          "keepEditing",
                          "discardConfirm",
                          "support",
                          "reason",
                          "support_payment",
                          "support_delivery",
                          "support_invoice",
                          "support_access",
                          "support_other",
                          "supportNote",
                          "supportRequired",
                          "sendSupport",
                          "title",
                          "help",
                          "saved",
                          "existing",
                          "kind",
                          "person",
                          "organization",
                          "name",
                          "taxNumber",
                          "countryCode",
                          "line1",
                          "line2",
                          "postalCode",
                          "city",
                          "email",
                          "contactName",
                          "note",
                          "optional",
                          "submit",
                          "cancel",
                          "retry",
                          "readFailed",
                          "saveFailed",
                          "required",
                          "conflict",
                          "locked",
                          "taxRequired",
                          "emailRequired"}) {
    SCOPED_TRACE(key);
    for (const char* language : {"pl", "en", "de"}) EXPECT_FALSE(InvoiceStrings(language).text(key).empty());
    // Equal Polish and German texts are taken as a row left untranslated. English is not compared,
    // so it may match either of them.
    EXPECT_NE(InvoiceStrings("pl").text(key), InvoiceStrings("de").text(key)) << "not translated";
  }
}

}  // namespace
}  // namespace talvaris::personal_commerce
