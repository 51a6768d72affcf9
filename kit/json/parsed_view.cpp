// The fast parser's tape handed out as ParsedValue, with its own parser per thread so that a visit never
// shares buffers with parseStrict.
#include "kit/json/parsed_view.h"

#include <simdjson.h>

#include <algorithm>
#include <memory>
#include <string>

#include "kit/json/document.h"
#include "kit/json/large_integers.h"

namespace kit::json {
namespace {

static_assert(kParsePadding >= simdjson::SIMDJSON_PADDING);

// simdjson counts the document as a level, so this refuses the first container deeper than kMaxDepth.
constexpr std::size_t kViewParserDepth = kMaxDepth + 1;
constexpr std::size_t kSmallestViewCapacity = std::size_t{64} << 10;

struct ThreadParser {
  simdjson::dom::parser parser;
  bool busy = false;
};

bool parseAndVisit(simdjson::dom::parser& parser, std::string_view text, bool padded,
                   const std::function<void(ParsedValue)>& visit) {
  if (text.size() > parser.capacity() || parser.max_depth() != kViewParserDepth) {
    if (parser.allocate(std::max(text.size(), kSmallestViewCapacity), kViewParserDepth) != simdjson::SUCCESS)
      return false;
  }
  const char* bytes = text.data() == nullptr ? "" : text.data();
  simdjson::dom::element root;
  simdjson::error_code error = parser.parse(bytes, text.size(), !padded || text.data() == nullptr).get(root);
  if (error == simdjson::NUMBER_ERROR) {
    thread_local std::string widened;
    if (!detail::withLargeIntegersAsReals(text, widened)) return false;
    const bool room = widened.capacity() - widened.size() >= simdjson::SIMDJSON_PADDING;
    error = parser.parse(widened.data(), widened.size(), !room).get(root);
  }
  if (error != simdjson::SUCCESS) return false;
  const simdjson::dom::document& document = parser.doc;
  visit(ParsedValue(document.tape.get(), document.string_buf.get(), 1));
  return true;
}

}  // namespace

bool visitParsed(std::string_view text, const std::function<void(ParsedValue)>& visit, bool padded) {
  thread_local ThreadParser mine;
  if (mine.busy) {
    // A visit inside a visit: the outer one still reads the thread's tape.
    simdjson::dom::parser own;
    return parseAndVisit(own, text, padded, visit);
  }
  mine.busy = true;
  struct Release {
    bool& busy;
    ~Release() { busy = false; }
  } release{mine.busy};
  return parseAndVisit(mine.parser, text, padded, visit);
}

}  // namespace kit::json
