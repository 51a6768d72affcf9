// The contract creator's schema conditions from any input (a condition, a document and a type's facts as
// JSON, split at NUL bytes): a condition decides true, false or none, or is refused with the one format
// error "contracts.invalid_condition"; the schema check refuses alike, and accepts only conditions that
// decide without that error.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/tools/contracts_b2b/creator_model.h"

namespace contracts = talvaris::contracts_b2b;
using kit::Json;
using talvaris::fuzz::require;

namespace {

Json parsed(std::string_view text) {
  return kit::json::tryParse(std::string(text)).value_or(Json());
}

bool decides(const Json& condition, const Json& document, const Json& type) {
  try {
    (void)contracts::creatorCondition(condition, document, type);
    return true;
  } catch (const kit::FormatError& error) {
    require(std::string_view(error.what()) == "contracts.invalid_condition", "the condition's one error");
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts =
      talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 3);
  const Json condition = parsed(parts[0]);
  const Json document = parsed(parts[1]);
  const Json type = parsed(parts[2]);
  const bool decided = decides(condition, document, type);
  // The same condition in a schema's question passes the schema check only if it decides on an empty
  // document too.
  const Json schema{
      {"type", type},
      {"sections",
       Json::array({Json{{"fields", Json::array({Json{{"path", "/a"}, {"showWhen", condition}}})}}})}};
  bool checked = true;
  try {
    contracts::checkCreatorConditions(schema);
  } catch (const kit::FormatError& error) {
    require(std::string_view(error.what()) == "contracts.invalid_condition", "the schema check's one error");
    checked = false;
  }
  if (checked) require(decides(condition, Json::object(), type), "a checked condition decides");
  (void)decided;
  return 0;
}
