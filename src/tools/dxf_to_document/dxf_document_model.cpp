// The request check, the SVG check and the request builder.
#include "src/tools/dxf_to_document/dxf_document_model.h"

#include <cmath>
#include <initializer_list>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/readers.h"
#include "kit/text/utf8.h"
#include "kit/xml/xml_document.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::dxf_to_document {

namespace {

using kit::Json;

// The shared exit of the checks in this part. Being noreturn, it lets the compiler know that code
// after a failed check is not reached.
[[noreturn]] void refuse() {
  throw kit::FormatError("");
}

void require(bool holds) {
  if (!holds) refuse();
}

// Hands back the reference it was given, so a check and a read fit in one expression. The result
// lives no longer than the argument.
const Json& mapOf(const Json& value) {
  require(value.isObject());
  return value;
}

// Checks the length and the characters, not where the hyphens stand: 36 hyphens pass, while
// upper-case digits or 35 characters do not.
bool matchesIdPattern(const Json& value) {
  if (!value.isString() || value.asString().size() != 36) return false;
  for (char c : value.asString()) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
  }
  return true;
}

// Upper-case digits are refused because the hash is later compared as text with a lower-case one.
bool isLowerSha256(const Json& value) {
  if (!value.isString() || value.asString().size() != 64) return false;
  for (char c : value.asString()) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool isOneOf(const Json& value, std::initializer_list<std::string_view> allowed) {
  if (!value.isString()) return false;
  for (std::string_view a : allowed) {
    if (value.asString() == a) return true;
  }
  return false;
}

// Tests the type before the value, so the text "1" does not pass for the number 1.
bool isNumberEqualTo(const Json& value, double expected) {
  return value.isNumber() && value.asDouble() == expected;
}

// The type is tested before the read, and NaN and the infinities are refused, so the range checks
// of the callers work on ordinary numbers.
double numberOf(const Json& value) {
  require(value.isNumber());
  const double x = value.asDouble();
  require(std::isfinite(x));
  return x;
}

void checkSettings(const Json& settings) {
  mapOf(settings);
  require(isOneOf(settings["format"], {"pdf", "svg"}));
  require(isOneOf(settings["pageSize"], {"A4", "A3"}));
  require(isOneOf(settings["orientation"], {"portrait", "landscape"}));
  require(isOneOf(settings["scaleMode"], {"fit", "explicit"}));
  require(settings["allowPartial"].isBool());
  // Applies in "fit" mode as well: a scale of 0 is refused whatever the scale mode.
  require(numberOf(settings["scale"]) > 0);
  const double margins = numberOf(settings["margins"]);
  // Both ends belong to the range: 5 and 40 pass, 4.9 and 40.1 do not.
  require(margins >= 5 && margins <= 40);
}

// Changes ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// stay as they are.
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `text` holds `word` (lower-case ASCII) at `at`, ignoring case.
bool holdsAt(std::string_view text, std::size_t at, std::string_view word) {
  // Needs at <= text.size(), since the unsigned subtraction would wrap otherwise. Both callers
  // stay below the size.
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower(text[at + i]) != word[i]) return false;
  }
  return true;
}

// A "url(" not followed at once by "#": the pattern url\(\s*["']?(?!#) matches exactly these, since it
// may take no blanks and no quote before its look-ahead.
bool hasForeignUrl(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if ((text[at] == 'u' || text[at] == 'U') && holdsAt(text, at, "url(")) {
      // The "#" must stand four places after the "u": "url(#g1)" passes, while "url( '#g1')" and a
      // "url(" that ends the text count as foreign. A local reference does not end the scan, so a
      // foreign one behind it is still found.
      if (at + 4 >= text.size() || text[at + 4] != '#') return true;
    }
  }
  return false;
}

// A plain text search that knows no CSS syntax, so the word also counts inside a CSS comment or a
// string.
bool hasImport(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '@' && holdsAt(text, at, "@import")) return true;
  }
  return false;
}

// The result is a view into the argument; a text of blanks alone becomes empty.
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Compares with case, as XML names do. "image" is refused even when its reference is local.
bool isForbiddenElement(std::string_view name) {
  for (std::string_view forbidden : {"script", "foreignObject", "image", "iframe", "audio", "video"}) {
    if (name == forbidden) return true;
  }
  return false;
}

void checkElement(const kit::xml::XmlNode& element) {
  const std::string_view name = element.localName();
  require(!isForbiddenElement(name));
  const bool animates = name == "set" || name == "animate";
  element.forEachAttribute([&](std::string_view attribute, std::string_view, std::string_view value) {
    // Refuses event handlers such as onclick or ONLOAD by their first two letters. The size is
    // tested first so that a one-letter name is not read past its end.
    require(!(attribute.size() >= 2 && lower(attribute[0]) == 'o' && lower(attribute[1]) == 'n'));
    // An empty value is refused before front() is called, which is undefined on an empty view.
    if (attribute == "href" || attribute == "src") require(!value.empty() && value.front() == '#');
    // Runs on all attributes, as a url() can stand in fill, mask, filter or a marker as well as in
    // style.
    require(!hasForeignUrl(value));
    // An animation could give a link a new target after its own href has passed, so animating href
    // is refused altogether.
    if (animates && attribute == "attributeName") {
      // "href", "xlink:href" or any other prefix before href.
      std::string_view target = trimmed(value);
      // For "xlink:href" the last colon is at index 5, so six characters go and "href" is left.
      // Without a colon the whole value is compared.
      if (const std::size_t colon = target.rfind(':'); colon != std::string_view::npos)
        target.remove_prefix(colon + 1);
      require(target != "href");
    }
  });
  if (name == "style") {
    // Takes the text of the element as a whole, so a rule placed in CDATA or split by a comment,
    // as in "@imp<!-- -->ort", is still recognised.
    const std::string rules = element.descendantText();
    require(!hasImport(rules) && !hasForeignUrl(rules));
  }
}

}  // namespace

// The hash is taken in the initialiser list and the bytes are moved in the body, in that order.
// Moving them in the list would empty the string before it is hashed, because bytes_ is declared
// ahead of sha256_. Copies of a source share one buffer.
DxfSource::DxfSource(std::string id, std::string name, std::string bytes)
    : id_(std::move(id)), name_(std::move(name)), sha256_(kit::sha256Hex(std::string_view(bytes))) {
  bytes_ = std::make_shared<const std::string>(std::move(bytes));
}

Json makeDxfRunInput(std::string_view operation, std::string_view requestId, const DxfSource& source,
                     const Json& settings) {
  kit::JsonObjectBuilder payload;
  payload.set("sourceRef", Json{{"sourceId", source.id()}, {"revision", 1}})
      .set("sourceHash", source.sha256())
      .set("settings", settings);
  if (operation == "inspect") payload.set("bytesBase64", kit::base64Encode(std::string_view(source.bytes())));
  // The payload is completed first, because the input hash covers all of it; the same object is
  // then hashed and sent. Nothing is checked here, that is left to validateDxfInput.
  const Json built = payload.build();
  return Json{{"request", Json{{"apiVersion", 1},
                               {"operation", std::string(operation)},
                               {"requestId", std::string(requestId)},
                               {"inputHash", toolInputHash(built)},
                               {"payload", built}}}};
}

std::optional<std::string> dxfUnitOfCode(const Json& code) {
  // A code that yields no integer gives no unit, just like an integer the switch does not list,
  // such as 3.
  const std::optional<std::int64_t> unit = kit::json::intIfWithin(code);
  if (!unit) return std::nullopt;
  switch (*unit) {
    case 1:
      return "in";
    case 2:
      return "ft";
    case 4:
      return "mm";
    case 5:
      return "cm";
    case 6:
      return "m";
    default:
      return std::nullopt;
  }
}

// Goes from the outside in: the envelope, the hash over the payload, the source reference, the
// file for "inspect", and last the settings.
void validateDxfInput(const Json& input) {
  require(input.isObject() && input.size() == 1);
  const Json& request = mapOf(input["request"]);
  const Json& payload = mapOf(request["payload"]);
  require(isNumberEqualTo(request["apiVersion"], 1));
  require(isOneOf(request["operation"], {"inspect", "preview", "export"}));
  // The hash is computed again from the payload, so a payload changed without a new hash is
  // refused here.
  require(request["inputHash"].isString() && request["inputHash"].asString() == toolInputHash(payload));
  require(matchesIdPattern(request["requestId"]));
  const Json& sourceRef = mapOf(payload["sourceRef"]);
  // With the size fixed at 2 and both names present, no further key can hide in the reference.
  require(sourceRef.size() == 2 && sourceRef.contains("sourceId") && sourceRef.contains("revision"));
  require(isNumberEqualTo(sourceRef["revision"], 1));
  require(matchesIdPattern(sourceRef["sourceId"]));
  require(isLowerSha256(payload["sourceHash"]));
  // Other operations may carry "bytesBase64", but it is not examined for them.
  if (request["operation"].asString() == "inspect") {
    const Json& text = payload["bytesBase64"];
    require(text.isString());
    // A longer text cannot decode within the limit: refused before decoding.
    require(text.asString().size() <= static_cast<std::size_t>(4 * ((kDxfFileLimit + 2) / 3)));
    // The bound just passed is 4 * ((10485760 + 2) / 3) = 13981016 characters. Text of that length
    // can still decode to 10485762 bytes, so the decoded size is checked again.
    const std::string bytes = kit::base64Decode(text.asString());
    require(!bytes.empty() && static_cast<std::int64_t>(bytes.size()) <= kDxfFileLimit);
    require(kit::sha256Hex(std::string_view(bytes)) == payload["sourceHash"].asString());
  }
  checkSettings(payload["settings"]);
}

void validateDxfSvg(std::string_view bytes) {
  require(!bytes.empty() && static_cast<std::int64_t>(bytes.size()) <= kDxfSvgLimit);
  require(kit::text::isValidUtf8(bytes));
  // "<!DOCTYPE" anywhere: the reader refuses it before it parses.
  require(!kit::xml::XmlDocument::contains(bytes, "<!ENTITY"));
  // Parsing throws on malformed XML. The nodes are read through this object, so it has to stay
  // alive during the walk.
  const kit::xml::XmlDocument document = kit::xml::XmlDocument::parse(bytes);
  // Looks at the local name, so a prefixed root such as "s:svg" is accepted.
  require(document.root().localName() == "svg");
  document.forEachNode([](const kit::xml::XmlNode& node) {
    // The XML declaration is no node; any other processing instruction is refused.
    require(node.kind() != kit::xml::XmlNodeKind::processingInstruction);
    // Text and comment nodes get no check of their own; the text of a style element is read from
    // the element itself.
    if (node.kind() == kit::xml::XmlNodeKind::element) checkElement(node);
  });
}

}  // namespace talvaris::dxf_to_document
