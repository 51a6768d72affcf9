// Tokens, matching and ranking of the problem search.
#include "src/modules/module_catalog/logic/catalog_problem_search.h"

#include <algorithm>
#include <set>

#include "kit/text/case_mapping.h"

namespace talvaris::module_catalog {

namespace {

// polish-input: the letters a query is folded from, not a text
constexpr std::pair<std::string_view, std::string_view> kFolds[] = {
    {"ą", "a"}, {"ć", "c"}, {"ę", "e"}, {"ł", "l"}, {"ń", "n"}, {"ó", "o"},  {"ś", "s"},
    {"ź", "z"}, {"ż", "z"}, {"ä", "a"}, {"ö", "o"}, {"ü", "u"}, {"ß", "ss"},
};

// polish-input: the words a query drops, in every language a user may type
constexpr std::string_view kStopWords[] = {"chce",       "chcę",  "mieć",  "modul", "moduł", "potrzebuje",
                                           "potrzebuję", "ktory", "który", "the",   "and",   "want",
                                           "need",       "ich",   "und",   "möchte"};

// Replaces from left to right and resumes after the inserted text, so a replacement is not scanned
// again and the loop ends even if `to` contained `from`. `from` must not be empty.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

bool isTokenChar(char c) {
  // Works on single bytes. The bytes of a multi-byte UTF-8 letter fall outside both ranges, so a
  // letter without a fold acts as a separator: "café" leaves "caf".
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

const std::set<std::string>& stopWords() {
  // Built once, on the first call. The words go through the same normalisation as the query, since
  // searchTokens compares normalised pieces: "chcę" and "chce" become one entry, and "möchte" is
  // stored as "mochte".
  static const std::set<std::string> words = [] {
    std::set<std::string> normalised;
    for (std::string_view word : kStopWords) normalised.insert(normalizeSearchText(word));
    return normalised;
  }();
  return words;
}

}  // namespace

std::string normalizeSearchText(std::string_view text) {
  // Lower-casing has to come first because the fold table holds lower-case letters only:
  // "ZGŁOSZENIA" becomes "zgłoszenia", then "zgloszenia".
  std::string normalised = kit::text::toLower(text);
  for (const auto& [from, to] : kFolds) replaceAll(normalised, from, to);
  return normalised;
}

std::vector<std::string> searchTokens(std::string_view query) {
  const std::string normalised = normalizeSearchText(query);
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < normalised.size()) {
    while (i < normalised.size() && !isTokenChar(normalised[i])) ++i;
    const std::size_t start = i;
    while (i < normalised.size() && isTokenChar(normalised[i])) ++i;
    std::string piece = normalised.substr(start, i - start);
    // Also drops the empty piece left when the text ends in separators. The length is taken after
    // folding, when the piece is plain ASCII, so bytes equal characters.
    if (piece.size() < 3 || stopWords().contains(piece)) continue;
    // A repeated word must not count twice, because rankModules adds one point per token.
    if (std::find(tokens.begin(), tokens.end(), piece) == tokens.end()) tokens.push_back(std::move(piece));
  }
  return tokens;
}

bool matchesSearchToken(std::string_view haystack, std::string_view token) {
  if (haystack.find(token) != std::string_view::npos) return true;
  // Lets inflected forms meet: "zgloszenie" is not in "zgloszenia serwisowe", but its first seven
  // letters "zglosze" are. Shorter tokens must occur whole, as a short prefix would match too
  // much. Both arguments are expected in normalised form.
  return token.size() >= 6 && haystack.find(token.substr(0, 7)) != std::string_view::npos;
}

std::vector<TalvarisCatalogOfferModule> rankModules(const std::vector<TalvarisCatalogOfferModule>& offer,
                                                    const CatalogSearchTexts& texts, std::string_view query) {
  const std::vector<std::string> tokens = searchTokens(query);
  // A blank query, or one made of stop words alone, filters nothing.
  if (tokens.empty()) return offer;
  struct Scored {
    int score;
    std::size_t position;
  };
  std::vector<Scored> scored;
  for (std::size_t i = 0; i < offer.size(); ++i) {
    const TalvarisCatalogOfferModule& module = offer[i];
    const std::optional<CommercialModuleDefinition>& definition = module.item.commercial;
    // The spaces keep a token from matching across the seam of two texts, since tokens contain
    // none. The module key takes part too, so a module without any description can still be found.
    const std::string haystack = normalizeSearchText(
        texts.displayName(module) + " " + texts.builtInDescription(module) + " " +
        (definition && definition->description ? *definition->description : std::string()) + " " +
        module.item.entry.moduleKey.value());
    int score = 0;
    for (const std::string& token : tokens) score += matchesSearchToken(haystack, token) ? 1 : 0;
    if (score > 0) scored.push_back({score, i});
  }
  // Positions were added in ascending order and the sort is stable, so equal scores stay in offer
  // order; a plain sort would not promise that.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& b) { return a.score > b.score; });
  std::vector<TalvarisCatalogOfferModule> ranked;
  ranked.reserve(scored.size());
  for (const Scored& s : scored) ranked.push_back(offer[s.position]);
  return ranked;
}

}  // namespace talvaris::module_catalog
