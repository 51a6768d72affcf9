// What a test reads of texts and failures as a screen shows them: the row a failure's key names (a
// ReadFailure's or a keyed WriteFailure's) in the table's language, whatever the row's kind, or the
// message of any other error ("" for none); and a table of keys with their text in each language.
//
//   EXPECT_EQ(talvaris::testing::keyedFailureText(PresetTexts("pl"), future.error()),
//             "Nieprawidłowa odpowiedź katalogu presetów.");
//   talvaris::testing::expectKeyedTexts<DevicesTexts>({{"devicesNoOrganization", "Brak ...", "No ...", "Keine
//   ..."}});
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace talvaris::testing {

std::string keyedFailureText(const KeyedStrings& texts, const std::exception_ptr& error);

struct KeyedTextRow {
  const char* key;
  std::string_view pl;
  std::string_view en;
  std::string_view de;
};

// Each key's row reads as given in Polish, English and German.
template <class Texts>
void expectKeyedTexts(std::initializer_list<KeyedTextRow> rows) {
  for (const KeyedTextRow& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(Texts("pl").text(row.key), row.pl);
    EXPECT_EQ(Texts("en").text(row.key), row.en);
    EXPECT_EQ(Texts("de").text(row.key), row.de);
  }
}

}  // namespace talvaris::testing
