// The part card decoder.
#include "src/modules/project_parts/model/brevanto_part_card.h"

#include <string>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/text/uuid_text.h"
#include "src/modules/project_parts/model/project_part.h"

namespace talvaris::project_parts {
namespace {

// Turns the raw bytes of a card into form values through three gates: size, then shape and schema,
// then each field's rule. The order decides which error a doubly broken card gets, and the later
// gates rely on the earlier ones.
constexpr std::int64_t kMaxGeneration = 9007199254740991;  // 2^53 - 1

bool hasControlCharacter(std::string_view text) {
  for (char c : text) {
    // Without the cast, a signed char would make the bytes of a letter such as ł (C5 82) negative,
    // and they would count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

bool isIntegerIn(const kit::Json& value, std::int64_t min, std::int64_t max) {
  return value.kind() == kit::Json::Kind::integer && value.asInt() >= min && value.asInt() <= max;
}

}  // namespace

kit::Json decodeBrevantoPartCard(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > kBrevantoCardByteLimit)
    throw kit::FormatError("Invalid BREVANTO card size");
  const kit::Json card = kit::json::parseStrict(bytes, "BREVANTO part card");
  const kit::Json& schema = card["schema"];
  // Five members, with these five names each present, leave no room for an unknown key.
  if (!card.isObject() || card.size() != 5 || !card.contains("name") || !card.contains("quantity") ||
      !card.contains("projectId") || !card.contains("generation") || !schema.isString() ||
      schema.asString() != "brevanto-part-1")
    throw kit::FormatError("Unsupported BREVANTO part card");
  const kit::Json& name = card["name"];
  const kit::Json& quantity = card["quantity"];
  const kit::Json& projectId = card["projectId"];
  const kit::Json& generation = card["generation"];
  // The UTF-16 count is the stricter one: 160 characters outside the basic plane pass the first
  // limit but are 320 units.
  if (!name.isString() || kit::text::isBlank(name.asString()) ||
      kit::text::codePointLength(name.asString()) > kPartNameLimit ||
      kit::text::utf16Length(name.asString()) > kPartNameLimit || hasControlCharacter(name.asString()) ||
      !isIntegerIn(quantity, 1, kPartQuantityLimit) || !projectId.isString() ||
      !kit::isLowerCaseUuid(projectId.asString()) || !isIntegerIn(generation, 0, kMaxGeneration))
    throw kit::FormatError("Invalid BREVANTO part fields");
  // Trimmed after the checks, so outer spaces count towards the limit.
  return kit::Json{{"name", kit::text::trim(name.asString())},
                   {"quantity", quantity},
                   {"notes", "BREVANTO · " + std::string(projectId.asString()) + " · r" +
                                 std::to_string(generation.asInt())}};
}

}  // namespace talvaris::project_parts
