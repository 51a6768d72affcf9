// What a test reads of a failure as a screen would name it: the row its key names (a ReadFailure's or a
// keyed WriteFailure's) in the table's language, whatever the row's kind; the message of any other
// error; "" for none.
//
//   EXPECT_EQ(talvaris::testing::keyedFailureText(PresetTexts("pl"), future.error()),
//             "Nieprawidłowa odpowiedź katalogu presetów.");
#pragma once

#include <exception>
#include <string>

#include "src/l10n/area_strings.h"

namespace talvaris::testing {

std::string keyedFailureText(const KeyedStrings& texts, const std::exception_ptr& error);

}  // namespace talvaris::testing
