// The inventory's keyed texts: the known failure sentences of its stores show translated, anything else
// as an unconfirmed operation.
#include "src/modules/inventory/texts/inventory_keyed_texts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "src/core/read_failure.h"
#include "src/core/write_failure.h"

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

// A keyed failure (a write's refusal or a read's failure) shows its row when the row is one of the table's
// failures; a key of another row or none shows the unconfirmed operation, as any other error does.
TEST(B5Strings, FailureShowsTheRowOfAKeyedFailure) {
  const std::string unconfirmed(InventoryTexts("en").text("operationUnconfirmed"));
  struct Row {
    const char* name;
    std::exception_ptr error;
    std::string en;
  };
  const std::vector<Row> rows{
      {"write keyed by a failure row",
       std::make_exception_ptr(WriteFailure(WriteOutcome::blocked, "partAlreadyYourInventory")),
       "This part is already in your inventory."},
      {"read keyed by a failure row", std::make_exception_ptr(ReadFailure("stockMovementsNotAllowed")),
       "You are not allowed to handle stock movements."},
      {"read keyed by another row", std::make_exception_ptr(ReadFailure("stockMovementsUnreadable")),
       unconfirmed},
      {"write naming no key", std::make_exception_ptr(WriteFailure(WriteOutcome::denied)), unconfirmed},
      {"a key the table lacks", std::make_exception_ptr(ReadFailure("noSuchKey")), unconfirmed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(InventoryTexts("en").failure(row.error), row.en);
  }
}

}  // namespace
}  // namespace talvaris::inventory
