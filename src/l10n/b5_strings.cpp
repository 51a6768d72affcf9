// The localisation package's own table.
#include "src/l10n/b5_strings.h"

#include "kit/intl/language.h"

namespace talvaris {

namespace {

// The shared include expands the rows file named by the macro. The array is constexpr so that the
// check below can run at compile time.
constexpr TextTableEntry kB5Rows[] = {
#define TALVARIS_TEXT_ROWS "src/l10n/texts/b5_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kB5Rows), "b5_texts.inc stays sorted by key");

// KeyedStrings keeps a pointer to its table, so this one has static storage.
const KeyedStrings::Table kB5Table{.rows = kB5Rows, .name = "B5Strings"};

}  // namespace

B5Strings::B5Strings(std::string languageCode) : KeyedStrings(std::move(languageCode), kB5Table) {}

B5Strings B5Strings::of(kit::ui::BuildContext& context) {
  return B5Strings(languageOf(context));
}

B5Strings B5Strings::forPlatformLocale() {
  return B5Strings(kit::intl::systemLanguage());
}

bool B5Strings::hasKey(std::string_view key) {
  // Any language would do, because a row carries all its languages.
  return B5Strings("en").contains(key);
}

std::span<const TextTableEntry> b5StringsTable() {
  return kB5Rows;
}

}  // namespace talvaris
