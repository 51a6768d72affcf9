// A failure's row, read by its key.
#include "src/l10n/testing/keyed_failure_text.h"

#include "kit/core/errors.h"
#include "src/core/read_failure.h"

namespace talvaris::testing {

std::string keyedFailureText(const KeyedStrings& texts, const std::exception_ptr& error) {
  if (!error) return "";
  if (const std::optional<std::string> key = failureKeyOf(error)) return std::string(texts.text(*key));
  return kit::describeException(error);
}

}  // namespace talvaris::testing
