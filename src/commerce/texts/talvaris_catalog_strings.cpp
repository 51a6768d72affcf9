// The TalvarisCatalogStrings texts.
#include "src/commerce/texts/talvaris_catalog_strings.h"

#include <cstddef>
#include <string>

namespace talvaris {

namespace {

// Expands one row file three times: into the text table, into an enum of row positions and into
// one accessor method per plain row. Because the table and the enum come from the same rows in the
// same order, an enumerator is the index of its row, and a misspelt name fails to compile. The
// methods below turn codes and enum values into such a row and let pick choose the language.
constexpr TextTableEntry kCatalogTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/commerce/texts/talvaris_catalog_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
static_assert(isSortedByKey(kCatalogTexts), "talvaris_catalog_texts.inc stays sorted by name");

// The position of each row in kCatalogTexts.
enum class CatalogText : std::size_t {
// The enumerators count from 0 in file order, so none may be given a value of its own.
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/commerce/texts/talvaris_catalog_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& catalogRow(CatalogText row) {
  return kCatalogTexts[static_cast<std::size_t>(row)];
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)                   \
  std::string_view TalvarisCatalogStrings::name() const { \
    return pick(catalogRow(CatalogText::name));           \
  }
// Empty in this pass: a case row gets a table entry and an enumerator but no method, and is
// reached through the methods that choose by code or state.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/commerce/texts/talvaris_catalog_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

namespace {

// Changes ASCII letters only and ignores the locale; other bytes pass through. " Monthly\n"
// becomes "monthly".
std::string catalogTrimmedLower(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

// Codes are compared exactly, so "Included" counts as unknown. An absent code equals none of the
// literals and keeps the initial row too.
std::string_view TalvarisCatalogStrings::commercialModel(std::optional<std::string_view> code) const {
  CatalogText row = CatalogText::informationUnavailable;
  if (code == "included") {
    row = CatalogText::modelIncluded;
  } else if (code == "subscription") {
    row = CatalogText::modelSubscription;
  } else if (code == "one_time") {
    row = CatalogText::modelOneTime;
  } else if (code == "subscription_plus_implementation") {
    row = CatalogText::modelSubscriptionPlusImplementation;
  } else if (code == "custom_quote") {
    row = CatalogText::modelCustomQuote;
  }
  return pick(catalogRow(row));
}

std::string_view TalvarisCatalogStrings::billingPeriod(std::optional<std::string_view> code) const {
  if (!code) return pick(catalogRow(CatalogText::informationUnavailable));
  // Unlike the commercial model, a period is accepted in any ASCII case and with blanks around it.
  const std::string normalized = catalogTrimmedLower(*code);
  if (normalized == "month" || normalized == "monthly") return pick(catalogRow(CatalogText::periodMonthly));
  if (normalized == "year" || normalized == "yearly" || normalized == "annual") {
    return pick(catalogRow(CatalogText::periodYearly));
  }
  return pick(catalogRow(CatalogText::informationUnavailable));
}

std::string_view TalvarisCatalogStrings::availabilityState(TalvarisCatalogAvailabilityState state) const {
  using S = TalvarisCatalogAvailabilityState;
  // Without a default label, a compiler can warn when a new state is not handled. Until then such
  // a state reads as unavailable.
  switch (state) {
    case S::active:
      return pick(catalogRow(CatalogText::availabilityActive));
    case S::partiallyActive:
      return pick(catalogRow(CatalogText::availabilityPartiallyActive));
    case S::configurationError:
      return pick(catalogRow(CatalogText::availabilityConfigurationError));
    case S::requiresDependencies:
      return pick(catalogRow(CatalogText::availabilityRequiresDependencies));
    case S::availableFree:
      return pick(catalogRow(CatalogText::availabilityAvailableFree));
    case S::availableToRequest:
      return pick(catalogRow(CatalogText::availabilityAvailableToRequest));
    case S::quoteRequired:
      return pick(catalogRow(CatalogText::availabilityQuoteRequired));
    case S::unavailable:
      break;
  }
  return pick(catalogRow(CatalogText::availabilityUnavailable));
}

std::string_view TalvarisCatalogStrings::acquisitionAction(TalvarisCatalogAcquisitionIntent intent) const {
  // A value outside the listed intents would get the quote text, as the fall-through return serves
  // requestQuote.
  switch (intent) {
    case TalvarisCatalogAcquisitionIntent::requestFreeActivation:
      return pick(catalogRow(CatalogText::actionRequestActivation));
    case TalvarisCatalogAcquisitionIntent::requestAccessOrConfirmation:
      return pick(catalogRow(CatalogText::actionRequestAccess));
    case TalvarisCatalogAcquisitionIntent::requestQuote:
      break;
  }
  return pick(catalogRow(CatalogText::actionRequestQuote));
}

TalvarisCatalogStrings TalvarisCatalogStrings::of(kit::ui::BuildContext& context) {
  return TalvarisCatalogStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> talvarisCatalogTextTable() {
  return kCatalogTexts;
}

}  // namespace talvaris
