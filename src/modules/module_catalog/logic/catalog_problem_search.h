// The catalogue's problem search: a described need becomes tokens (accents folded, short pieces and stop
// words dropped), and the offer is ranked by how many tokens each module's texts match.
//
//   std::vector<std::string> tokens = talvaris::module_catalog::searchTokens("Chcę przyjmować zgłoszenia");
//   // {"przyjmowac", "zgloszenia"}
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/commerce/talvaris_catalog_rules.h"

namespace talvaris::module_catalog {

// Lower-cased (full Unicode), then the Polish and German letters folded to a-z ("ß" to "ss").
std::string normalizeSearchText(std::string_view text);

// The normalised query split at every run outside a-z and 0-9; pieces of at least 3 characters that are
// no stop word, repeats removed (first kept).
std::vector<std::string> searchTokens(std::string_view query);

// The haystack holds the token or, for a token of 6 or more characters, its first 7.
bool matchesSearchToken(std::string_view haystack, std::string_view token);

struct CatalogSearchTexts {
  // The module's display name and its built-in description.
  std::function<std::string(const TalvarisCatalogOfferModule&)> displayName;
  std::function<std::string(const TalvarisCatalogOfferModule&)> builtInDescription;
};

// No tokens: the offer unchanged. Otherwise the modules matching at least one token, by the number of
// tokens they match (most first), ties in offer order.
std::vector<TalvarisCatalogOfferModule> rankModules(const std::vector<TalvarisCatalogOfferModule>& offer,
                                                    const CatalogSearchTexts& texts, std::string_view query);

}  // namespace talvaris::module_catalog
