// The CommerceStrings texts.
#include "src/modules/commerce/texts/commerce_strings.h"

#include <cstddef>

namespace talvaris::commerce {

namespace {

// Builds the table, a matching enum and the accessors from one list, commerce_texts.inc, by
// including it under different macro definitions. An accessor uses its enum value as the index of
// its row and lets pick choose the language. Table and enum must therefore expand the same rows in
// the same order.
constexpr TextTableEntry kCommerceTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/commerce/texts/commerce_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
static_assert(isSortedByKey(kCommerceTexts), "commerce_texts.inc stays sorted by name");

enum class CommerceText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/commerce/texts/commerce_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& commerceRow(CommerceText row) {
  return kCommerceTexts[static_cast<std::size_t>(row)];
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)            \
  std::string_view CommerceStrings::name() const { \
    return pick(commerceRow(CommerceText::name));  \
  }
// Case rows expand to nothing here: they are in the table and the enum but get no accessor.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/commerce/texts/commerce_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

// The lookup result is dereferenced, so an unsupported code such as "fr" becomes "de" before the
// lookup.
CommerceStrings CommerceStrings::forLanguage(std::string_view languageCode) {
  return CommerceStrings(
      *lookupAppLocalizations(isSupportedAppLocalization(languageCode) ? languageCode : "de"));
}

std::span<const TextTableEntry> commerceTextTable() {
  return kCommerceTexts;
}

}  // namespace talvaris::commerce
