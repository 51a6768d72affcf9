/*
 * Finds tools for a typed query, tolerating accents, typos and Polish, German or English wording.
 * A query is normalised and split into words; if it names a conversion such as "png na pdf", the
 * tools that perform it are returned, otherwise the words are scored against each tool's name,
 * keywords and description. ToolSearchIndex prepares the tool side once, so a search only has to
 * process the query. Supplied profiles take the place of the built-in rows for the same tool key.
 */
#include "src/tools/platform/discovery/find_tools.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/tools/platform/sdk/talvaris_tool.h"

namespace talvaris {
namespace {

// Search data for one tool: blank-separated keywords, and for each source format the set of
// targets. The views point at string literals, so they stay valid for the whole run.
struct BuiltInProfile {
  std::string_view key;
  std::string_view keywords;
  std::vector<std::pair<std::string, std::set<std::string>>> conversions;
};

// Conversions use canonical format names, because convertsTool compares them with what formatOf
// returns: "jpeg" in a query arrives as "jpg", so a row listing "jpeg" would not match.
const std::vector<BuiltInProfile>& builtInProfiles() {
  static const std::vector<BuiltInProfile> rows = {
      {"static_qr",
       "qr kod kody generator generuj wygeneruj kodu link linku adres tekst tekstu wifi wi fi haslo siec "
       "sieci code "
       "codes create generate url text network password wlan erzeugen erstellen",
       {{"qr", {"png", "svg"}}}},
      {"pdf_pages",
       "polacz laczenie scal sklej podziel dzielenie rozdziel pdf pliki dokumenty wyciagnij strony kolejnosc "
       "obrot "
       "merge combine split extract pages rotate zusammenfugen zusammenfuegen teilen seiten drehen",
       {{"pdf", {"pdf"}}}},
      {"image_optimizer",
       "zmniejsz zmniejszanie kompresja kompresuj zdjecia obrazy rozmiar waga jpg png webp resize compress "
       "optimize "
       "image photos bilder verkleinern konvertieren",
       {{"jpg", {"jpg", "png", "webp"}}, {"png", {"jpg", "png", "webp"}}, {"webp", {"jpg", "png", "webp"}}}},
      {"image_crop",
       "kadruj kadrowanie przytnij przycinanie wytnij fragment zdjecia zrzut ekranu crop trim screenshot "
       "photo "
       "zuschneiden bildausschnitt",
       {}},
      {"csv_compare",
       "csv tsv porownaj porownanie listy list roznice brakujace numery klucz duplikaty towarow magazyn "
       "eksport "
       "compare reconcile spreadsheet differences matching key abgleich tabellen vergleichen schluessel "
       "fehlende "
       "zeilen",
       {}},
      {"pdf_extract_images",
       "wyciagnij wydobadz osadzone bitmapy obrazy zdjecia grafiki pdf pobierz extract embedded raster "
       "images photos "
       "pictures bitmap pdf eingebettete bilder extrahieren",
       {}},
      {"image_mask",
       "zakryj zaslon zaslanianie zaczernij zamaskuj ukryj dane nazwisko adres zrzut ekranu redact mask "
       "cover "
       "screenshot sensitive information bild abdecken schwaerzen",
       {}},
      {"reference_text_statistics",
       "statystyki liczenie policz znakow tekst slow characters count word zeichen wort zahlen",
       {}},
      {"drawing_to_dxf",
       "szkic rysunek odreczny wymiary obrys z fotografii cad handwritten sketch recreate drawing handskizze "
       "nachzeichnen",
       {}},
      {"dxf_to_document",
       "wydruk rysunek techniczny warstwy podglad druk print layers zeichnung drucken",
       {{"dxf", {"pdf", "svg"}}}},
      {"photo_to_documentation",
       "zdjecie fotografia kontur kalibracja dokumentacja photo outline foto umriss",
       {}},
      {"contracts_b2b",
       "umowa kontrakt uslugi zlecenie b2b contract agreement service vertrag dienstleistung",
       {}},
      {"sheet_metal",
       "kreator flansza flansze flanszy flansz plyta blacha stopa stope stopy profil otwory fasolka kolnierz "
       "flange "
       "baseplate plate holes flansch fussplatte",
       {}},
      {"pdf_images",
       "obraz obrazy obrazow zdjecia fotografia konwersja wyciagnij strony polacz zdjecia sklej jpg jpeg png "
       "images "
       "extract pages combine pictures bilder fotos seiten umwandeln zusammenfugen",
       {{"pdf", {"png", "jpg"}}, {"png", {"pdf"}}, {"jpg", {"pdf"}}}},
      {"sheet_bend",
       "giecie gietej zgiecie blacha blachy rozwijanie rozwiniecie formatka formatke katownik ceownik "
       "zetownik "
       "naddatek k-factor uciac wyciac bend bending unfold flat pattern angle channel biegen abwicklung "
       "zuschnitt",
       {}},
  };
  return rows;
}

std::vector<std::string> splitAtBlanks(std::string_view text);

// The built-in keywords of a tool, split once.
const std::vector<std::string>* builtInKeywordWords(std::string_view key) {
  // Built on first use and kept, so creating further indexes does not split the keywords again.
  // The returned pointer stays valid, as the map is not changed afterwards.
  static const std::unordered_map<std::string_view, std::vector<std::string>> words = [] {
    std::unordered_map<std::string_view, std::vector<std::string>> out;
    for (const auto& row : builtInProfiles()) out.emplace(row.key, splitAtBlanks(row.keywords));
    return out;
  }();
  auto it = words.find(key);
  return it == words.end() ? nullptr : &it->second;
}

const BuiltInProfile* builtInProfile(std::string_view key) {
  for (const auto& row : builtInProfiles()) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// Maps spellings, common slips and everyday names to one format name: "pfd" gives "pdf" and
// "excel" gives "xlsx". Both the conversion check and the ranked search use it, so an entry here
// affects both.
const std::unordered_map<std::string_view, std::string_view>& formatSynonyms() {
  static const std::unordered_map<std::string_view, std::string_view> table = {
      {"heic", "heic"}, {"heif", "heic"}, {"hiec", "heic"},  {"txt", "txt"},  {"text", "txt"},
      {"tekst", "txt"}, {"qr", "qr"},     {"dxf", "dxf"},    {"dfx", "dxf"},  {"dxg", "dxf"},
      {"pdf", "pdf"},   {"pfd", "pdf"},   {"svg", "svg"},    {"sgv", "svg"},  {"png", "png"},
      {"pgn", "png"},   {"jpg", "jpg"},   {"jgp", "jpg"},    {"jpeg", "jpg"}, {"jepg", "jpg"},
      {"jpegs", "jpg"}, {"dwg", "dwg"},   {"step", "step"},  {"stp", "step"}, {"stl", "stl"},
      {"webp", "webp"}, {"docx", "docx"}, {"word", "docx"},  {"csv", "csv"},  {"xml", "xml"},
      {"json", "json"}, {"xlsx", "xlsx"}, {"excel", "xlsx"}, {"gif", "gif"},
  };
  return table;
}

// The targets for formatOf's typo matching. Each also stands in formatSynonyms as its own synonym,
// so an exact name is settled there before this list is tried.
constexpr std::array<std::string_view, 18> kCanonicalFormats = {"heic", "txt", "qr",  "dxf",  "pdf",  "svg",
                                                                "png",  "jpg", "dwg", "step", "stl",  "webp",
                                                                "docx", "csv", "xml", "json", "xlsx", "gif"};

// Words that say nothing about which tool is meant. They are written as normalize leaves them,
// hence "fur" for "für". Some are also direction words, so find drops them only after direction
// has seen them.
constexpr std::array<std::string_view, 33> kStopWords = {
    "jak", "z",    "na",        "do",         "w",         "i",         "dla", "czy", "co",
    "mam", "chce", "chcialbym", "potrzebuje", "zrob",      "narzedzie", "ile", "to",  "the",
    "a",   "an",   "for",       "in",         "with",      "from",      "mit", "von", "zu",
    "fur", "plik", "format",    "convert",    "konwertuj", "konwerter"};

// Looked for only between two formats: a word from this list makes the second format the source,
// one from kToWords makes it the target.
constexpr std::array<std::string_view, 4> kFromWords = {"z", "from", "aus", "von"};
constexpr std::array<std::string_view, 6> kToWords = {"na", "do", "to", "nach", "zu", "in"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Expects lower case, which normalize has already produced. An empty result means that the
// character has no replacement here and the caller keeps it.
std::string_view foldedLetter(char32_t cp) {
  switch (cp) {
    case U'ą':
    case U'ä':
      return "a";
    case U'ć':
      return "c";
    case U'ę':
      return "e";
    case U'ł':
      return "l";
    case U'ń':
      return "n";
    case U'ó':
    case U'ö':
      return "o";
    case U'ś':
      return "s";
    case U'ź':
    case U'ż':
      return "z";
    case U'ü':
      return "u";
    case U'ß':
      return "ss";
    default:
      return {};
  }
}

bool isAsciiWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// letters[i] must be the mask of words[i], so the two lists have equal length. The search stops at
// 4, the highest similarity there is; an empty list gives 0.
int bestSimilarity(std::string_view term, std::uint32_t termLetters, const std::vector<std::string>& words,
                   const std::vector<std::uint32_t>& letters) {
  int best = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    best = std::max(best, discovery::similarity(term, termLetters, words[i], letters[i]));
    if (best == 4) break;
  }
  return best;
}

std::vector<std::uint32_t> lettersOfEach(const std::vector<std::string>& words) {
  std::vector<std::uint32_t> out;
  out.reserve(words.size());
  for (const auto& word : words) out.push_back(discovery::lettersOf(word));
  return out;
}

// Runs of blanks give no empty words, so callers may read front() of each result. An empty text
// gives an empty list.
std::vector<std::string> splitAtBlanks(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// A supplied profile decides alone: if it lacks the conversion the answer is no, even where the
// built-in row has it. With only the built-in row, image_optimizer accepts jpg to webp but not jpg
// to pdf.
bool convertsTool(const TalvarisTool& tool, const ToolSearchProfiles& profiles,
                  const discovery::Conversion& wanted) {
  const std::string key = tool.manifest().key().value();
  if (auto it = profiles.find(key); it != profiles.end()) {
    auto targets = it->second.conversions.find(wanted.source);
    return targets != it->second.conversions.end() && targets->second.contains(wanted.target);
  }
  if (const auto* row = builtInProfile(key)) {
    for (const auto& [source, targets] : row->conversions) {
      if (source == wanted.source) return targets.contains(wanted.target);
    }
  }
  return false;
}

}  // namespace

namespace discovery {

// Brings queries, names and descriptions to one form: words of a-z and 0-9 separated by single
// blanks. "Żółty PNG→PDF!" becomes "zolty png na pdf". The result is empty when no such character
// remains, which find tells apart from a blank query.
std::string normalize(std::string_view text) {
  const std::string lower = kit::text::toLower(text);
  std::string folded;
  folded.reserve(lower.size());
  for (std::size_t pos = 0; pos < lower.size();) {
    const auto seq = kit::text::utf8SequenceAt(lower, pos);
    // At least one byte is consumed each time, so the loop ends even if a sequence is reported
    // with length 0.
    const std::size_t length = std::max<std::size_t>(seq.length, 1);
    if (!seq.wellFormed) {
      folded += ' ';
    } else if (seq.codePoint >= 0x300 && seq.codePoint <= 0x36F) {
      // combining marks are dropped
    } else if (auto letter = foldedLetter(seq.codePoint); !letter.empty()) {
      folded += letter;
    } else if (seq.codePoint == U'→' || seq.codePoint == U'➝' || seq.codePoint == U'⟶') {
      // An arrow becomes the Polish "na", one of kToWords, so direction reads "png→pdf" like "png
      // na pdf". The blanks keep the word apart from its neighbours.
      folded += " na ";
    } else {
      folded.append(lower, pos, length);
    }
    pos += length;
  }
  std::string arrows;
  arrows.reserve(folded.size());
  // The typed arrow "->" is handled before the last pass, which would turn both characters into a
  // mere word break. A hyphen without ">" is left to become such a break.
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (folded[i] == '-' && i + 1 < folded.size() && folded[i + 1] == '>') {
      arrows += " na ";
      ++i;
    } else {
      arrows += folded[i];
    }
  }
  std::string out;
  out.reserve(arrows.size());
  // A break is written only when another word character follows, so separators collapse to one
  // blank and none stands at either end. Characters that were not folded above also act as breaks
  // here.
  bool pendingBlank = false;
  for (char c : arrows) {
    if (isAsciiWordChar(c)) {
      if (pendingBlank && !out.empty()) out += ' ';
      pendingBlank = false;
      out += c;
    } else {
      pendingBlank = true;
    }
  }
  return out;
}

std::vector<std::string> tokens(std::string_view normalized) {
  return splitAtBlanks(normalized);
}

// Counts the insertions, deletions, substitutions and swaps of neighbouring bytes that turn a into
// b, so "pgn" and "png" are 1 apart. A swapped pair is not edited again: "ca" to "abc" costs 3,
// not 2.
int distance(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  std::array<int, 33 * 33> small{};
  std::vector<int> large;
  int* table = small.data();
  // Two words of 32 bytes need 33 * 33 cells and just fit the array on the stack; larger tables go
  // to the heap.
  if ((n + 1) * (m + 1) > small.size()) {
    large.resize((n + 1) * (m + 1));
    table = large.data();
  }
  // Cell (i, j) is the cost between the first i bytes of a and the first j of b, hence rows of m +
  // 1 cells. Row 0 and column 0 stand for the empty prefix.
  auto cell = [&](std::size_t i, std::size_t j) -> int& { return table[i * (m + 1) + j]; };
  for (std::size_t i = 0; i <= n; ++i) cell(i, 0) = static_cast<int>(i);
  for (std::size_t j = 0; j <= m; ++j) cell(0, j) = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      int best = std::min({cell(i - 1, j) + 1, cell(i, j - 1) + 1, cell(i - 1, j - 1) + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        best = std::min(best, cell(i - 2, j - 2) + 1);
      cell(i, j) = best;
    }
  }
  return cell(n, m);
}

// Gives the same answer as distance(a, b) <= limit without filling the whole table, which matters
// as a search compares each term with many words.
bool withinDistance(std::string_view a, std::string_view b, int limit) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  const std::size_t gap = n > m ? n - m : m - n;
  // Each edit changes the length by at most one, so a larger length gap already rules the pair
  // out. This also keeps the last column inside the band in the last row.
  if (limit < 0 || gap > static_cast<std::size_t>(limit)) return false;
  if (n == 0 || m == 0) return static_cast<int>(n + m) <= limit;
  // The cells of distance()'s table within `limit` of the diagonal, three rows at a time; any other cell
  // is past the limit (`past`). A row with no cell within the limit ends it, as no later cell comes back.
  const int past = limit + 1;
  const std::size_t band = static_cast<std::size_t>(limit);
  constexpr std::size_t kInline = 64;
  std::array<int, 3 * (kInline + 2)> inlineRows;
  std::vector<int> heapRows;
  int* rows = inlineRows.data();
  // A row has m + 2 cells: columns 0 to m and one for the border value written at hi + 1.
  if (m > kInline) {
    heapRows.resize(3 * (m + 2));
    rows = heapRows.data();
  }
  int* before = rows;            // row i - 2
  int* previous = rows + m + 2;  // row i - 1
  int* current = rows + 2 * (m + 2);
  // Row 0, the cost of inserting j bytes, cut off at past. With limit 1 it reads 0, 1, 2, 2 and so
  // on.
  for (std::size_t j = 0; j <= m + 1; ++j) previous[j] = j <= band ? static_cast<int>(j) : past;
  for (std::size_t i = 1; i <= n; ++i) {
    const std::size_t lo = i > band ? i - band : 1;
    const std::size_t hi = std::min(m, i + band);
    current[0] = i <= band ? static_cast<int>(i) : past;
    // The rows are reused, so the cells on either side of the band still hold old values. This
    // border is read as current[j - 1] at the first column.
    if (lo > 1) current[lo - 1] = past;
    int rowBest = current[0];
    for (std::size_t j = lo; j <= hi; ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      int best = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        best = std::min(best, before[j - 2] + 1);
      // Capping at past loses nothing, since beyond the limit only the fact that it is exceeded
      // counts.
      best = std::min(best, past);
      current[j] = best;
      rowBest = std::min(rowBest, best);
    }
    // The next row's band reaches one column further and reads this cell as previous[j].
    current[hi + 1] = past;
    // A swap reaches back two rows but cannot get past a failed one: if before[j - 2] is limit -
    // 1, a substitution already makes previous[j - 1] at most limit.
    if (rowBest > limit) return false;
    // After both swaps, before and previous are the last two rows and current is the oldest, ready
    // to be overwritten. So the finished row is found in previous after the loop.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[m] <= limit;
}

// Makes a 32-bit mask of the characters present, ignoring order and repeats. Letters have bits 0
// to 25 of their own; other bytes share the last six, so "0" and "6" both set bit 26.
std::uint32_t lettersOf(std::string_view word) {
  std::uint32_t letters = 0;
  for (char c : word) {
    if (c >= 'a' && c <= 'z') {
      letters |= 1u << (c - 'a');
    } else {
      letters |= 1u << (26 + static_cast<unsigned char>(c) % 6);  // shared bits: a weaker test, never wrong
    }
  }
  return letters;
}

// Grades a word: 4 for equal, 3 when a term of four or more bytes begins it, 2 for a near miss, 0
// otherwise. Terms of 4 to 7 bytes may differ by one edit, longer ones by two, shorter ones not at
// all. So "flansz" gives 3 against "flansza" and "kadrju" gives 2 against "kadruj". The cheap
// length and letter tests come before the costly comparison.
int similarity(std::string_view term, std::uint32_t termLetters, std::string_view word,
               std::uint32_t wordLetters) {
  if (term == word) return 4;
  if (term.size() >= 4 && word.starts_with(term)) return 3;
  const std::size_t allowed = term.size() >= 8 ? 2 : term.size() >= 4 ? 1 : 0;
  if (allowed == 0) return 0;
  const std::size_t gap = term.size() > word.size() ? term.size() - word.size() : word.size() - term.size();
  if (gap > allowed) return 0;
  // Each distinct letter of the term that the word lacks costs an edit of its own.
  if (static_cast<std::size_t>(std::popcount(termLetters & ~wordLetters)) > allowed) return 0;
  return withinDistance(term, word, static_cast<int>(allowed)) ? 2 : 0;
}

int similarity(std::string_view term, std::string_view word) {
  return similarity(term, lettersOf(term), word, lettersOf(word));
}

// Tries the synonyms first, then accepts a token of 3 to 5 bytes that is one edit from exactly one
// canonical format. "pdff" gives "pdf", but "pnf" is as close to "pdf" as to "png" and gives
// nothing.
std::optional<std::string> formatOf(std::string_view token) {
  const auto& synonyms = formatSynonyms();
  if (auto it = synonyms.find(token); it != synonyms.end()) return std::string(it->second);
  if (token.size() < 3 || token.size() > 5) return std::nullopt;
  std::optional<std::string> found;
  for (auto format : kCanonicalFormats) {
    const std::size_t gap =
        format.size() > token.size() ? format.size() - token.size() : token.size() - format.size();
    if (gap > 1 || token == format || !withinDistance(token, format, 1)) continue;
    if (found) return std::nullopt;
    found = std::string(format);
  }
  return found;
}

// Reads the first two formats in the query and the words between them. "pdf z png" and "png na
// pdf" both give Conversion{png, pdf}. In "from png to pdf" the leading "from" is not looked at,
// and "to" decides.
std::optional<Conversion> direction(const std::vector<std::string>& words) {
  std::vector<std::pair<std::size_t, std::string>> formats;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (auto format = formatOf(words[i])) formats.emplace_back(i, std::move(*format));
  }
  if (formats.size() < 2) return std::nullopt;
  const auto& [a, first] = formats[0];
  const auto& [b, second] = formats[1];
  bool fromWord = false;
  bool toWord = false;
  for (std::size_t i = a + 1; i < b; ++i) {
    fromWord = fromWord || contains(kFromWords, words[i]);
    toWord = toWord || contains(kToWords, words[i]);
  }
  // If words of both kinds stand between the formats, the "from" reading wins.
  if (fromWord) return Conversion{second, first};
  if (toWord) return Conversion{first, second};
  // Without a direction word the order counts only if the query consists of formats alone: "jpg
  // pdf" is a conversion, while "generator qr png" goes on to the ranked search.
  if (b == a + 1 && formats.size() == words.size()) return Conversion{first, second};
  return std::nullopt;
}

}  // namespace discovery

// Prepares the searchable words of each tool in one pass. entries_[i] belongs to tools_[i], and
// find relies on this to get from an entry back to its tool. The tool pointers must not be null; a
// null presentation is allowed and leaves only the keywords to match.
ToolSearchIndex::ToolSearchIndex(std::vector<std::shared_ptr<const TalvarisTool>> tools,
                                 std::string languageCode, ToolSearchProfiles profiles)
    : tools_(std::move(tools)), languageCode_(std::move(languageCode)), profiles_(std::move(profiles)) {
  entries_.reserve(tools_.size());
  for (const auto& tool : tools_) {
    const ToolManifest manifest = tool->manifest();
    const auto presentation = tool->presentation();
    Entry entry;
    entry.key = manifest.key().value();
    entry.name =
        presentation ? discovery::normalize(presentation->localize(manifest.nameKey(), languageCode_)) : "";
    entry.nameWords = discovery::tokens(entry.name);
    entry.descriptionWords = discovery::tokens(
        presentation ? discovery::normalize(presentation->localize(manifest.descriptionKey(), languageCode_))
                     : "");
    // Keywords are split as they stand, without normalize, so a capital or an accent in them
    // counts as a difference from the folded query term.
    if (auto it = profiles_.find(entry.key); it != profiles_.end()) {
      entry.keywordWords = splitAtBlanks(it->second.keywords);
    } else if (const auto* builtIn = builtInKeywordWords(entry.key)) {
      entry.keywordWords = *builtIn;
    }
    // The letter masks follow the finished word lists, as each mask must sit at the index of its
    // word.
    entry.nameLetters = lettersOfEach(entry.nameWords);
    entry.descriptionLetters = lettersOfEach(entry.descriptionWords);
    entry.keywordLetters = lettersOfEach(entry.keywordWords);
    entries_.push_back(std::move(entry));
  }
}

// Tells whether this index can be reused. Tools are compared by pointer and in order, so an equal
// tool held in a new object, or the same tools rearranged, count as a change.
bool ToolSearchIndex::covers(const std::vector<std::shared_ptr<const TalvarisTool>>& tools,
                             const std::string& languageCode, const ToolSearchProfiles& profiles) const {
  return tools == tools_ && languageCode == languageCode_ && profiles == profiles_;
}

// Answers in one of three ways: the full list for a blank query, the converting tools in list
// order for a conversion, or a ranking. A recognised conversion that no tool performs gives an
// empty result and does not fall back to the ranking.
std::vector<std::shared_ptr<const TalvarisTool>> ToolSearchIndex::find(std::string_view query) const {
  const auto trimmed = kit::text::trim(query);
  const std::string q = discovery::normalize(trimmed);
  if (q.empty()) {
    if (!trimmed.empty()) return {};
    return tools_;
  }
  const auto words = discovery::tokens(q);
  if (auto wanted = discovery::direction(words)) {
    std::vector<std::shared_ptr<const TalvarisTool>> out;
    for (const auto& tool : tools_) {
      if (convertsTool(*tool, profiles_, *wanted)) out.push_back(tool);
    }
    return out;
  }

  std::vector<std::string> terms;
  const auto& synonyms = formatSynonyms();
  for (const auto& word : words) {
    // Words that begin with a digit are skipped as well, so "3d" is no term while "b2b" is.
    if (contains(kStopWords, word) || word.front() < 'a' || word.front() > 'z') continue;
    std::string term = word;
    if (auto it = synonyms.find(word); it != synonyms.end()) term = std::string(it->second);
    // Repeats are dropped after the synonyms are applied, so "jpeg jpg" counts as one term and
    // does not score twice.
    if (std::find(terms.begin(), terms.end(), term) == terms.end()) terms.push_back(std::move(term));
  }
  if (terms.empty()) return {};
  const std::vector<std::uint32_t> termLetters = lettersOfEach(terms);

  struct Ranked {
    std::size_t at;
    int rank = 0;
  };
  std::vector<Ranked> ranked;
  for (std::size_t at = 0; at < entries_.size(); ++at) {
    const Entry& entry = entries_[at];
    int matched = 0;
    int sum = 0;
    for (std::size_t t = 0; t < terms.size(); ++t) {
      const std::string& term = terms[t];
      const std::uint32_t letters = termLetters[t];
      // Only the best field counts for a term. An exact hit is worth 12 in the name, 8 in the
      // keywords and 4 in the description.
      const int score =
          std::max({3 * bestSimilarity(term, letters, entry.nameWords, entry.nameLetters),
                    2 * bestSimilarity(term, letters, entry.keywordWords, entry.keywordLetters),
                    bestSimilarity(term, letters, entry.descriptionWords, entry.descriptionLetters)});
      if (score > 0) {
        ++matched;
        sum += score;
      }
    }
    if (matched == 0) continue;
    // With four or more terms, a single weak hit is taken for chance. A near miss in the name (6)
    // or an exact word in the description (4) is dropped; an exact keyword (8) stays.
    if (matched == 1 && terms.size() >= 4 && sum <= 7) continue;
    // Each matched term adds 3, which favours tools that cover more of the query: two exact name
    // words give 24 + 6 = 30.
    int rank = sum + 3 * matched;
    // A name equal to the query also starts with it, so it earns both bonuses, 40 in total.
    if (entry.name == q) rank += 30;
    if (entry.name.starts_with(q)) rank += 10;
    ranked.push_back({at, rank});
  }
  // Equal ranks are ordered by key, so the result does not depend on the order in which tools were
  // registered.
  std::stable_sort(ranked.begin(), ranked.end(), [this](const Ranked& a, const Ranked& b) {
    if (a.rank != b.rank) return a.rank > b.rank;
    return entries_[a.at].key < entries_[b.at].key;
  });
  std::vector<std::shared_ptr<const TalvarisTool>> out;
  out.reserve(ranked.size());
  for (const Ranked& row : ranked) out.push_back(tools_[row.at]);
  return out;
}

// Builds a new index for this one query, copying the tools and profiles. For repeated searches
// over the same tools, keep a ToolSearchIndex and test it with covers.
std::vector<std::shared_ptr<const TalvarisTool>> findTools(
    const std::vector<std::shared_ptr<const TalvarisTool>>& tools, std::string_view query,
    const std::string& languageCode, const ToolSearchProfiles& profiles) {
  return ToolSearchIndex(tools, languageCode, profiles).find(query);
}

}  // namespace talvaris
