// The inventory's keyed texts: the known failure sentences of its stores show translated, anything else
// as an unconfirmed operation.
#include "src/modules/inventory/texts/inventory_keyed_texts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "kit/core/errors.h"

namespace talvaris::inventory {
namespace {

TEST(B5Strings, FailureTranslatesOnlyKnownSentencesOfStateErrors) {
  const InventoryTexts en("en");
  EXPECT_EQ(en.failure(kit::StateError("Ta część jest już w Twoim magazynie.")),
            "This part is already in your inventory.");
  EXPECT_EQ(InventoryTexts("de").failure(kit::StateError("Brak aktywnej organizacji w sesji.")),
            "Eine aktive Organisation auswählen.");
  const std::string_view unconfirmed =
      "The operation could not be confirmed. Check the current state before retrying.";
  EXPECT_EQ(en.failure(kit::StateError("socket closed")), unconfirmed);
  EXPECT_EQ(en.failure(kit::FormatError("Ta część jest już w Twoim magazynie.")), unconfirmed);
  EXPECT_EQ(en.failure(std::runtime_error("Ta część jest już w Twoim magazynie.")), unconfirmed);
  EXPECT_EQ(en.failure(std::make_exception_ptr(42)), unconfirmed);
  EXPECT_EQ(en.failure(std::exception_ptr()), unconfirmed);
  // Every known sentence is the Polish text of a row of the table.
  for (const auto& e : inventoryKeyedTextTable()) {
    if (en.isKnownFailureSentence(e.pl)) {
      EXPECT_NE(en.failure(kit::StateError(std::string(e.pl))), unconfirmed);
    }
  }
}

}  // namespace
}  // namespace talvaris::inventory
