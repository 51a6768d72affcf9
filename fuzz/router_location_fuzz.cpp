// Entry addresses and deep links through kit/router: Location::parse, QueryParameters::parse and
// percentDecode refuse with a FormatError; an accepted location's canonical text parses to the same
// location, and the query's text to the same parameters. kit/backend's query reader takes any text.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/backend/url_encoding.h"
#include "kit/core/errors.h"
#include "kit/router/location.h"

// The same text goes through each reader in turn. The kit/router readers may refuse it, each in
// its own try block so that the next still runs; the kit/backend calls at the end have none and
// must take any bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  try {
    kit::router::Location location = kit::router::Location::parse(text);
    std::string canonical = location.toString();
    kit::router::Location again = kit::router::Location::parse(canonical);
    require(again == location, "the canonical text parses to the same location");
    // Equal locations could still print differently, so the text is compared as well as the value.
    require(again.toString() == canonical, "the canonical text is stable");
    // The path is parsed on its own to show that the rest of the address has no part in the
    // segments. It must also keep its escapes: if /a%2Fb came back decoded, one segment would turn
    // into two.
    require(kit::router::Location::parse(location.path()).segments() == location.segments(),
            "the path parses to the same segments");
  } catch (const kit::FormatError&) {
  }
  try {
    kit::router::QueryParameters query = kit::router::QueryParameters::parse(text);
    kit::router::QueryParameters again = kit::router::QueryParameters::parse(query.toString());
    require(again == query, "the query text parses to the same parameters");
  } catch (const kit::FormatError&) {
  }
  // Both readings of a plus are tried: "a+b" stays as it is with false and becomes "a b" with
  // true.
  for (bool plusAsSpace : {false, true}) {
    try {
      std::string decoded = kit::router::percentDecode(text, plusAsSpace);
      // An escape shrinks, as the three bytes of %41 become one A, and any other byte gives at
      // most one.
      require(decoded.size() <= text.size(), "decoding never grows the text");
      // The round trip starts from the decoded text because the input may have several spellings:
      // %41 and A both decode to A, so the input itself need not come back.
      require(kit::router::percentDecode(kit::router::encodeQueryComponent(decoded)) == decoded,
              "an encoded component decodes to itself");
      require(kit::router::percentDecode(kit::router::encodePathSegment(decoded)) == decoded,
              "an encoded segment decodes to itself");
    } catch (const kit::FormatError&) {
    }
  }
  for (const auto& [key, value] : kit::backend::parseQuery(text)) {
    require(key.size() + value.size() <= text.size(), "pairs are no longer than the query");
  }
  // Here the raw input is encoded first, so it must come back byte for byte, including zero bytes
  // and ill-formed UTF-8.
  require(kit::backend::percentDecode(kit::backend::percentEncode(text)) == text,
          "backend encoding round-trips");
  return 0;
}
