// The guided creator's pure steps.
#include "src/tools/contracts_b2b/creator_model.h"

#include <algorithm>
#include <charconv>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "kit/time/date.h"
#include "src/core/request_ids.h"
#include "src/tools/contracts_b2b/contract_assets_text.h"
#include "src/tools/platform/sdk/tool_guide_pages.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::contracts_b2b {

namespace {

using kit::Json;

// Marked noreturn, so value-returning callers such as creatorCondition can end on this call
// without a return statement.
[[noreturn]] void invalidCondition() {
  throw kit::FormatError(std::string(kCreatorInvalidCondition));
}

constexpr std::string_view kIdempotent[] = {
    "contract.document.create",   "contract.document.save",    "contract.entity.link",
    "contract.entity.unlink",     "contract.attachment.begin", "contract.attachment.finalize",
    "contract.attachment.remove", "contract.document.copy",    "contract.history.restore"};

// What a condition tests. When present is false the value is left as a default Json, so callers
// must look at present first.
struct Operand {
  bool present = false;
  Json value;
};

// A string "field" takes precedence: if the document has no object entry for it, the operand is
// absent and "selection" is not tried. The result holds its own copy of the value, so it does not
// depend on the document or the type info staying alive.
Operand operandOf(const Json& condition, const Json& document, const Json& typeInfo) {
  const Json& field = condition["field"];
  if (field.isString()) {
    const Json& entry = (document["fields"])[field.asString()];
    if (!entry.isObject()) return {};
    const Json& state = entry["state"];
    const Json& value = entry["value"];
    // The state outranks the value: an entry marked "not_applicable" that still holds 5 counts as
    // absent. A null value is absent whatever the state says.
    const bool present = state != Json("unknown") && state != Json("not_applicable") && !value.isNull();
    return {present, present ? value : Json()};
  }
  const Json& selection = condition["selection"];
  if (selection.isString()) {
    const std::string_view path = selection.asString();
    const Json* current = &typeInfo;
    std::size_t at = path.find('/');
    if (at == std::string_view::npos) return {};
    // Walks the path one key per slash. For "/fees/min" the first pass has at 0 and next 5 and
    // takes "fees"; the second has at 5 and no next slash and takes "min", after which at is npos
    // and the loop ends. Text before the first slash is ignored, and a path with no slash was
    // already turned away as absent.
    while (at != std::string_view::npos && current != nullptr) {
      const std::size_t next = path.find('/', at + 1);
      const std::string_view segment =
          path.substr(at + 1, next == std::string_view::npos ? path.npos : next - at - 1);
      // Only objects are descended into, so a path that runs through an array or a scalar ends as
      // absent instead of throwing.
      current = current->isObject() ? current->find(segment) : nullptr;
      at = next;
    }
    if (current == nullptr || current->isNull()) return {};
    return {true, *current};
  }
  return {};
}

bool knownOperand(const Json& condition) {
  return condition["field"].isString() || condition["selection"].isString();
}

// Static counterpart of creatorCondition: it tests the operators in the same order, so both read a
// condition with several keys the same way. Unlike the evaluation it never stops early, so a
// malformed part is found even behind a part that would already settle the result. A new operator
// has to be added to both functions.
void checkCondition(const Json& condition, int depth) {
  if (depth > kCreatorConditionDepth) invalidCondition();
  if (condition.isBool()) return;
  if (!condition.isObject()) invalidCondition();
  if (const Json& all = condition["all"]; all.isArray()) {
    for (const Json& part : all.elements()) checkCondition(part, depth + 1);
    return;
  }
  if (const Json& any = condition["any"]; any.isArray()) {
    for (const Json& part : any.elements()) checkCondition(part, depth + 1);
    return;
  }
  // Each "not" costs a level of depth just as "all" and "any" do.
  if (condition.contains("not")) {
    checkCondition(condition["not"], depth + 1);
    return;
  }
  // A mode test reads the document itself, so it needs neither an operand nor a further operator.
  if (condition.contains("mode")) return;
  if (!knownOperand(condition)) invalidCondition();
  if (condition.contains("isPresent") || condition.contains("equals") || condition["in"].isArray()) return;
  invalidCondition();
}

// Keeps what precedes the first "_" or "-": "de-AT" and "de_DE" both give "de", and a bare "de" is
// returned whole.
std::string creatorLanguageOf(std::string_view locale) {
  const std::size_t cut = locale.find_first_of("_-");
  return std::string(cut == std::string_view::npos ? locale : locale.substr(0, cut));
}

}  // namespace

Json creatorRequest(std::string_view operation, const Json& payload, std::int64_t expectedRevision,
                    std::optional<std::string> requestId) {
  // The hash covers the payload alone, so sending the same payload again with another request id
  // or expected revision leaves "inputHash" unchanged.
  return kit::JsonObjectBuilder()
      .set("apiVersion", 1)
      .set("operation", std::string(operation))
      .set("requestId", requestId ? *requestId : newOperationRequestId())
      .set("expectedRevision", expectedRevision)
      .set("payload", payload)
      .set("inputHash", toolInputHash(payload))
      .build();
}

// creatorRequest does not consult this list; a caller that retries a listed operation has to pass
// the earlier request id itself. The name must match an entry exactly, and an unlisted one gives
// false.
bool isIdempotentCreatorOperation(std::string_view operation) {
  return std::find(std::begin(kIdempotent), std::end(kIdempotent), operation) != std::end(kIdempotent);
}

// Three-valued evaluation: an operand without a value makes a comparison undecided rather than
// false, and that passes up through "not", "all" and "any" unless another part settles the result.
// The caller must treat none as its own case.
std::optional<bool> creatorCondition(const Json& condition, const Json& document, const Json& typeInfo,
                                     int depth) {
  if (depth > kCreatorConditionDepth) invalidCondition();
  if (condition.isBool()) return condition.asBool();
  if (!condition.isObject()) invalidCondition();
  // Serves both lists: a part equal to !all settles the result at once, false for "all" and true
  // for "any". An undecided part does not stop the loop, because a later one may still settle it:
  // "all" over none, false is false, while none, true stays none. An empty "all" is true and an
  // empty "any" is false.
  const auto combine = [&](const Json& parts, bool all) -> std::optional<bool> {
    bool undecided = false;
    for (const Json& part : parts.elements()) {
      const std::optional<bool> result = creatorCondition(part, document, typeInfo, depth + 1);
      if (!result) {
        undecided = true;
      } else if (*result != all) {
        return !all;
      }
    }
    if (undecided) return std::nullopt;
    return all;
  };
  if (const Json& all = condition["all"]; all.isArray()) return combine(all, true);
  if (const Json& any = condition["any"]; any.isArray()) return combine(any, false);
  if (condition.contains("not")) {
    const std::optional<bool> inner = creatorCondition(condition["not"], document, typeInfo, depth + 1);
    if (!inner) return std::nullopt;
    return !*inner;
  }
  if (condition.contains("mode")) return document["mode"] == condition["mode"];
  const Operand operand = operandOf(condition, document, typeInfo);
  // Tested before the absent operand is turned into none, because absence is itself an answer
  // here: "isPresent" false on an unanswered field gives true. A value that is not a bool gives
  // false.
  if (condition.contains("isPresent")) {
    const Json& wanted = condition["isPresent"];
    return wanted.isBool() && wanted.asBool() == operand.present;
  }
  // From here on a comparison needs a value. This return also comes before the throw at the end,
  // so a missing operator surfaces here only once the operand has a value; checkCreatorConditions
  // finds it without a document.
  if (!operand.present) return std::nullopt;
  if (condition.contains("equals")) return operand.value == condition["equals"];
  if (const Json& in = condition["in"]; in.isArray()) {
    for (const Json& option : in.elements()) {
      if (option == operand.value) return true;
    }
    return false;
  }
  invalidCondition();
}

void checkCreatorConditions(const Json& schema) {
  for (const Json& section : schema["sections"].elements()) {
    for (const Json& field : section["fields"].elements()) {
      for (const char* key : {"showWhen", "requiredWhen"}) {
        // Both keys are mandatory on each field: leaving one out is rejected like a malformed
        // condition, so a question that is always shown has to say so with a literal true.
        if (!field.isObject() || !field.contains(key)) invalidCondition();
        checkCondition(field[key], 0);
      }
    }
  }
}

// Returns a new document and leaves the given one unchanged.
Json creatorWithField(const Json& document, std::string_view path, const Json& value, const Json& provenance,
                      const Json& unit) {
  kit::JsonObjectBuilder fields(document["fields"].isObject() ? document["fields"] : Json::object());
  if (path == kCreatorNotesPath) {
    // Walks the original document while writing to the builder, so the replacements cannot disturb
    // the iteration. An entry is withdrawn only if its provenance kind is "user_description" and
    // it is not confirmed; confirmed answers and entries from other sources stay.
    for (const kit::JsonMember& member : document["fields"].members()) {
      const Json& entry = member.value;
      if (!entry.isObject() || entry["confirmed"] == Json(true) ||
          (entry["provenance"])["kind"] != Json("user_description")) {
        continue;
      }
      // The null value matters: creatorWithProposals skips fields that hold a value, so without
      // this reset the proposals from the old description would block those from the new one.
      fields.set(member.key, Json{{"state", "unknown"},
                                  {"value", nullptr},
                                  {"confirmed", false},
                                  {"provenance", Json{{"kind", "derived"}}}});
    }
  }
  kit::JsonObjectBuilder entry;
  entry.set("state", value.isNull() ? "unknown" : "provided")
      .set("value", value)
      .set("confirmed", true)
      .set("provenance", provenance.isObject() ? provenance : Json{{"kind", "user_input"}});
  if (!unit.isNull()) entry.set("unit", unit);
  // Written after the withdrawal loop, so the new answer stands even if its own old entry was
  // among those reset.
  fields.set(std::string(path), entry.build());
  return kit::JsonObjectBuilder(document).set("fields", fields.build()).set("lifecycle", "draft").build();
}

Json creatorWithProposals(const Json& document, const Json& proposals) {
  kit::JsonObjectBuilder fields(document["fields"].isObject() ? document["fields"] : Json::object());
  for (const kit::JsonMember& proposal : proposals.members()) {
    const Json& existing = (document["fields"])[proposal.key];
    // Any non-null value blocks the proposal, including an earlier proposal nobody confirmed. An
    // entry whose value is null is replaced whole, along with its state and provenance.
    if (existing.isObject() && !existing["value"].isNull()) continue;
    fields.set(proposal.key, proposal.value);
  }
  return kit::JsonObjectBuilder(document).set("fields", fields.build()).build();
}

Json creatorWithClause(const Json& document, const Json& clause, bool selected) {
  kit::JsonArrayBuilder selections;
  const Json& id = clause["id"];
  // Drops each earlier entry for this id before adding the new one, so one selection per clause
  // remains and creatorClauseSelected, which stops at the first match, reads the latest choice.
  for (const Json& entry : document["clauseSelections"].elements()) {
    if (entry["clauseId"] != id) selections.push(entry);
  }
  selections.push(Json{{"clauseId", id}, {"version", clause["version"]}, {"selected", selected}});
  return kit::JsonObjectBuilder(document).set("clauseSelections", std::move(selections).build()).build();
}

bool creatorClauseSelected(const Json& document, std::string_view clauseId) {
  for (const Json& entry : document["clauseSelections"].elements()) {
    if (entry["clauseId"] == Json(std::string(clauseId))) return entry["selected"] == Json(true);
  }
  return true;
}

Json creatorWithAttachmentRefs(const Json& document, const std::vector<Json>& refs) {
  kit::JsonArrayBuilder list;
  // Any "order" already in an entry is overwritten by its position, so after a reorder or a
  // removal the numbers run from 0 without gaps.
  for (std::size_t i = 0; i < refs.size(); ++i)
    list.push(kit::JsonObjectBuilder(refs[i]).set("order", static_cast<std::int64_t>(i)).build());
  return kit::JsonObjectBuilder(document).set("attachmentRefs", std::move(list).build()).build();
}

Json creatorWithProvisions(const Json& document, const std::vector<Json>& rows) {
  kit::JsonArrayBuilder list;
  for (const Json& row : rows) list.push(row);
  return kit::JsonObjectBuilder(document).set("customProvisions", std::move(list).build()).build();
}

std::vector<Json> creatorEntries(const Json& list) {
  std::vector<Json> out;
  if (list.isArray()) out.assign(list.elements().begin(), list.elements().end());
  return out;
}

// The list is taken by value, so the caller's copy stays intact. The target is the index in the
// finished list: moving 0 to 2 in A, B, C first leaves B, C and then inserts at 2, giving B, C, A.
// A target past the end is clamped to last place, while a bad source index throws
// std::out_of_range.
std::vector<Json> creatorMoved(std::vector<Json> list, std::size_t from, std::size_t to) {
  Json entry = std::move(list.at(from));
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(to, list.size())), std::move(entry));
  return list;
}

Json creatorSavePayload(const Json& document, bool stored) {
  if (stored) return Json{{"document", document}};
  const Json& provisions = document["customProvisions"];
  // Fields are picked by name, so other document keys such as "lifecycle" and "attachmentRefs" are
  // not sent on creation. The provisions become an empty list when the document has none.
  return Json{{"contractTypeId", document["contractTypeId"]},
              {"mode", document["mode"]},
              {"ownerScope", document["ownerScope"]},
              {"fields", document["fields"]},
              {"documentId", document["documentId"]},
              {"clauseSelections", document["clauseSelections"]},
              {"customProvisions", provisions.isArray() ? provisions : Json::array()}};
}

// Two kinds of nothing must be kept apart: a Json null means the answer was cleared and can be
// stored, whereas none means the text could not be read.
std::optional<Json> creatorTypedValue(std::string_view valueType, const std::string& text) {
  if (text.empty()) return Json();
  if (valueType == "integer") {
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 and only the
    // end check rejects it. Leading spaces, a plus sign and numbers beyond 64 bits are reported as
    // errors.
    if (error != std::errc() || at != end) return std::nullopt;
    return Json(number);
  }
  if (valueType == "date") {
    // Stored as typed, but only a day that exists ("2026-02-31" does not).
    try {
      (void)kit::parseIsoDate(text);
    } catch (const kit::Error&) {
      return std::nullopt;
    }
    return Json(text);
  }
  if (valueType == "decimal_string") {
    std::string dotted = text;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    // Kept as a JSON string, so "12,50" becomes "12.50" with its digits intact and no
    // floating-point rounding.
    return Json(dotted);
  }
  return Json(text);
}

bool creatorTermEndsBeforeStart(const Json& document) {
  const Json& fields = document["fields"];
  const Json& start = fields[kCreatorTermStartPath]["value"];
  const Json& end = fields[kCreatorTermEndPath]["value"];
  if (!start.isString() || !end.isString()) return false;
  try {
    // Strictly earlier, so a term that starts and ends on the same day gives false.
    return kit::parseIsoDate(end.asString()) < kit::parseIsoDate(start.asString());
  } catch (const kit::Error&) {
    return false;
  }
}

std::string creatorValueText(const Json& value) {
  if (value.isNull()) return {};
  // Strings are returned bare because their JSON form would put quotes in the box; other kinds use
  // compact JSON, so the number 12 shows as 12.
  if (value.isString()) return std::string(value.asString());
  return kit::json::compact(value);
}

std::string_view creatorAssetText(std::string_view name) {
  if (name == kCreatorRegistryAsset) return kContractRegistryAssetText;
  if (name == kCreatorLabelsAsset) return kContractLabelsAssetText;
  throw kit::FormatError("contract creator: no asset " + std::string(name));
}

// The numbers are positions in the label arrays that creatorLabel reads, so the two must keep the
// same language order.
int creatorLanguageIndex(std::string_view locale) {
  const std::string language = creatorLanguageOf(locale);
  if (language == "pl") return 0;
  if (language == "de") return 2;
  return 1;
}

std::optional<std::string> creatorLabel(const Json& labels, std::string_view group, std::string_view id,
                                        int language) {
  const Json& texts = (labels[group])[id];
  // The negative check has to come before the cast, since a negative int would turn into a huge
  // unsigned index.
  if (!texts.isArray() || language < 0 || static_cast<std::size_t>(language) >= texts.size() ||
      !texts[static_cast<std::size_t>(language)].isString()) {
    return std::nullopt;
  }
  return std::string(texts[static_cast<std::size_t>(language)].asString());
}

CreatorTypeLists creatorTypeLists(const std::vector<Json>& types, std::string_view query,
                                  std::string_view category, std::string_view subcategory,
                                  const std::function<std::string(const Json&)>& typeName,
                                  bool testFixtures) {
  // Folds ASCII letters only. Other bytes pass unchanged, which keeps UTF-8 sequences whole but
  // means accented letters match only in the same case.
  const auto lower = [](std::string text) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
  };
  const std::string wanted = lower(std::string(kit::text::trim(query)));
  CreatorTypeLists lists;
  for (const Json& type : types) {
    if (!category.empty() && type["category"] != Json(std::string(category))) continue;
    if (!subcategory.empty() && type["subcategoryId"] != Json(std::string(subcategory))) continue;
    // An empty or blank query trims to an empty string, which is found at position 0 of any name,
    // so it filters nothing out.
    if (lower(typeName(type)).find(wanted) == std::string::npos) continue;
    const Json& status = type["status"];
    // A type with another status lands in neither list, and so does "test_only" when test fixtures
    // are off.
    if (status == Json("available") || status == Json("draft_available") ||
        (status == Json("test_only") && testFixtures)) {
      lists.matching.push_back(type);
    } else if (status == Json("planned")) {
      lists.planned.push_back(type);
    }
  }
  return lists;
}

std::optional<std::string> creatorGuideUri(std::string_view publicSiteUrl, std::string_view locale) {
  static constexpr ToolGuidePage kGuide[] = {{"contracts_b2b", "/narzedzia/kreator-umow-b2b",
                                              "/en/narzedzia/kreator-umow-b2b",
                                              "/de/narzedzia/kreator-umow-b2b"}};
  std::optional<std::string> address = toolGuideAddress(kGuide, "contracts_b2b", publicSiteUrl, locale);
  // The fragment is added only to an address that was built, so none passes through to the caller.
  if (address) *address += "#poradnik";
  return address;
}

}  // namespace talvaris::contracts_b2b
