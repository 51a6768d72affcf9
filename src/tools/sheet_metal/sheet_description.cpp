// The description reader: normalisation, the facts of the text (what each pattern finds, over the whole
// text and clause by clause), then the proposal and its issues from those facts. A text that is ASCII once
// normalised (the usual one) is read by a hand-written scanner in one pass; any other by ICU's patterns,
// which the scanner follows exactly (its tests compare the two).
#include "src/tools/sheet_metal/sheet_description.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <utility>

#include "kit/json/readers.h"
#include "kit/text/case_mapping.h"
#include "kit/text/regex.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/tools/platform/launch/sheet_specification.h"

namespace talvaris::sheet_metal {
namespace {

using kit::text::Regex;

#define SHEET_NUMBER "(-?[0-9]+(?:[.,][0-9]+)?)"

// Compiled once; ICU's patterns may be shared by matchers on any thread.
struct DescriptionGrammar {
  Regex unsupported{R"(gieci|giet|bend|bieg|nesting|cam\b|stoz|cone|kegel|spline)"};
  Regex otherUnits{R"(\b(cm|inch|inches|zoll)\b)"};
  Regex millimetres{R"(\bmm\b)"};
  Regex feature{R"(otwor|\bhole\b|\bholes\b|bohrung|\bloch\b|locher|wycieci|cutout|ausschnitt)"};
  Regex rectangle{R"(prostokat|rectang|rechteck)"};
  Regex circle{R"(\bkolo\b|\bcircle\b|circular|\bkreis\b)"};
  Regex slot{R"(fasolk|\bslot\b|langloch)"};
  Regex size{SHEET_NUMBER R"(\s*x\s*)" SHEET_NUMBER};
  Regex diameter{R"((?:dia(?:meter)?|srednica|durchmesser)\s*[:=]?\s*)" SHEET_NUMBER};
  Regex alternative{SHEET_NUMBER R"(\s*(?:mm\s*)?(?:lub|albo|or|oder)\s*)" SHEET_NUMBER};
  Regex thicknessWord{R"(grubosc|thickness|dicke)"};
  Regex quantityWord{R"(ilosc|quantity|qty|anzahl|stuck)"};
  Regex thickness{R"((?:grubosc|thickness|dicke)\s*[:=]?\s*)" SHEET_NUMBER};
  Regex quantity{R"((?:ilosc|quantity|qty|anzahl|stuck)\s*[:=]?\s*)" SHEET_NUMBER};
  // polish-input: the material keyword as a user types it, matched on the text before normalisation
  Regex material{R"((?:material|materiał|werkstoff)\s*[:=]\s*([^;\n]+))", Regex::Case::insensitive};
  Regex holeCount{R"(([0-9]+)\s*(?:otwor|holes|locher|bohrung))"};
  Regex x{R"(\bx\s*[:=]\s*)" SHEET_NUMBER};
  Regex y{R"(\by\s*[:=]\s*)" SHEET_NUMBER};
  Regex rotation{R"((?:rotation|obrot|drehung)\s*[:=]?\s*([0-9]+))"};
  Regex holeWord{R"(otwor|\bhole\b|\bholes\b|bohrung|\bloch\b|locher)"};
};

#undef SHEET_NUMBER

const DescriptionGrammar& grammar() {
  static const DescriptionGrammar compiled;
  return compiled;
}

// polish-input: the letters a description folds to plain ones before its keywords are matched
constexpr std::pair<std::string_view, std::string_view> kLetters[] = {
    {"ą", "a"}, {"ć", "c"}, {"ę", "e"}, {"ł", "l"}, {"ń", "n"},  {"ó", "o"}, {"ś", "s"},   {"ź", "z"},
    {"ż", "z"}, {"ä", "a"}, {"ö", "o"}, {"ü", "u"}, {"ß", "ss"}, {"×", "x"}, {"ø", "dia "}};
// polish-input: their capitals, which lower-case to them
constexpr std::pair<std::string_view, std::string_view> kCapitals[] = {
    {"Ą", "ą"}, {"Ć", "ć"}, {"Ę", "ę"}, {"Ł", "ł"}, {"Ń", "ń"}, {"Ó", "ó"}, {"Ś", "ś"},
    {"Ź", "ź"}, {"Ż", "ż"}, {"Ä", "ä"}, {"Ö", "ö"}, {"Ü", "ü"}, {"Ø", "ø"}};

// The plain form of a letter of kLetters at the start of `rest`, or none.
const std::pair<std::string_view, std::string_view>* letterAt(std::string_view rest) {
  const auto* hit = std::find_if(std::begin(kLetters), std::end(kLetters),
                                 [&](const auto& letter) { return rest.starts_with(letter.first); });
  return hit != std::end(kLetters) ? hit : nullptr;
}

// The plain form of the letters above and of their capitals by code point from U+00C0 (all of them below
// U+0180, two bytes in UTF-8).
constexpr char32_t kFirstLetter = 0xC0;
struct PlainLetters {
  std::array<std::string_view, 0xC0> plain{};
  std::array<std::array<char, 4>, 0xC0> padded{};  // the same, four bytes each
};
constexpr char32_t twoByteCodePoint(std::string_view letter) {
  return ((static_cast<char32_t>(letter[0]) & 0x1F) << 6) | (static_cast<char32_t>(letter[1]) & 0x3F);
}
constexpr PlainLetters kPlainLetters = [] {
  PlainLetters table;
  for (const auto& [letter, plain] : kLetters) table.plain[twoByteCodePoint(letter) - kFirstLetter] = plain;
  for (const auto& [capital, small] : kCapitals) {
    table.plain[twoByteCodePoint(capital) - kFirstLetter] =
        table.plain[twoByteCodePoint(small) - kFirstLetter];
  }
  for (std::size_t place = 0; place < table.plain.size(); ++place) {
    for (std::size_t k = 0; k < table.plain[place].size(); ++k)
      table.padded[place][k] = table.plain[place][k];
  }
  return table;
}();

// The place in kPlainLetters of the letter at text[at] (a byte from 0x80 up), or none.
std::optional<std::size_t> plainLetterAt(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[at]);
  const auto next = static_cast<unsigned char>(text[at + 1]);
  if ((lead & 0xE0) != 0xC0 || (next & 0xC0) != 0x80) return std::nullopt;
  const char32_t cp = (static_cast<char32_t>(lead & 0x1F) << 6) | (next & 0x3F);
  if (cp < kFirstLetter || cp - kFirstLetter >= kPlainLetters.plain.size()) return std::nullopt;
  const std::size_t place = cp - kFirstLetter;
  if (kPlainLetters.plain[place].empty()) return std::nullopt;
  return place;
}

// Lower case by ICU, the 13 letters without their marks, "×" as "x", "ø" as "dia ".
std::string normalisedByIcu(std::string_view text) {
  const std::string lower = kit::text::toLower(text);
  std::string out;
  out.reserve(lower.size());
  for (std::size_t at = 0; at < lower.size();) {
    if (static_cast<unsigned char>(lower[at]) < 0x80) {
      out.push_back(lower[at++]);
      continue;
    }
    if (const auto* hit = letterAt(std::string_view(lower).substr(at))) {
      out += hit->second;
      at += hit->first.size();
    } else {
      out.push_back(lower[at++]);
    }
  }
  return out;
}

// A text read by normalisedPlainly: its normal form (followed by kPadding zero bytes), its length as typed
// in UTF-16 units, where its ";" and line ends stand, and whether it holds a "ß".
constexpr std::size_t kPadding = 16;
struct PlainText {
  std::string padded;
  std::size_t size = 0;
  std::string_view text() const { return std::string_view(padded).substr(0, size); }
  std::size_t typedUnits = 0;
  std::vector<std::size_t> clauseEnds;
  bool sharpS = false;
};

bool endsClause(char c) {
  return c == ';' || c == '\n' || c == '\r';
}

// Eight characters at a time, as bytes of a word: all below 0x80 unless a high bit is set.
constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
// The high bit of each byte of `w` (all below 0x80) that is `c`.
constexpr std::uint64_t bytesEqual(std::uint64_t w, char c) {
  const std::uint64_t x = w ^ (kEachByte * static_cast<unsigned char>(c));
  return ~(((x & ~kHighBits) + ~kHighBits) | x | ~kHighBits);
}
// `w` (all bytes below 0x80) with A-Z as a-z.
constexpr std::uint64_t lowerAscii(std::uint64_t w) {
  const std::uint64_t fromA = w + kEachByte * (0x80 - 'A');
  const std::uint64_t pastZ = w + kEachByte * (0x80 - 'Z' - 1);
  return w | ((fromA & ~pastZ & kHighBits) >> 2);
}

// The same for a text of ASCII and the letters above (upper or lower case), without ICU; none for any
// other text, whose lower case is ICU's to say. The normal form is ASCII.
std::optional<PlainText> normalisedPlainly(std::string_view text) {
  static_assert(std::endian::native == std::endian::little, "the bytes of a word are read from the low one");
  PlainText out;
  // A letter of two bytes becomes at most four ("ø": "dia ").
  out.padded.resize(text.size() * 2 + kPadding);
  out.clauseEnds.reserve(64);
  char* const first = out.padded.data();
  char* p = first;
  std::size_t letters = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text.size() - at >= 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, text.data() + at, 8);
      // The ASCII characters before the first that is not (from the low byte up: a carry from a byte
      // at 0x80 or above changes only the bytes after it).
      const std::size_t ascii = static_cast<std::size_t>(std::countr_zero(w & kHighBits)) / 8;
      if (ascii > 0) {
        const std::uint64_t lower = lowerAscii(w);
        std::memcpy(p, &lower, 8);  // the room for "dia " holds the bytes past `ascii`
        std::uint64_t ends = bytesEqual(lower, ';') | bytesEqual(lower, '\n') | bytesEqual(lower, '\r');
        if (ascii < 8) ends &= (std::uint64_t{1} << (8 * ascii)) - 1;
        for (; ends != 0; ends &= ends - 1) {
          out.clauseEnds.push_back(static_cast<std::size_t>(p - first) +
                                   static_cast<std::size_t>(std::countr_zero(ends)) / 8);
        }
        p += ascii;
        at += ascii;
        continue;
      }
    }
    const char c = text[at];
    if (static_cast<unsigned char>(c) < 0x80) {
      if (endsClause(c)) out.clauseEnds.push_back(static_cast<std::size_t>(p - first));
      *p++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      ++at;
      continue;
    }
    const std::optional<std::size_t> letter = plainLetterAt(text, at);
    if (!letter) return std::nullopt;
    const std::string_view plain = kPlainLetters.plain[*letter];
    out.sharpS = out.sharpS || plain == "ss";
    std::memcpy(p, kPlainLetters.padded[*letter].data(), 4);  // two bytes read leave room for four
    p += plain.size();
    at += 2;
    ++letters;
  }
  out.size = static_cast<std::size_t>(p - first);
  std::memset(p, 0, kPadding);
  out.padded.resize(out.size + kPadding);
  // One unit for each ASCII character and each letter of two bytes.
  out.typedUnits = text.size() - letters;
  return out;
}

// What a pattern found: how many matches (non-overlapping, from the start) and the first one's groups,
// viewed in the text read (or in DescriptionFacts::kept).
struct Found {
  std::size_t count = 0;
  std::array<std::string_view, 3> groups;  // group 0 is the whole match

  void add(std::string_view whole, std::string_view first, std::string_view second = {}) {
    if (count++ == 0) groups = {whole, first, second};
  }
  void merge(const Found& other) {
    if (count == 0) groups = other.groups;
    count += other.count;
  }
  std::string_view operator[](std::size_t group) const { return groups[group]; }
};

struct Shapes {
  bool rectangle = false;
  bool circle = false;
  bool slot = false;
};

// What the patterns found in one clause (the clause alone: none of them crosses a clause's end).
struct ClauseFacts {
  bool feature = false;
  Shapes shapes;
  Found size;
  Found diameter;
  // The two numbers around "or" and its words, and the words deciding which doubt it is.
  bool alternative = false;
  bool thicknessWord = false;
  bool quantityWord = false;
  // A feature's own numbers.
  std::optional<std::string_view> holeCount;  // the first count's digits
  Found x;
  Found y;
  Found rotation;
};

// What the patterns found in the normalised text.
struct DescriptionFacts {
  bool unsupported = false;
  bool otherUnits = false;
  bool millimetres = false;
  bool holeWord = false;
  Found thickness;  // over the whole text: the patterns may cross a line's end
  Found quantity;
  std::vector<ClauseFacts> clauses;  // the non-blank clauses in order
  // Over the clauses that name no feature together.
  Shapes outerShapes;
  Found outerSize;
  Found outerDiameter;
  std::deque<std::string> kept;  // the groups ICU's patterns found, in UTF-8
};

std::vector<std::string_view> clausesOf(std::string_view text) {
  std::vector<std::string_view> clauses;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && !endsClause(text[at])) continue;
    const std::string_view clause = text.substr(start, at - start);
    if (!kit::text::isBlank(clause)) clauses.push_back(clause);
    start = at + 1;
  }
  return clauses;
}

Shapes shapesByPatterns(const DescriptionGrammar& g, std::string_view text) {
  return {g.rectangle.search(text), g.circle.search(text), g.slot.search(text)};
}

DescriptionFacts factsByPatterns(std::string_view text) {
  const DescriptionGrammar& g = grammar();
  DescriptionFacts facts;
  auto found = [&facts](const std::vector<std::vector<std::string>>& matches) {
    Found out;
    out.count = matches.size();
    if (out.count > 0) {
      for (std::size_t i = 0; i < out.groups.size() && i < matches[0].size(); ++i)
        out.groups[i] = facts.kept.emplace_back(matches[0][i]);
    }
    return out;
  };
  facts.unsupported = g.unsupported.search(text);
  facts.otherUnits = g.otherUnits.search(text);
  facts.millimetres = g.millimetres.search(text);
  facts.holeWord = g.holeWord.search(text);
  facts.thickness = found(g.thickness.findAll(text));
  facts.quantity = found(g.quantity.findAll(text));
  std::string outerText;
  for (const std::string_view clause : clausesOf(text)) {
    ClauseFacts& c = facts.clauses.emplace_back();
    c.feature = g.feature.search(clause);
    c.alternative = g.alternative.search(clause);
    if (c.alternative) {
      c.thicknessWord = g.thicknessWord.search(clause);
      c.quantityWord = g.quantityWord.search(clause);
    }
    if (!c.feature) {
      if (!outerText.empty()) outerText += ';';
      outerText += clause;
      continue;
    }
    if (const auto count = g.holeCount.first(clause)) c.holeCount = facts.kept.emplace_back((*count)[1]);
    c.x = found(g.x.findAll(clause));
    c.y = found(g.y.findAll(clause));
    c.diameter = found(g.diameter.findAll(clause));
    c.size = found(g.size.findAll(clause));
    c.shapes = shapesByPatterns(g, clause);
    c.rotation = found(g.rotation.findAll(clause));
  }
  facts.outerShapes = shapesByPatterns(g, outerText);
  facts.outerSize = found(g.size.findAll(outerText));
  facts.outerDiameter = found(g.diameter.findAll(outerText));
  return facts;
}

// A keyword of the patterns above, with its letters as the bytes of two words for the scanner.
struct Word {
  constexpr Word() = default;
  constexpr Word(std::string_view letters, bool aloneAsWord = false, bool endingWord = false)
      : text(letters), alone(aloneAsWord), endsWord(endingWord) {
    if (text.size() > 16) throw "a keyword has at most 16 letters";
    for (std::size_t k = 0; k < text.size(); ++k) {
      bytes[k / 8] |= std::uint64_t{static_cast<unsigned char>(text[k])} << (8 * (k % 8));
      masks[k / 8] |= std::uint64_t{0xFF} << (8 * (k % 8));
    }
  }
  constexpr operator std::string_view() const { return text; }

  std::string_view text;
  bool alone = false;     // \b before and after
  bool endsWord = false;  // \b after only
  std::array<std::uint64_t, 2> bytes{};
  std::array<std::uint64_t, 2> masks{};
};

constexpr Word kUnsupported[] = {{"gieci"}, {"giet"}, {"bend"},  {"bieg"},  {"nesting"}, {"cam", false, true},
                                 {"stoz"},  {"cone"}, {"kegel"}, {"spline"}};
constexpr Word kOtherUnits[] = {{"cm", true}, {"inch", true}, {"inches", true}, {"zoll", true}};
constexpr Word kHoleWords[] = {{"otwor"},   {"hole", true}, {"holes", true},
                               {"bohrung"}, {"loch", true}, {"locher"}};
constexpr Word kFeatures[] = {{"otwor"},  {"hole", true}, {"holes", true}, {"bohrung"},   {"loch", true},
                              {"locher"}, {"wycieci"},    {"cutout"},      {"ausschnitt"}};
constexpr Word kRectangles[] = {{"prostokat"}, {"rectang"}, {"rechteck"}};
constexpr Word kCircles[] = {{"kolo", true}, {"circle", true}, {"circular"}, {"kreis", true}};
constexpr Word kSlots[] = {{"fasolk"}, {"slot", true}, {"langloch"}};
constexpr Word kThicknessWords[] = {{"grubosc"}, {"thickness"}, {"dicke"}};
constexpr Word kQuantityWords[] = {{"ilosc"}, {"quantity"}, {"qty"}, {"anzahl"}, {"stuck"}};
constexpr Word kOr[] = {{"lub"}, {"albo"}, {"or"}, {"oder"}};
constexpr Word kHoleCountWords[] = {{"otwor"}, {"holes"}, {"locher"}, {"bohrung"}};
constexpr const Word (&kThicknesses)[3] = kThicknessWords;
constexpr const Word (&kQuantities)[5] = kQuantityWords;
constexpr Word kDiameters[] = {{"diameter"}, {"dia"}, {"srednica"}, {"durchmesser"}};
constexpr Word kRotations[] = {{"rotation"}, {"obrot"}, {"drehung"}};

// The lists whose words the scanner looks for at every letter, one bit each.
enum WordList : std::uint16_t {
  kUnsupportedList = 1 << 0,
  kOtherUnitsList = 1 << 1,
  kMillimetreList = 1 << 2,
  kHoleWordList = 1 << 3,
  kFeatureList = 1 << 4,
  kRectangleList = 1 << 5,
  kCircleList = 1 << 6,
  kSlotList = 1 << 7,
  kThicknessWordList = 1 << 8,
  kQuantityWordList = 1 << 9,
};
constexpr Word kMillimetres[] = {{"mm", true}};

// Every word of those lists with its list, by first letter: the words starting with letter L are
// kListed.words[kListed.from[L - 'a'] .. kListed.from[L - 'a' + 1]).
struct ListedWord {
  Word word;
  std::uint16_t list = 0;
};
constexpr std::size_t kListedCount = std::size(kUnsupported) + std::size(kOtherUnits) +
                                     std::size(kMillimetres) + std::size(kHoleWords) + std::size(kFeatures) +
                                     std::size(kRectangles) + std::size(kCircles) + std::size(kSlots) +
                                     std::size(kThicknessWords) + std::size(kQuantityWords);
struct ListedWords {
  std::array<ListedWord, kListedCount> words{};
  std::array<std::uint8_t, 27> from{};
};
constexpr ListedWords kListed = [] {
  ListedWords listed;
  std::size_t n = 0;
  auto add = [&](const auto& words, std::uint16_t list) {
    for (const Word& word : words) listed.words[n++] = {word, list};
  };
  add(kUnsupported, kUnsupportedList);
  add(kOtherUnits, kOtherUnitsList);
  add(kMillimetres, kMillimetreList);
  add(kHoleWords, kHoleWordList);
  add(kFeatures, kFeatureList);
  add(kRectangles, kRectangleList);
  add(kCircles, kCircleList);
  add(kSlots, kSlotList);
  add(kThicknessWords, kThicknessWordList);
  add(kQuantityWords, kQuantityWordList);
  std::sort(listed.words.begin(), listed.words.end(),
            [](const ListedWord& a, const ListedWord& b) { return a.word.text[0] < b.word.text[0]; });
  for (int letter = 0, at = 0; letter <= 26; ++letter) {
    while (at < static_cast<int>(n) && listed.words[at].word.text[0] - 'a' < letter) ++at;
    listed.from[letter] = static_cast<std::uint8_t>(at);
  }
  return listed;
}();

// The first letters of a list's words, one bit per letter from 'a'.
template <class Words>
constexpr std::uint32_t firstLetters(const Words& words) {
  std::uint32_t letters = 0;
  for (const std::string_view word : words) letters |= 1u << (word[0] - 'a');
  return letters;
}
// For each first letter, the second letters of every word the scanner looks for.
constexpr std::array<std::uint32_t, 26> kSecondLetters = [] {
  std::array<std::uint32_t, 26> second{};
  auto add = [&](const auto& words) {
    for (const std::string_view word : words) second[word[0] - 'a'] |= 1u << (word[1] - 'a');
  };
  for (const ListedWord& listed : kListed.words)
    second[listed.word.text[0] - 'a'] |= 1u << (listed.word.text[1] - 'a');
  add(kThicknesses);
  add(kQuantities);
  add(kDiameters);
  add(kRotations);
  return second;
}();
// Whether a character followed by another may start a match or end a clause: a letter followed by the
// second letter of a word the scanner looks for, an x or a y, a digit, a '-' before a digit, a clause's
// end. Everything else the scanner steps over. Two tables: what a character needs of the next one and
// what the next one offers (bits 0-25 the letters, 26 a digit, 31 anything).
struct PairTable {
  std::array<std::uint32_t, 256> needs{};
  std::array<std::uint32_t, 256> offers{};
  constexpr bool at(char c, char next) const {
    return (needs[static_cast<unsigned char>(c)] & offers[static_cast<unsigned char>(next)]) != 0;
  }
};
constexpr std::uint32_t kAnyNext = 1u << 31;
constexpr std::uint32_t kDigitNext = 1u << 26;
constexpr PairTable kMayStart = [] {
  PairTable table;
  for (unsigned c = 0; c < 256; ++c) table.offers[c] = kAnyNext;
  for (unsigned c = 'a'; c <= 'z'; ++c) {
    table.offers[c] |= 1u << (c - 'a');
    table.needs[c] = kSecondLetters[c - 'a'];
  }
  for (unsigned c = '0'; c <= '9'; ++c) {
    table.offers[c] |= kDigitNext;
    table.needs[c] = kAnyNext;
  }
  for (const unsigned c : {unsigned{'x'}, unsigned{'y'}, unsigned{';'}, unsigned{'\n'}, unsigned{'\r'}})
    table.needs[c] = kAnyNext;
  table.needs['-'] = kDigitNext;
  return table;
}();
constexpr struct {
  std::uint32_t thicknesses = firstLetters(kThicknesses);
  std::uint32_t quantities = firstLetters(kQuantities);
  std::uint32_t diameters = firstLetters(kDiameters);
  std::uint32_t rotations = firstLetters(kRotations);
} kStarts;
// What may follow a number and its spaces in a size ("x"), an alternative ("mm", "lub", "albo", "or",
// "oder") or a count of holes ("otwor", "holes", "locher", "bohrung").
constexpr std::uint32_t kAfterNumber = firstLetters(std::array<std::string_view, 2>{"x", "mm"}) |
                                       firstLetters(kOr) | firstLetters(kHoleCountWords);

// The scanner: each pattern above by hand, over an ASCII text. ICU's \w is [A-Za-z0-9_] there and its \s
// [ \t\n\v\f\r]; every pattern takes the longest run its quantifiers allow, which is what its backtracking
// settles on as no later part of any of them can start inside such a run.
class Scanner {
 public:
  // `text` is followed by kPadding readable bytes, the first of them '\0'; `clauseEnds` are the places of
  // its ";" and line ends in order.
  Scanner(std::string_view text, const std::vector<std::size_t>& clauseEnds)
      : t_(text), n_(text.size()), clauseEnds_(clauseEnds) {}

  DescriptionFacts facts() {
    DescriptionFacts facts;
    facts.clauses.reserve(clauseEnds_.size() + 1);
    std::size_t thicknessResume = 0;  // where the whole text's searches go on
    std::size_t quantityResume = 0;
    std::size_t clauseNumber = 0;
    auto clauseEnd = [&] { return clauseNumber < clauseEnds_.size() ? clauseEnds_[clauseNumber] : n_; };
    ClauseFacts* clause = &facts.clauses.emplace_back();
    std::size_t end = clauseEnd();
    const char* const t = t_.data();
    for (std::size_t i = 0; i < n_; ++i) {
      const char c = t[i];
      if (!kMayStart.at(c, t[i + 1])) continue;
      if (endsClause(c)) {
        // A blank clause finds nothing (each pattern needs more than white space) and so counts as none.
        clause = &facts.clauses.emplace_back();
        ++clauseNumber;
        end = clauseEnd();
      } else if (c == 'x' || c == 'y') {
        coordinate(*clause, i, end);
      } else if (c >= 'a' && c <= 'z') {
        const std::uint16_t lists = listsAt(i);
        wholeText(facts, i, lists, thicknessResume, quantityResume);
        words(*clause, i, lists, end);
      } else if (c == '-' || i == 0 || !isDigit(t[i - 1])) {
        // Inside a run of digits every pattern led by a number ends where it does from the run's start.
        numbers(*clause, i, end);
      }
    }
    for (const ClauseFacts& clause : facts.clauses) {
      if (clause.feature) continue;
      facts.outerShapes.rectangle = facts.outerShapes.rectangle || clause.shapes.rectangle;
      facts.outerShapes.circle = facts.outerShapes.circle || clause.shapes.circle;
      facts.outerShapes.slot = facts.outerShapes.slot || clause.shapes.slot;
      facts.outerSize.merge(clause.size);
      facts.outerDiameter.merge(clause.diameter);
    }
    return facts;
  }

 private:
  static constexpr std::size_t kNone = std::string_view::npos;

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_';
  }
  static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

  // Whether `word` stands at i, compared eight bytes at a time (the text's padding holds those past its
  // end).
  bool at(std::size_t i, std::size_t limit, const Word& word) const {
    if (limit - i < word.text.size()) return false;
    std::uint64_t low = 0;
    std::memcpy(&low, t_.data() + i, 8);
    if (((low ^ word.bytes[0]) & word.masks[0]) != 0) return false;
    if (word.text.size() <= 8) return true;
    std::uint64_t high = 0;
    std::memcpy(&high, t_.data() + i + 8, 8);
    return ((high ^ word.bytes[1]) & word.masks[1]) == 0;
  }
  std::size_t spaces(std::size_t i, std::size_t limit) const {
    while (i < limit && isSpace(t_[i])) ++i;
    return i;
  }
  std::size_t digits(std::size_t i, std::size_t limit) const {
    while (i < limit && isDigit(t_[i])) ++i;
    return i;
  }
  // -?[0-9]+(?:[.,][0-9]+)? at i: its end, or kNone.
  std::size_t number(std::size_t i, std::size_t limit) const {
    std::size_t p = i;
    if (p + 1 < limit && t_[p] == '-' && isDigit(t_[p + 1])) ++p;
    if (p >= limit || !isDigit(t_[p])) return kNone;
    p = digits(p, limit);
    if (p + 1 < limit && (t_[p] == '.' || t_[p] == ',') && isDigit(t_[p + 1])) p = digits(p + 2, limit);
    return p;
  }
  std::string_view view(std::size_t from, std::size_t to) const { return t_.substr(from, to - from); }

  bool matches(std::size_t i, std::size_t limit, const Word& word) const {
    const std::size_t end = i + word.text.size();
    if (!at(i, limit, word)) return false;
    if ((word.alone || word.endsWord) && end != limit && isWordChar(t_[end])) return false;
    return !word.alone || i == 0 || !isWordChar(t_[i - 1]);
  }
  // The first of `words` at i; its end, or kNone.
  template <std::size_t N>
  std::size_t oneOf(std::size_t i, std::size_t limit, const Word (&words)[N]) const {
    for (const Word& word : words) {
      if (matches(i, limit, word)) return i + word.text.size();
    }
    return kNone;
  }

  // \s*[:=]?\s*number (without `colon`, \s*number) from k: adds the match from i.
  bool numberAfter(Found& out, std::size_t i, std::size_t k, std::size_t limit, std::size_t& resume,
                   bool signAndFraction = true, bool colon = true) const {
    std::size_t p = spaces(k, limit);
    if (colon && p < limit && (t_[p] == ':' || t_[p] == '=')) p = spaces(p + 1, limit);
    const std::size_t end =
        signAndFraction ? number(p, limit) : (p < limit && isDigit(t_[p]) ? digits(p, limit) : kNone);
    if (end == kNone) return false;
    out.add(view(i, end), view(p, end));
    resume = end;
    return true;
  }
  // (keyword)\s*[:=]?\s*number for each of `keywords` (as alternatives, in order) at i.
  template <std::size_t N>
  void keywordNumber(Found& out, std::size_t i, std::size_t limit, std::size_t& resume,
                     const Word (&keywords)[N], bool signAndFraction = true) const {
    if (i < resume) return;
    for (const Word& keyword : keywords) {
      if (at(i, limit, keyword) &&
          numberAfter(out, i, i + keyword.text.size(), limit, resume, signAndFraction))
        return;
    }
  }

  static std::uint32_t letterBit(char c) { return c >= 'a' && c <= 'z' ? 1u << (c - 'a') : 0; }

  // The lists with a word at i (which, being letters only, never runs past a clause).
  std::uint16_t listsAt(std::size_t i) const {
    const char c = t_[i];
    if (c < 'a' || c > 'z') return 0;
    std::uint16_t lists = 0;
    for (std::size_t k = kListed.from[c - 'a']; k < kListed.from[c - 'a' + 1]; ++k) {
      const Word& word = kListed.words[k].word;
      if ((lists & kListed.words[k].list) == 0 && matches(i, n_, word)) lists |= kListed.words[k].list;
    }
    return lists;
  }

  void wholeText(DescriptionFacts& facts, std::size_t i, std::uint16_t lists, std::size_t& thicknessResume,
                 std::size_t& quantityResume) const {
    facts.unsupported = facts.unsupported || (lists & kUnsupportedList) != 0;
    facts.otherUnits = facts.otherUnits || (lists & kOtherUnitsList) != 0;
    facts.millimetres = facts.millimetres || (lists & kMillimetreList) != 0;
    facts.holeWord = facts.holeWord || (lists & kHoleWordList) != 0;
    const std::uint32_t letter = letterBit(t_[i]);
    if (letter & kStarts.thicknesses) keywordNumber(facts.thickness, i, n_, thicknessResume, kThicknesses);
    if (letter & kStarts.quantities) keywordNumber(facts.quantity, i, n_, quantityResume, kQuantities);
  }

  // The patterns led by a number, at a '-' or the first of a run of digits.
  void numbers(ClauseFacts& c, std::size_t i, std::size_t end) {
    const std::size_t first = number(i, end);
    if (first == kNone) return;
    const std::size_t after = spaces(first, end);
    if (after >= end || (letterBit(t_[after]) & kAfterNumber) == 0) return;
    size(c.size, i, first, after, end);
    if (!c.alternative) c.alternative = alternative(after, end);
    if (!c.holeCount && isDigit(t_[i])) {
      const std::size_t e = digits(i, end);
      if (oneOf(spaces(e, end), end, kHoleCountWords) != kNone) c.holeCount = view(i, e);
    }
  }

  // The clause's words and the patterns they lead, at a letter.
  void words(ClauseFacts& c, std::size_t i, std::uint16_t lists, std::size_t end) {
    c.feature = c.feature || (lists & kFeatureList) != 0;
    c.shapes.rectangle = c.shapes.rectangle || (lists & kRectangleList) != 0;
    c.shapes.circle = c.shapes.circle || (lists & kCircleList) != 0;
    c.shapes.slot = c.shapes.slot || (lists & kSlotList) != 0;
    c.thicknessWord = c.thicknessWord || (lists & kThicknessWordList) != 0;
    c.quantityWord = c.quantityWord || (lists & kQuantityWordList) != 0;
    const std::uint32_t letter = letterBit(t_[i]);
    if (letter & kStarts.diameters) keywordNumber(c.diameter, i, end, diameterResume_, kDiameters);
    if (letter & kStarts.rotations) keywordNumber(c.rotation, i, end, rotationResume_, kRotations, false);
  }

  // \bx\s*[:=]\s*number and the same for y, at an x or a y.
  void coordinate(ClauseFacts& c, std::size_t i, std::size_t end) {
    if (i > 0 && isWordChar(t_[i - 1])) return;
    const std::size_t p = spaces(i + 1, end);
    if (p >= end || (t_[p] != ':' && t_[p] != '=')) return;
    const bool x = t_[i] == 'x';
    std::size_t& resume = x ? xResume_ : yResume_;
    if (i >= resume) numberAfter(x ? c.x : c.y, i, p + 1, end, resume, true, false);
  }

  // number\s*x\s*number at i.
  // number\s*x\s*number at i, its first number ending at `first` and the spaces after it at `after`.
  void size(Found& out, std::size_t i, std::size_t first, std::size_t after, std::size_t end) {
    if (i < sizeResume_ || t_[after] != 'x') return;
    const std::size_t p = spaces(after + 1, end);
    const std::size_t second = number(p, end);
    if (second == kNone) return;
    out.add(view(i, second), view(i, first), view(p, second));
    sizeResume_ = second;
  }

  // number\s*(?:mm\s*)?(?:lub|albo|or|oder)\s*number, its first number and the spaces after it read up to p.
  bool alternative(std::size_t p, std::size_t end) const {
    if (at(p, end, kMillimetres[0])) p = spaces(p + 2, end);
    const std::size_t word = oneOf(p, end, kOr);
    return word != kNone && number(spaces(word, end), end) != kNone;
  }

  std::string_view t_;
  std::size_t n_;
  std::size_t sizeResume_ = 0;
  std::size_t diameterResume_ = 0;
  std::size_t rotationResume_ = 0;
  std::size_t xResume_ = 0;
  std::size_t yResume_ = 0;
  const std::vector<std::size_t>& clauseEnds_;
};

// The material's text as typed: (?:material|materiał|werkstoff)\s*[:=]\s*([^;\n]+), ignoring case. By
// hand for a text of ASCII and the letters above but "ß" (none of which folds to a letter of those words
// but "Ł"), as normalisedPlainly read it; by ICU's pattern, with its full case folding, for one with "ß".
std::optional<std::string> materialOf(std::string_view typed, const PlainText& plain) {
  if (plain.sharpS) {
    const auto match = grammar().material.first(typed);
    if (!match) return std::nullopt;
    return std::string(kit::text::trim((*match)[1]));
  }
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto keywordAt = [&](std::size_t i) -> std::size_t {
    static constexpr std::string_view kWords[] = {"material", "werkstoff"};
    for (const std::string_view word : kWords) {
      if (typed.size() - i < word.size()) continue;
      std::size_t k = 0;
      while (k < word.size() && lower(typed[i + k]) == word[k]) ++k;
      if (k == word.size()) return i + k;
      if (word == "material" && k == word.size() - 1) {
        // "materiał": the one letter of the table read as "l" is that "ł", in either case.
        const std::optional<std::size_t> letter = plainLetterAt(typed, i + k);
        if (letter && kPlainLetters.plain[*letter] == "l") return i + k + 2;
      }
    }
    return std::string_view::npos;
  };
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const std::size_t k = keywordAt(i);
    if (k == std::string_view::npos) continue;
    std::size_t p = k;
    while (p < typed.size() && isSpace(typed[p])) ++p;
    if (p >= typed.size() || (typed[p] != ':' && typed[p] != '=')) continue;
    const std::size_t afterColon = p + 1;
    std::size_t q = afterColon;
    while (q < typed.size() && isSpace(typed[q])) ++q;
    // [^;\n]+ after the spaces; where none follows there, from the last space that is no line's end.
    if (q == typed.size() || typed[q] == ';' || typed[q] == '\n') {
      while (q > afterColon && typed[q - 1] == '\n') --q;
      if (q == afterColon) continue;
      --q;
    }
    std::size_t end = q;
    while (end < typed.size() && typed[end] != ';' && typed[end] != '\n') ++end;
    return std::string(kit::text::trim(typed.substr(q, end - q)));
  }
  return std::nullopt;
}

// The number rule: "," read as "."; an integer without a fraction (a double when it does not fit).
SheetDescriptionNumber number(std::string_view written) {
  // The usual one: a few digits.
  const bool negative = !written.empty() && written[0] == '-';
  std::int64_t small = 0;
  std::size_t k = negative ? 1 : 0;
  for (; k < written.size() && k < 18 && written[k] >= '0' && written[k] <= '9'; ++k)
    small = small * 10 + (written[k] - '0');
  if (k == written.size() && k > (negative ? 1u : 0u))
    return SheetDescriptionNumber::ofInteger(negative ? -small : small);

  const char* begin = written.data();
  const char* end = begin + written.size();
  if (written.find_first_of(".,") == std::string_view::npos) {
    std::int64_t whole = 0;
    const auto [stop, error] = std::from_chars(begin, end, whole);
    if (error == std::errc() && stop == end) return SheetDescriptionNumber::ofInteger(whole);
  }
  std::string text(written);
  std::replace(text.begin(), text.end(), ',', '.');
  double real = 0;
  std::from_chars(text.data(), text.data() + text.size(), real);
  return SheetDescriptionNumber::ofReal(real);
}

class Reader {
 public:
  void issue(std::string_view code) {
    if (!raised(code)) issues_.emplace_back(code);
  }
  bool raised(std::string_view code) const {
    return std::find(issues_.begin(), issues_.end(), code) != issues_.end();
  }

  // The one shape kind the text names, or none (two or more are an issue).
  std::optional<std::string_view> shape(const Shapes& shapes) {
    std::optional<std::string_view> kind;
    const int named = int{shapes.rectangle} + int{shapes.circle} + int{shapes.slot};
    if (named > 1) issue("description.ambiguous_shape");
    if (named == 1) kind = shapes.rectangle ? "rectangle" : shapes.circle ? "circle" : "slot";
    return kind;
  }

  std::vector<std::string> take() { return std::move(issues_); }

 private:
  std::vector<std::string> issues_;
};

bool outOfRange(const kit::Json& value) {
  const double v = value.asDouble();
  return !(v >= 0.01 && v <= 100000);
}

// The digits of a count or an angle: leading zeros dropped.
std::string_view significant(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

SheetDescriptionNumber rotationValue(std::string_view digits) {
  std::int64_t value = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Too long for an integer: the proposal carries "description.rotation" and is never applied.
  if (error != std::errc() || stop != digits.data() + digits.size())
    return SheetDescriptionNumber::ofInteger(0);
  return SheetDescriptionNumber::ofInteger(value);
}

// `typedUnits`: the length of `typed` in UTF-16 units.
SheetDescriptionProposal proposalOf(std::string_view typed, std::size_t typedUnits,
                                    const DescriptionFacts& facts, std::optional<std::string> material) {
  Reader reader;
  SheetDescriptionProposal proposal;

  // The limit holds for the text as typed: normalisation lengthens "ß" and "ø".
  if (typedUnits > kSheetDescriptionLimit || kit::text::isBlank(typed)) reader.issue("description.empty");
  if (facts.unsupported) reader.issue("description.unsupported");
  if (facts.otherUnits || !facts.millimetres) reader.issue("description.units");

  const std::optional<std::string_view> kind = reader.shape(facts.outerShapes);
  const Found& sizes = facts.outerSize;
  const Found& diameters = facts.outerDiameter;
  if (!kind) reader.issue("description.shape");
  if (sizes.count > 1 || diameters.count > 1) reader.issue("description.ambiguous_dimensions");
  if (kind == "circle" && diameters.count == 1) {
    const kit::Json d = number(diameters[1]).toJson();
    proposal.outer = kit::Json::object({{"kind", "circle"}, {"width", d}, {"height", d}});
  } else if ((kind == "rectangle" || kind == "slot") && sizes.count == 1) {
    proposal.outer = kit::Json::object(
        {{"kind", *kind}, {"width", number(sizes[1]).toJson()}, {"height", number(sizes[2]).toJson()}});
  } else {
    reader.issue("description.dimensions");
  }

  for (const ClauseFacts& clause : facts.clauses) {
    if (!clause.alternative) continue;
    if (clause.thicknessWord) {
      reader.issue("description.ambiguous_thickness");
    } else if (clause.quantityWord) {
      reader.issue("description.ambiguous_quantity");
    } else {
      reader.issue("description.ambiguous_dimensions");
    }
  }

  const Found& thicknesses = facts.thickness;
  if (thicknesses.count > 1) reader.issue("description.ambiguous_thickness");
  if (thicknesses.count == 1 && !reader.raised("description.ambiguous_thickness")) {
    proposal.thickness = number(thicknesses[1]).toJson();
  } else {
    proposal.warnings.emplace_back("description.thickness_missing");
  }

  const Found& quantities = facts.quantity;
  if (quantities.count > 1) reader.issue("description.ambiguous_quantity");
  if (quantities.count == 1 && !reader.raised("description.ambiguous_quantity")) {
    const double v = number(quantities[1]).asDouble();
    if (v < 1 || v > 1000000 || v != std::floor(v)) {
      reader.issue("description.quantity");
    } else {
      proposal.quantity = static_cast<std::int64_t>(v);
    }
  }

  proposal.material = std::move(material);

  proposal.cuts.reserve(static_cast<std::size_t>(std::count_if(
      facts.clauses.begin(), facts.clauses.end(), [](const ClauseFacts& clause) { return clause.feature; })));
  for (const ClauseFacts& clause : facts.clauses) {
    if (!clause.feature) continue;
    if (clause.holeCount && significant(*clause.holeCount) != "1") {
      reader.issue("description.hole_positions");
      continue;
    }
    std::optional<std::string_view> holeKind = reader.shape(clause.shapes);
    if (!holeKind && clause.diameter.count == 1) holeKind = "circle";
    const bool placed = clause.x.count == 1 && clause.y.count == 1;
    if (!placed) reader.issue("description.hole_positions");
    const bool sized =
        holeKind && (*holeKind == "circle" ? clause.diameter.count == 1 : clause.size.count == 1);
    if (!sized) {
      reader.issue("description.hole_dimensions");
      continue;
    }
    if (!placed) continue;
    const bool round = *holeKind == "circle";
    const SheetDescriptionNumber width = number(round ? clause.diameter[1] : clause.size[1]);
    const SheetDescriptionNumber height = round ? width : number(clause.size[2]);
    const Found& rotations = clause.rotation;
    if (rotations.count > 1 || (rotations.count == 1 && rotations[1] != "0" && rotations[1] != "90")) {
      reader.issue("description.rotation");
    }
    proposal.cuts.push_back({.number = proposal.cuts.size() + 1,
                             .kind = *holeKind,
                             .x = number(clause.x[1]),
                             .y = number(clause.y[1]),
                             .width = width,
                             .height = height,
                             .rotation = rotations.count == 0 ? SheetDescriptionNumber::ofInteger(0)
                                                              : rotationValue(rotations[1])});
  }
  if (proposal.cuts.empty() && facts.holeWord) reader.issue("description.hole_positions");

  if (proposal.outer.isObject()) {
    const kit::Json& width = proposal.outer["width"];
    const kit::Json& height = proposal.outer["height"];
    if (outOfRange(width) || outOfRange(height)) {
      reader.issue("description.dimensions");
    } else if (proposal.outer["kind"] == kit::Json("slot") && width.asDouble() <= height.asDouble()) {
      reader.issue("description.dimensions");
    }
  }
  if (proposal.thickness.isNumber() && outOfRange(proposal.thickness)) reader.issue("description.thickness");
  if (proposal.cuts.size() > 40) reader.issue("description.feature_limit");
  proposal.issues = reader.take();
  return proposal;
}

}  // namespace

std::string SheetDescriptionCut::id() const {
  char id[40] = "cut_description_";
  constexpr std::size_t kPrefix = std::char_traits<char>::length("cut_description_");
  const char* end = std::to_chars(id + kPrefix, id + sizeof id, number).ptr;
  return std::string(id, static_cast<std::size_t>(end - id));
}

kit::Json SheetDescriptionCut::toJson() const {
  return kit::Json::object({{"id", id()},
                            {"kind", kind},
                            {"x", x.toJson()},
                            {"y", y.toJson()},
                            {"width", width.toJson()},
                            {"height", height.toJson()},
                            {"rotation", rotation.toJson()}});
}

SheetDescriptionProposal parseSheetDescription(std::string_view typed) {
  if (const std::optional<PlainText> plain = normalisedPlainly(typed)) {
    return proposalOf(typed, plain->typedUnits, Scanner(plain->text(), plain->clauseEnds).facts(),
                      materialOf(typed, *plain));
  }
  return parseSheetDescriptionByPatterns(typed);
}

SheetDescriptionProposal parseSheetDescriptionByPatterns(std::string_view typed) {
  std::optional<std::string> material;
  if (const auto match = grammar().material.first(typed))
    material = std::string(kit::text::trim((*match)[1]));
  return proposalOf(typed, kit::text::utf16Length(typed), factsByPatterns(normalisedByIcu(typed)),
                    std::move(material));
}

kit::Json withSheetDescription(const kit::Json& data, const SheetDescriptionProposal& proposal) {
  const std::int64_t before = kit::json::intIfWithin(data["schemaVersion"]).value_or(1);
  kit::JsonArrayBuilder cuts;
  cuts.reserve(proposal.cuts.size());
  for (const SheetDescriptionCut& cut : proposal.cuts) cuts.push(cut.toJson());
  const kit::Json& formats = data["exportFormats"];
  kit::JsonObjectBuilder next(data);
  next.set("schemaVersion", 2)
      .set("outer", copySheet(proposal.outer))
      .set("cuts", std::move(cuts).build())
      .set("importedProfile", nullptr)
      .set("exportFormats", formats.isArray() ? formats : kit::Json::array({"dxf_2d"}))
      .set("thickness", proposal.thickness)
      .set("material", proposal.material ? kit::Json(*proposal.material) : kit::Json());
  if (proposal.quantity) next.set("quantity", *proposal.quantity);
  kit::Json out = std::move(next).build();
  if (before == 3) {
    out = kit::JsonObjectBuilder(upgradeSheet(out)).set("patterns", kit::Json::array()).build();
  } else if (before == 4) {
    out = kit::JsonObjectBuilder(upgradeSheetLive(out))
              .set("patterns", kit::Json::array())
              .set("placements", kit::Json::array())
              .build();
  }
  return out;
}

}  // namespace talvaris::sheet_metal
