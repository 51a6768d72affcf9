// The guided creator's pure steps over its JSON: the engine envelope (creatorRequest), the condition
// language of the template's questions (creatorCondition and the one check of a schema's conditions when it
// is adopted), the writers of one answer, of an interpretation's proposals and of a clause choice, the save
// request, the reading of a typed answer, the template assets and their labels, and the guide's address.
//
//   kit::Json envelope = creatorRequest("contract.document.save", payload, 3);
//   std::optional<bool> shown = creatorCondition(field["showWhen"], document, schema["type"]);   // none:
//   undecided kit::Json next = creatorWithField(document, "/remuneration/amount", "12.5");
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::contracts_b2b {

inline constexpr std::string_view kCreatorInvalidCondition = "contracts.invalid_condition";
inline constexpr std::string_view kCreatorNotesPath = "/document/notes";
inline constexpr std::string_view kCreatorTermStartPath = "/term/start";
inline constexpr std::string_view kCreatorTermEndPath = "/term/end";
inline constexpr std::string_view kCreatorNoType = "pl.custom.agreement";
// The deepest nesting a condition may have (13 levels: depths 0 to 12).
inline constexpr int kCreatorConditionDepth = 12;
inline constexpr std::size_t kCreatorRepeatLimit = 100;
// The most custom provisions a document holds.
inline constexpr std::size_t kCreatorProvisionLimit = 100;

// {"apiVersion": 1, "operation", "requestId" (the given one or a new tool request id), "expectedRevision",
// "payload", "inputHash": toolInputHash of the payload}, in that order.
kit::Json creatorRequest(std::string_view operation, const kit::Json& payload, std::int64_t expectedRevision,
                         std::optional<std::string> requestId = std::nullopt);

// Whether an operation changes stored data, so that a retry of the same input reuses its request id.
bool isIdempotentCreatorOperation(std::string_view operation);

// The condition on the document: true, false or none (undecided). kit::FormatError
// "contracts.invalid_condition" for a condition nested deeper than 12, of another JSON kind, or naming an
// operand without an operator it can decide.
std::optional<bool> creatorCondition(const kit::Json& condition, const kit::Json& document,
                                     const kit::Json& typeInfo, int depth = 0);

// Checks every "showWhen" and "requiredWhen" of the schema's sections once, without a document: a bool or
// an object with one known operator (a field or selection needs "isPresent", "equals" or a list "in"), at
// most 12 levels deep. kit::FormatError "contracts.invalid_condition" otherwise.
void checkCreatorConditions(const kit::Json& schema);

// The document with one answer written: {"state" "provided" ("unknown" for null), "value", "confirmed"
// true, "provenance" (given, else {"kind": "user_input"}), "unit" when given} and "lifecycle" "draft". The
// description ("/document/notes") also withdraws every unconfirmed proposal drawn from it.
kit::Json creatorWithField(const kit::Json& document, std::string_view path, const kit::Json& value,
                           const kit::Json& provenance = kit::Json(), const kit::Json& unit = kit::Json());

// The document with the proposals put in where the document has no value yet (answers always win).
kit::Json creatorWithProposals(const kit::Json& document, const kit::Json& proposals);

// The document with the clause's choice moved to the end of "clauseSelections".
kit::Json creatorWithClause(const kit::Json& document, const kit::Json& clause, bool selected);
// The shown choice of a clause: its first selection's "selected", ticked without one.
bool creatorClauseSelected(const kit::Json& document, std::string_view clauseId);

// The document with its annexes ("attachmentRefs") in the given order, each "order" its index (0 first);
// their other keys pass through.
kit::Json creatorWithAttachmentRefs(const kit::Json& document, const std::vector<kit::Json>& refs);
// The document with its "customProvisions" (each {"id", "text"}).
kit::Json creatorWithProvisions(const kit::Json& document, const std::vector<kit::Json>& rows);
// The entries of a JSON list (none for anything else), to edit and write back.
std::vector<kit::Json> creatorEntries(const kit::Json& list);
// The list with the entry at `from` moved to `to` (both within it).
std::vector<kit::Json> creatorMoved(std::vector<kit::Json> list, std::size_t from, std::size_t to);

// The payload of the save: "contract.document.create" (nothing stored yet) takes the document's type,
// mode, owner, fields, id, clauses and provisions; "contract.document.save" the whole document.
kit::Json creatorSavePayload(const kit::Json& document, bool stored);

// A typed answer read by the question's value type: an empty text is null; "integer" must be a whole
// number (none: unreadable); "date" must be a day that exists, as YYYY-MM-DD (none: unreadable);
// "decimal_string" has every "," made "."; anything else stays as typed.
std::optional<kit::Json> creatorTypedValue(std::string_view valueType, const std::string& text);
// True when the draft's term ends before it starts (both dates set and real days).
bool creatorTermEndsBeforeStart(const kit::Json& document);
// A value as the text of its box (null is empty).
std::string creatorValueText(const kit::Json& value);

// The template registry and its labels as shipped; kit::FormatError for any other name.
std::string_view creatorAssetText(std::string_view name);
inline constexpr std::string_view kCreatorLabelsAsset =
    "packages/talvaris_tool_contracts/templates/v2/ui_labels.json";
inline constexpr std::string_view kCreatorRegistryAsset =
    "packages/talvaris_tool_contracts/templates/v2/registry.json";

// 0 for Polish, 2 for German, 1 for any other language of the locale.
int creatorLanguageIndex(std::string_view locale);
// The label of `id` in `group` in that language; none when a step is missing.
std::optional<std::string> creatorLabel(const kit::Json& labels, std::string_view group, std::string_view id,
                                        int language);

// The type picker's two lists over the registry's types, in registry order: the choosable ones ("available",
// "draft_available", and "test_only" with test fixtures) and the planned ones, both passing the category,
// the subcategory (each only when not empty) and the search (the trimmed query in lower case within the
// lower-cased shown name).
struct CreatorTypeLists {
  std::vector<kit::Json> matching;
  std::vector<kit::Json> planned;
};
CreatorTypeLists creatorTypeLists(const std::vector<kit::Json>& types, std::string_view query,
                                  std::string_view category, std::string_view subcategory,
                                  const std::function<std::string(const kit::Json&)>& typeName,
                                  bool testFixtures);

// The creator's guide on the maker's site: "/narzedzia/kreator-umow-b2b" for Polish, "/en/..." or "/de/..."
// for the others (English for any other language), with the fragment "poradnik"; none without a site host.
std::optional<std::string> creatorGuideUri(std::string_view publicSiteUrl, std::string_view locale);

}  // namespace talvaris::contracts_b2b
