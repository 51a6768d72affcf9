// Tests of the text lookup: prefixes, languages and the fallback row.
#include "src/tools/dxf_to_document/dxf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvaris::dxf_to_document {
namespace {

// Checks the lookup, the table and the links against the compiled-in rows, so rewording a row used
// here also means changing the expected text. The first test runs a list of cases through one
// assertion and therefore prints key and locale on failure.
TEST(DxfText, LooksUpWholeKeysThenShortKeysThenTheFailedRow) {
  struct Case {
    const char* key;
    const char* locale;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"dxf_document.source_mismatch", "de-DE", "Quelle oder Kontext wurde geändert. Datei erneut laden."},
      {"dxf_document.time_limit", "en",
       "Processing exceeded 60 seconds. Select fewer layers or a smaller file."},
      {"choose", "pl", "Wybierz DXF"},
      {"choose", "fr", "Choose DXF"},
      {"dxf.name", "de", "DXF → PDF / SVG"},
      {"dxf.description", "en",
       "Open a 2D DXF drawing, choose layers and scale, and download a vector document."},
      {"dxf_document.invalid_request", "en",
       "Operation was not confirmed. Check the file and try again. Your settings remain in the form."},
      {"no_such_key", "pl",
       "Operacja nie została potwierdzona. Sprawdź plik i spróbuj ponownie. Wpisane ustawienia pozostały w "
       "formularzu."},
      {"busy", "de", "Verarbeitung…"},
  };
  for (const Case& c : cases) EXPECT_EQ(dxfText(c.key, c.locale), c.text) << c.key << "@" << c.locale;
}

// A blank cell would show up as empty text in one language alone, so all three are read for each
// row and the failure prints the row's key.
TEST(DxfText, EveryRowHasAllThreeLanguages) {
  for (const TextTableEntry& row : dxfTextTable()) {
    EXPECT_FALSE(row.forLanguage("pl").empty() || row.forLanguage("en").empty() ||
                 row.forLanguage("de").empty())
        << row.key;
  }
}

TEST(DxfText, LinksGoToTheSiteSetting) {
  EXPECT_EQ(dxfGuideUri("https://talvaris.test", "pl"), "https://talvaris.test/narzedzia/dxf-do-pdf");
  EXPECT_EQ(dxfToolsUri("https://talvaris.test", "de"), "https://talvaris.test/de/narzedzia");
  // An empty site setting gives no address at all, rather than a path without a host.
  EXPECT_EQ(dxfGuideUri("", "pl"), std::nullopt);
}

}  // namespace
}  // namespace talvaris::dxf_to_document
