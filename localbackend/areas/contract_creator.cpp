// The stand-in's creator templates and the printed form of a creator document.
#include "localbackend/areas/contract_creator.h"

#include <algorithm>

#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/contract_bundle.h"
#include "localbackend/demo_ids.h"
#include "src/tools/contracts_b2b/contract_model.h"
#include "src/tools/contracts_b2b/creator_model.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
namespace contracts = talvaris::contracts_b2b;

// Parsed on the first call and kept for the life of the program, so the references handed out stay
// valid. The language runs a function-local static's initialiser once, even when several threads
// arrive together. If parsing throws, the static stays uninitialised and the next call tries
// again.
const Json& registry() {
  static const Json value =
      kit::json::parseStrict(contracts::creatorAssetText(contracts::kCreatorRegistryAsset), "registry");
  return value;
}

// Works like registry(): one parse on first use, then the same object for each later call.
const Json& labels() {
  static const Json value =
      kit::json::parseStrict(contracts::creatorAssetText(contracts::kCreatorLabelsAsset), "labels");
  return value;
}

// The Polish label, else the id itself.
std::string polish(std::string_view group, const std::string& id) {
  // The fallback keeps the printed form complete when a label is absent: an unlabelled question
  // "/premises/area" with the value 54 prints as "/premises/area: 54" and does not drop out.
  return contracts::creatorLabel(labels(), group, id, 0).value_or(id);
}

// Builds one question. showWhen and requiredWhen are either plain booleans or condition objects,
// which creatorPreview hands to creatorCondition. The defaults mean "shown, not required".
// "advanced" and "choices" are written just when they are set, and since the question is part of
// the hashed template content, writing them with a default value would give every template a new
// digest.
Json field(const char* path, const char* valueType, Json showWhen = true, Json requiredWhen = false,
           bool advanced = false, Json choices = Json()) {
  kit::JsonObjectBuilder out;
  out.set("path", path)
      .set("valueType", valueType)
      .set("showWhen", std::move(showWhen))
      .set("requiredWhen", std::move(requiredWhen));
  if (advanced) out.set("advanced", true);
  if (!choices.isNull()) out.set("choices", std::move(choices));
  return out.build();
}

// Takes the fields by value so that each one can be moved into the array. The profile id is also
// the key under which creatorPreview looks up the section's printed heading.
Json section(const char* profileId, std::vector<Json> fields) {
  kit::JsonArrayBuilder list;
  for (Json& f : fields) list.push(std::move(f));
  return Json{{"profileId", profileId}, {"fields", std::move(list).build()}};
}

// The condition "the document's mode is finalization", used below as requiredWhen so that blanks
// and drafts may leave these questions open. It is built during static initialisation, so
// sectionsOf must not be called from the static initialiser of another source file, where this
// value may not exist yet.
const Json kFinal = Json{{"mode", "finalization"}};

// The questions of a type: the document, both parties, the subject (or the premises of a lease), the
// remuneration and the term (no end for an open-ended contract).
Json sectionsOf(const std::string& typeId) {
  // Both the order and the content of what follows matter. creatorPreview prints sections in this
  // order, and creatorTemplateRef hashes the whole list, so any edit here changes the template's
  // sha256. Documents that carry the earlier reference then no longer equal the current one and
  // creatorPreview returns null for them.
  const bool lease = typeId == "pl.real_estate.lease";
  kit::JsonArrayBuilder sections;
  sections.push(section(
      "common_document",
      {field("/document/notes", "long_text"), field("/document/title", "text"),
       field("/document/place", "text", true, false, true), field("/document/date", "date", true, kFinal)}));
  sections.push(section("parties", {field("/parties/first/name", "text", true, kFinal),
                                    field("/parties/first/address", "long_text", true, kFinal),
                                    field("/parties/first/identifier", "text", true, false, true),
                                    field("/parties/second/name", "text", true, kFinal),
                                    field("/parties/second/address", "long_text", true, kFinal),
                                    field("/parties/second/identifier", "text", true, false, true)}));
  if (lease) {
    sections.push(section("real_estate_lease", {field("/premises/address", "long_text", true, kFinal),
                                                field("/premises/area", "decimal_string")}));
  } else {
    sections.push(section("work_statement", {field("/subject/description", "long_text", true, kFinal),
                                             field("/subject/items", "repeat_group", true, false, true)}));
  }
  // The percentage is shown when the advance is true and required when the document is also in
  // finalization. The advance condition has to be repeated inside requiredWhen because
  // creatorPreview evaluates the two conditions independently: without it, a final contract with
  // no advance would be reported as missing a percentage.
  const Json advance = Json{{"field", "/remuneration/advance"}, {"equals", true}};
  sections.push(section("remuneration", {field("/remuneration/amount", "decimal_string", true, kFinal),
                                         field("/remuneration/currency", "choice", true, kFinal, false,
                                               Json::array({"PLN", "EUR"})),
                                         field("/remuneration/paymentDays", "integer"),
                                         field("/remuneration/advance", "boolean", true, false, true),
                                         field("/remuneration/advancePercent", "integer", advance,
                                               Json{{"all", Json::array({kFinal, advance})}})}));
  // The end date follows the same pattern with the type's termKind, which typeInfoOf supplies. For
  // the open-ended employment type termKind is "open", so the end date is neither asked for nor
  // demanded.
  sections.push(section(
      "term",
      {field("/term/start", "date", true, kFinal),
       field("/term/end", "date", Json{{"selection", "/termKind"}, {"equals", "fixed"}},
             Json{{"all", Json::array({kFinal, Json{{"selection", "/termKind"}, {"equals", "fixed"}}})}})}));
  return std::move(sections).build();
}

// One fixed provision. A mandatory clause is printed in every preview, the others when the
// document selects them by id. An annex may also name the id as its target.
struct Clause {
  const char* id;
  const char* heading;
  const char* text;
  bool mandatory;
};
// The template's clauses (the engine's content is Polish only).
constexpr Clause kClauses[] = {
    {"confidentiality", "Poufność",
     "Strony zachowają w poufności informacje uzyskane w związku z wykonaniem umowy.", false},
    {"penalties", "Kary umowne",
     "Za zwłokę w wykonaniu umowy należy się kara umowna w wysokości 0,1% dziennie.", false},
    {"disputes", "Rozstrzyganie sporów", "Spory rozstrzyga sąd właściwy dla siedziby pierwszej strony.",
     true},
};

// Lists the clauses for the schema and for the template digest. The body text is not part of this
// list; creatorPreview takes it straight from kClauses.
Json clausesJson() {
  kit::JsonArrayBuilder out;
  for (const Clause& clause : kClauses) {
    out.push(Json{
        {"id", clause.id}, {"version", "1"}, {"heading", clause.heading}, {"mandatory", clause.mandatory}});
  }
  return std::move(out).build();
}

// The template's release status and legal review by the registry's status.
const char* releaseStatusOf(const std::string& status) {
  // Whatever is not listed here counts as released, and creatorSchema then marks the legal review
  // as approved. A "planned" type does not get this far, because creatorTemplateRef has already
  // returned null for it. A new registry status that is not yet released therefore needs its own
  // line here.
  if (status == "draft_available") return "draft_only";
  if (status == "test_only") return "test_only";
  return "released";
}

// The part of the registry entry that conditions can refer to. creatorPreview passes it to
// creatorCondition next to the document, which is how "/termKind" in the term section gets its
// value.
Json typeInfoOf(const Json& type) {
  const std::string id = std::string(type["typeId"].asString());
  const bool openEnded = id == "pl.employment.open_ended";
  return Json{{"typeId", type["typeId"]},
              {"category", type["category"]},
              {"subcategoryId", type["subcategoryId"]},
              {"termKind", openEnded ? "open" : "fixed"}};
}

// Text for printing and for comparing: strings come out unchanged, booleans as the Polish words
// for yes and no, anything else as compact JSON, so the integer 14 becomes "14". Callers also use
// it on request members of unknown type, so that a wrong type gives an unexpected text and not a
// failed asString call.
std::string textOfValue(const Json& value) {
  if (value.isString()) return std::string(value.asString());
  if (value.isBool()) return value.asBool() ? "tak" : "nie";
  return kit::json::compact(value);
}

// The annexes in their order: number, caption (empty when none), where they belong (the whole document or a
// clause's heading) and their presentation as a separate file.
Json annexesOf(const Json& document) {
  // Numbers follow the position in attachmentRefs, starting at 1; the "order" member is not read.
  // A target that equals a clause id is replaced by that clause's heading, and any other target
  // keeps the whole-document wording. In the demo document the second annex targets
  // "confidentiality" and so becomes number 2 with the target "Poufność".
  kit::JsonArrayBuilder out;
  std::int64_t number = 0;
  for (const Json& ref : document["attachmentRefs"].elements()) {
    std::string target = "cały dokument";
    for (const Clause& clause : kClauses) {
      if (ref["target"] == Json(clause.id)) target = clause.heading;
    }
    out.push(Json{{"number", ++number},
                  {"attachmentId", ref["attachmentId"]},
                  {"caption", std::string(kit::text::trim(textOfValue(ref["caption"])))},
                  {"target", target},
                  {"presentation", "separate_file"}});
  }
  return std::move(out).build();
}

}  // namespace

// Returns the registry entry by value, or null for an unknown type. Callers test for null or for
// an object before they trust its members.
Json creatorRegistryType(const std::string& typeId) {
  for (const Json& type : registry()["types"].elements()) {
    if (type["typeId"] == Json(typeId)) return type;
  }
  return Json();
}

// Null means that the type cannot be used for a document, either because it is unknown or because
// it is still "planned". creatorSchema passes that null on, and its callers turn it into a refusal
// or an absent preview. The reference is computed afresh on each call, so it describes the
// questions and clauses as they are now.
Json creatorTemplateRef(const std::string& typeId) {
  const Json type = creatorRegistryType(typeId);
  if (!type.isObject() || type["status"] == Json("planned")) return Json();
  // The template's digest is the SHA-256 of its questions and clauses.
  const std::string content =
      canonicalJsonText(Json{{"sections", sectionsOf(typeId)}, {"clauses", clausesJson()}});
  return Json{
      {"templateId", typeId}, {"version", "2.0.0"}, {"sha256", kit::sha256Hex(std::string_view(content))}};
}

Json creatorSchema(const std::string& typeId) {
  const Json ref = creatorTemplateRef(typeId);
  if (ref.isNull()) return Json();
  const Json type = creatorRegistryType(typeId);
  // The status is a C string, so the comparison further down wraps it in a string_view. Comparing
  // the pointers themselves would test addresses and not text.
  const char* status = releaseStatusOf(std::string(type["status"].asString()));
  // The release starts from the template reference and adds to it, so templateId, version and
  // sha256 appear here with the same values that a document's templateRef must hold.
  return Json{{"type", typeInfoOf(type)},
              {"templateRelease",
               kit::JsonObjectBuilder(ref)
                   .set("status", status)
                   .set("legalReview",
                        Json{{"status", std::string_view(status) == "released" ? "approved" : "pending"}})
                   .set("content", Json{{"clauses", clausesJson()}})
                   .build()},
              {"sections", sectionsOf(typeId)}};
}

// An unknown type counts as not test-only.
bool creatorTemplateIsTestOnly(const Json& templateRef) {
  const Json type = creatorRegistryType(textOfValue(templateRef["templateId"]));
  return type.isObject() && type["status"] == Json("test_only");
}

// Builds the printed form and the list of issues in one pass over the schema. The result is null
// when the type has no schema or the document's templateRef differs from the current one, since
// the questions could then no longer be matched to the answers. Sections, clauses and own
// provisions share one counter.
Json creatorPreview(const Json& document) {
  const std::string typeId = textOfValue(document["contractTypeId"]);
  const Json schema = creatorSchema(typeId);
  if (schema.isNull() || document["templateRef"] != creatorTemplateRef(typeId)) return Json();
  const Json& fields = document["fields"];
  // "fields" is a flat object keyed by the full path, so "/parties/first/name" is a single key and
  // not a walk through nested objects. The explicit return type keeps this a reference into the
  // document; a deduced one would copy the value.
  const auto valueOf = [&](std::string_view path) -> const Json& { return (fields[path])["value"]; };
  kit::JsonArrayBuilder sections;
  kit::JsonArrayBuilder issues;
  int number = 0;
  for (const Json& part : schema["sections"].elements()) {
    kit::JsonArrayBuilder blocks;
    bool any = false;
    for (const Json& question : part["fields"].elements()) {
      const std::string path = std::string(question["path"].asString());
      const Json& entry = fields[path];
      // Both results have three states: true, false, or empty when the condition cannot be
      // decided. An undecided requirement counts as not required, while an undecided visibility is
      // reported below if the question has an answer.
      const std::optional<bool> shown =
          contracts::creatorCondition(question["showWhen"], document, schema["type"]);
      const std::optional<bool> required =
          contracts::creatorCondition(question["requiredWhen"], document, schema["type"]);
      const Json& value = valueOf(path);
      // Answers that interpret() proposed carry "confirmed": false and are reported until the
      // person accepts them. An entry without a "confirmed" member is not reported.
      if (entry.isObject() && !value.isNull() && entry["confirmed"] == Json(false))
        issues.push(Json{{"code", "contracts.confirm_proposal"}, {"fieldPaths", Json::array({path})}});
      if (required.value_or(false) && value.isNull())
        issues.push(Json{{"code", "contracts.field_required"}, {"fieldPaths", Json::array({path})}});
      if (!shown.has_value() && !value.isNull())
        issues.push(Json{{"code", "contracts.dependency_unknown"}, {"fieldPaths", Json::array({path})}});
      // A date fails either because it is not a string or because creatorTypedValue rejects its
      // text. An empty date is left alone here; if it is needed, the required check has already
      // reported it.
      if (question["valueType"] == Json("date") && !value.isNull() &&
          (!value.isString() || !contracts::creatorTypedValue("date", std::string(value.asString()))))
        issues.push(Json{{"code", "contracts.invalid_date"}, {"fieldPaths", Json::array({path})}});
      // This skip has to stay below the checks, because a required question without an answer has
      // a null value and would otherwise be passed over unreported. Comparing the optional with
      // false is true for a definite "hidden" alone, so an answer whose visibility is undecided is
      // still printed, together with its dependency_unknown issue.
      if (value.isNull() || shown == false || path == contracts::kCreatorNotesPath) continue;
      any = true;
      // Answers made of several rows print as a label line followed by the "text" of each row; all
      // other answers go on one line after the label.
      if (value.isArray()) {
        kit::JsonArrayBuilder items;
        for (const Json& item : value.elements()) items.push(Json{{"text", item["text"]}});
        blocks.push(Json{{"text", polish("fields", path) + ":"}, {"items", std::move(items).build()}});
      } else {
        blocks.push(Json{{"text", polish("fields", path) + ": " + textOfValue(value)}});
      }
    }
    // A section without printed answers is dropped before the counter moves, so the numbering has
    // no gaps. With a title and a subject description filled in and nothing else, common_document
    // is number 1, work_statement number 2, and the clauses go on from 3.
    if (!any) continue;
    sections.push(Json{{"number", std::to_string(++number)},
                       {"heading", polish("sections", std::string(part["profileId"].asString()))},
                       {"blocks", std::move(blocks).build()}});
  }
  // This check compares two answers, so it cannot be made while looking at a single question. It
  // is reported on the end date's path.
  if (contracts::creatorTermEndsBeforeStart(document))
    issues.push(Json{{"code", "contracts.term_order"},
                     {"fieldPaths", Json::array({std::string(contracts::kCreatorTermEndPath)})}});
  for (const Clause& clause : kClauses) {
    if (!clause.mandatory && !contracts::creatorClauseSelected(document, clause.id)) continue;
    sections.push(Json{{"number", std::to_string(++number)},
                       {"heading", clause.heading},
                       {"blocks", Json::array({Json{{"text", clause.text}}})}});
  }
  // The person's own provisions, printed after the template's clauses; blank rows print nothing.
  kit::JsonArrayBuilder provisions;
  bool anyProvision = false;
  for (const Json& row : document["customProvisions"].elements()) {
    const std::string text(kit::text::trim(textOfValue(row["text"])));
    if (text.empty()) continue;
    anyProvision = true;
    provisions.push(Json{{"text", text}});
  }
  if (anyProvision) {
    sections.push(Json{{"number", std::to_string(++number)},
                       {"heading", "Postanowienia własne"},
                       {"blocks", std::move(provisions).build()}});
  }
  // A mode other than "blank" or "finalization" is labelled as a draft.
  const std::string mode = textOfValue(document["mode"]);
  const char* modeLabel = mode == "blank" ? "Pusty wzór" : mode == "finalization" ? "Do podpisu" : "Szkic";
  const bool testOnly = creatorTemplateIsTestOnly(document["templateRef"]);
  // The signature line uses the party's name, or dots to be filled in by hand when the name is not
  // a string.
  const auto party = [&](const char* role, const char* caption) {
    const Json& name = valueOf(std::string("/parties/") + role + "/name");
    return Json{
        {"text", std::string(caption) + ": " + (name.isString() ? std::string(name.asString()) : "……")}};
  };
  // inputHash covers the whole document, including parts that are not printed such as its
  // revision, so two previews with the same hash come from the same document content.
  return Json{
      {"inputHash", kit::sha256Hex(std::string_view(canonicalJsonText(document)))},
      {"title", polish("types", typeId)},
      {"modeLabel", modeLabel},
      {"notice", testOnly ? "SZABLON TESTOWY — dokument nie służy do podpisu."
                          : "Przygotowanie pliku nie oznacza podpisania ani zawarcia umowy."},
      {"sections", std::move(sections).build()},
      {"signatures", Json::array({party("first", "Pierwsza strona"), party("second", "Druga strona")})},
      {"annexes", annexesOf(document)},
      {"validation", Json{{"issues", std::move(issues).build()}}}};
}

// Flattens a preview into plain lines in reading order: title, mode, notice, numbered sections,
// signatures, annexes. It reads the preview alone, so numbers and labels match those that
// creatorPreview assigned. The demo's second annex becomes "Załącznik 2 — Zdjęcie tabliczki
// znamionowej (Poufność)"; without a caption the dash is left out as well.
std::vector<std::string> creatorPreviewLines(const Json& preview) {
  std::vector<std::string> lines = {textOfValue(preview["title"]), textOfValue(preview["modeLabel"]),
                                    textOfValue(preview["notice"])};
  for (const Json& part : preview["sections"].elements()) {
    lines.push_back("§ " + textOfValue(part["number"]) + " " + textOfValue(part["heading"]));
    for (const Json& block : part["blocks"].elements()) {
      lines.push_back(textOfValue(block["text"]));
      for (const Json& item : block["items"].elements()) lines.push_back("• " + textOfValue(item["text"]));
    }
  }
  for (const Json& signature : preview["signatures"].elements())
    lines.push_back(textOfValue(signature["text"]));
  for (const Json& annex : preview["annexes"].elements()) {
    const std::string caption = textOfValue(annex["caption"]);
    lines.push_back("Załącznik " + textOfValue(annex["number"]) + (caption.empty() ? "" : " — " + caption) +
                    " (" + textOfValue(annex["target"]) + ")");
  }
  return lines;
}

namespace {

using kit::backend::testing::FakeBackend;

// The most revisions one document keeps; a save beyond it is not stored ("history.saved" false).
constexpr std::size_t kCreatorRevisionLimit = 50;

// The exception behind every refusal. It does not derive from std::exception, so the handlers
// around CreatorDocument::parse do not catch it; creatorEngineReply catches it and puts the code
// into the reply. The code must point to text that outlives the throw, which string literals do.
struct CreatorRefusal {
  const char* code;
};

// Because this does not return, revisionOf and dispatch can end with a call to it and need no
// return value after it.
[[noreturn]] void refuseWith(const char* code) {
  throw CreatorRefusal{code};
}

// The text kept in a row's "scope" column, such as "organization:" followed by the id. The kind in
// front keeps a person and an organization apart even if their ids were equal. createDocument,
// seedCreatorDemo and listDocuments must all build it here, or the list would miss rows.
std::string scopeText(const Json& scope) {
  return textOfValue(scope["kind"]) + ":" + textOfValue(scope["id"]);
}

// Used wherever two JSON values must be equal as a whole: the sent and the stored document in
// linkedRow and creatorStoredExport, and the payload and the repeated request in
// creatorEngineReply.
std::string hashOf(const Json& value) {
  return kit::sha256Hex(std::string_view(canonicalJsonText(value)));
}

// Looks a document up by id without asking who is calling. Operations that hand out or change the
// row go through usableRow. A non-string id, an absent table and an unknown id all give the same
// empty result.
std::optional<Json> storedRow(const FakeBackend& backend, const Json& documentId) {
  if (!documentId.isString() || !backend.hasTable(kCreatorDocumentsTable)) return std::nullopt;
  const auto rows =
      selectRows(backend, kCreatorDocumentsTable, [&](const Json& r) { return r["id"] == documentId; });
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

// The stored row of a document the caller may use; another scope's answers as one that does not exist.
Json usableRow(const FakeBackend& backend, const Json& documentId, const std::string& caller, bool manage) {
  // The owner scope is read from the stored document and not from the request, so the caller
  // cannot choose which scope is checked. Pass manage as true for operations that change or export
  // the document and false for plain reads.
  const std::optional<Json> row = storedRow(backend, documentId);
  if (!row || !mayUseCreatorScope(backend, (*row)["document"]["ownerScope"], caller, manage))
    refuseWith("contracts.access_denied");
  return *row;
}

// A document for which creatorPreview gives null gets an empty issue list, so callers can read
// "issues" without a null check.
Json validationOf(const Json& document) {
  const Json preview = creatorPreview(document);
  return preview.isNull() ? Json{{"issues", Json::array()}} : preview["validation"];
}

// The revision is kept both in the row and inside the document. Writing it here overrides whatever
// number the incoming document had, which keeps the two equal.
Json storedDocument(const Json& document, std::int64_t revision) {
  return kit::JsonObjectBuilder(document).set("revision", revision).build();
}

// Stores a new document of `caller`; {"document", "history": {"saved"}, "validation"}.
Json createDocument(FakeBackend& backend, const Json& payload, const std::string& caller) {
  const std::string typeId = textOfValue(payload["contractTypeId"]);
  const Json scope = payload["ownerScope"];
  // Creating a document needs the right to manage the scope, not just to read it.
  if (!mayUseCreatorScope(backend, scope, caller, true)) refuseWith("contracts.access_denied");
  const Json type = creatorRegistryType(typeId);
  const Json schema = creatorSchema(typeId);
  // Covers unknown and planned types. Test-only templates get the same code just below for anyone
  // but the platform owner, so both look equally unavailable.
  if (schema.isNull()) refuseWith("contracts.template_unavailable");
  if (type["status"] == Json("test_only") && !isPlatformOwner(backend, caller))
    refuseWith("contracts.template_unavailable");
  std::string mode = textOfValue(payload["mode"]);
  if (mode != "blank" && mode != "draft" && mode != "finalization") refuseWith("contracts.invalid_change");
  // A type with a draft-only template stores "draft" whatever valid mode was requested; asking for
  // "finalization" there is not an error. The check on the requested mode comes first, so an
  // unknown mode is refused for these types too.
  if (schema["templateRelease"]["status"] == Json("draft_only")) mode = "draft";
  const Json& givenId = payload["documentId"];
  // The id is looked up across all scopes, because ids are the key of the whole table. A second
  // create with an id already in use is refused and does not overwrite the row.
  if (givenId.isString() && storedRow(backend, givenId)) refuseWith("contracts.idempotency_conflict");
  const Json& fields = payload["fields"];
  const Json& clauses = payload["clauseSelections"];
  const Json& provisions = payload["customProvisions"];
  // The document is assembled member by member, so extra members in the payload are not stored.
  // Annexes and entity links start out empty: annexes are added by saving and links by linkEntity.
  // A given id is kept when it is a UUID, otherwise a new one is made, and fields or lists of the
  // wrong type become empty ones.
  const Json document{
      {"schemaVersion", 2},
      {"documentId",
       givenId.isString() && kit::isUuid(std::string(givenId.asString())) ? givenId : Json(kit::uuidV4())},
      {"revision", 1},
      {"contractTypeId", typeId},
      {"mode", mode},
      {"lifecycle", "draft"},
      {"ownerScope", Json{{"kind", scope["kind"]}, {"id", scope["id"]}}},
      {"documentLanguage", "pl"},
      {"jurisdiction", "PL"},
      {"templateRef", creatorTemplateRef(typeId)},
      {"fields", fields.isObject() ? fields : Json::object()},
      {"clauseSelections", clauses.isArray() ? clauses : Json::array()},
      {"attachmentRefs", Json::array()},
      {"entityLinks", Json::array()},
      {"customProvisions", provisions.isArray() ? provisions : Json::array()}};
  // The parsed result is thrown away; parse is called because it throws on a document that breaks
  // the model. It runs before appendRow, so a rejected document leaves no row behind.
  try {
    (void)contracts_b2b::CreatorDocument::parse(document);
  } catch (const std::exception&) {
    refuseWith("contracts.invalid_field");
  }
  // The history starts with revision 1 itself, so the current document is also the last history
  // entry. storeRevision keeps that up, and it lets copy and restore find any stored revision, the
  // current one included, in one place.
  appendRow(
      backend, kCreatorDocumentsTable,
      Json{{"id", document["documentId"]},
           {"scope", scopeText(scope)},
           {"created_by", caller},
           {"revision", 1},
           {"document", document},
           {"history", Json::array({Json{{"revision", 1}, {"createdAt", nowIso()}, {"document", document}}})},
           {"updated_at", nowIso()}});
  return Json{
      {"document", document}, {"history", Json{{"saved", true}}}, {"validation", validationOf(document)}};
}

// Stores `document` as the next revision of its row; not stored at the revision limit.
Json storeRevision(FakeBackend& backend, const Json& row, const Json& document) {
  // Performs no checks of its own beyond the limit: callers must already have established access
  // and the expected revision. The new number follows the row's revision, not the one in the sent
  // document.
  const std::int64_t next = row["revision"].asInt() + 1;
  const Json stored = storedDocument(document, next);
  // The history has one entry per revision. With 49 entries revision 50 is still stored; with 50
  // nothing is written, and the reply returns the sent document under the row's unchanged revision
  // number with "saved" false. The row is left as it was.
  if (row["history"].size() >= kCreatorRevisionLimit)
    return Json{{"document", storedDocument(document, row["revision"].asInt())},
                {"history", Json{{"saved", false}}},
                {"validation", validationOf(document)}};
  kit::JsonArrayBuilder history(row["history"]);
  history.push(Json{{"revision", next}, {"createdAt", nowIso()}, {"document", stored}});
  const Json kept = std::move(history).build();
  // Revision, document and history are replaced in the same update, so a reader does not find a
  // new document next to an old history.
  updateRows(
      backend, kCreatorDocumentsTable, [&](const Json& r) { return r["id"] == row["id"]; },
      [&](Json r) {
        r = withColumn(std::move(r), "revision", next);
        r = withColumn(std::move(r), "document", stored);
        r = withColumn(std::move(r), "history", kept);
        return withColumn(std::move(r), "updated_at", nowIso());
      });
  return Json{{"document", stored}, {"history", Json{{"saved", true}}}, {"validation", validationOf(stored)}};
}

Json saveDocument(FakeBackend& backend, const Json& request, const std::string& caller) {
  const Json& document = (request["payload"])["document"];
  const Json row = usableRow(backend, document["documentId"], caller, true);
  // Guards against lost updates. If two editors both start from revision 3, the first save makes
  // it 4 and the second, still expecting 3, is refused and does not overwrite the first.
  if (request["expectedRevision"] != row["revision"]) refuseWith("contracts.revision_conflict");
  // Parsing comes before the loops below, which read attachmentRefs from the sent document.
  try {
    (void)contracts_b2b::CreatorDocument::parse(document);
  } catch (const std::exception&) {
    refuseWith("contracts.invalid_document");
  }
  const Json& stored = row["document"];
  // An annex names a clean upload of this document, or one the stored revision already holds.
  for (const Json& ref : document["attachmentRefs"].elements()) {
    // The stored revision is asked first, so an annex already in the document stays acceptable
    // even when its row has gone from the uploads table. Just a newly added annex needs an upload
    // that belongs to this document and has the state "clean".
    bool known = false;
    for (const Json& held : stored["attachmentRefs"].elements())
      known = known || held["attachmentId"] == ref["attachmentId"];
    if (!known && backend.hasTable(kCreatorUploadsTable)) {
      known = !selectRows(backend, kCreatorUploadsTable, [&](const Json& r) {
                 return r["id"] == ref["attachmentId"] && r["document_id"] == row["id"] &&
                        r["state"] == Json("clean");
               }).empty();
    }
    if (!known) refuseWith("contracts.attachment_not_clean");
  }
  // These members are fixed once the document exists and must be sent back unchanged. entityLinks
  // is among them because links change through linkEntity and unlinkEntity, which check the record
  // behind them. The mode is not in the list, so a save can move a draft to finalization.
  for (const char* kept :
       {"contractTypeId", "ownerScope", "templateRef", "documentLanguage", "jurisdiction", "entityLinks"}) {
    if (document[kept] != stored[kept]) refuseWith("contracts.invalid_change");
  }
  return storeRevision(backend, row, document);
}

// Returns the document as it was at that revision. A number the history does not hold is answered
// as a conflict, not as null, so callers can use the result directly.
Json revisionOf(const Json& row, const Json& revision) {
  for (const Json& entry : row["history"].elements()) {
    if (entry["revision"] == revision) return entry["document"];
  }
  refuseWith("contracts.revision_conflict");
}

// The copy goes through createDocument and is subject to the same checks as a new document. No
// documentId is passed, so it gets a fresh id and revision 1. It takes the current template
// reference and starts without annexes or links, while the answers, clause choices and own
// provisions come from the chosen revision.
Json copyDocument(FakeBackend& backend, const Json& payload, const std::string& caller) {
  const Json row = usableRow(backend, payload["documentId"], caller, true);
  const Json source = revisionOf(row, payload["sourceRevision"]);
  const Json created = createDocument(backend,
                                      Json{{"contractTypeId", source["contractTypeId"]},
                                           {"mode", source["mode"]},
                                           {"ownerScope", source["ownerScope"]},
                                           {"fields", source["fields"]},
                                           {"clauseSelections", source["clauseSelections"]},
                                           {"customProvisions", source["customProvisions"]}},
                                      caller);
  return Json{{"document", created["document"]}, {"history", created["history"]}};
}

Json listDocuments(const FakeBackend& backend, const Json& payload, const std::string& caller) {
  const Json& scope = payload["ownerScope"];
  // Reading rights are enough to list a scope.
  if (!mayUseCreatorScope(backend, scope, caller, false)) refuseWith("contracts.access_denied");
  kit::JsonArrayBuilder documents;
  if (backend.hasTable(kCreatorDocumentsTable)) {
    for (const Json& row : selectRows(backend, kCreatorDocumentsTable, [&](const Json& r) {
           return textOf(r, "scope") == scopeText(scope);
         })) {
      const Json& document = row["document"];
      // A document whose title was not answered as a string is listed under the Polish name of its
      // contract type.
      const Json& title = ((document["fields"])["/document/title"])["value"];
      documents.push(
          Json{{"documentId", row["id"]},
               {"title",
                title.isString() ? title : Json(polish("types", textOfValue(document["contractTypeId"])))},
               {"revision", row["revision"]},
               {"updatedAt", row["updated_at"]}});
    }
  }
  return Json{{"documents", std::move(documents).build()}};
}

// Lower-case ASCII letters; other bytes (the Polish letters' UTF-8) stay.
std::string lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The number (digits with "," or ".") right before `at` or after it, with the words around it.
struct Found {
  std::string number;
  std::string evidence;
};

// Finds each occurrence of each unit and walks backwards over digits, separators and spaces. For
// "cena 1 200,50 zł" the number is "1200.50" and the evidence "1 200,50 zł". Results are ordered
// by unit first and by position second, so the front element belongs to the first listed unit that
// has a number, not necessarily to the earliest number in the text.
std::vector<Found> numbersBefore(const std::string& text, const std::vector<std::string>& units) {
  std::vector<Found> found;
  for (const std::string& unit : units) {
    for (std::size_t at = text.find(unit); at != std::string::npos; at = text.find(unit, at + 1)) {
      std::size_t end = at;
      while (end > 0 && text[end - 1] == ' ') --end;
      std::size_t start = end;
      while (start > 0 && ((text[start - 1] >= '0' && text[start - 1] <= '9') || text[start - 1] == ',' ||
                           text[start - 1] == '.' || text[start - 1] == ' ')) {
        --start;
      }
      while (start < end && text[start] == ' ') ++start;
      std::string number;
      for (std::size_t i = start; i < end; ++i) {
        if (text[i] == ',') {
          number += '.';
        } else if (text[i] != ' ') {
          number += text[i];
        }
      }
      // A separator left at the end is cut off, so "100. zł" gives "100". A run with no digits,
      // such as a bare space before the unit, yields nothing and is skipped.
      if (!number.empty() && number.back() == '.') number.pop_back();
      if (number.empty() || number.front() == '.') continue;
      found.push_back({number, text.substr(start, at + unit.size() - start)});
    }
  }
  return found;
}

// The entry has the shape of a document field, so an accepted proposal can be put into "fields"
// under its path. While "confirmed" is false, creatorPreview reports it.
Json proposal(Json value, const std::string& evidence) {
  return Json{{"state", "provided"},
              {"value", std::move(value)},
              {"confirmed", false},
              {"provenance", Json{{"kind", "user_description"}, {"evidenceText", evidence}}}};
}

// The keyword interpretation: field proposals for a type, else type proposals.
Json interpret(const Json& payload) {
  const std::string description = textOfValue(payload["description"]);
  // lowered() replaces bytes one for one, so positions found in the lower-case text are also valid
  // in the original description. The type proposals below rely on this to quote the person's own
  // spelling.
  const std::string text = lowered(description);
  const Json& typeId = payload["contractTypeId"];
  if (!typeId.isString()) {
    struct Keyword {
      const char* word;
      const char* typeId;
    };
    // The words are stems, so that inflected forms match: "zlece" is found in both "zlecenie" and
    // "zlecenia". Polish letters must be written in lower case here, because lowered() changes
    // ASCII letters alone. Proposals come out in the order of this table, not in the order of the
    // text.
    constexpr Keyword kKeywords[] = {
        {"najem", "pl.real_estate.lease"},      {"najm", "pl.real_estate.lease"},
        {"wynaj", "pl.real_estate.lease"},      {"lease", "pl.real_estate.lease"},
        {"dzieł", "pl.civil.specific_work"},    {"dzielo", "pl.civil.specific_work"},
        {"zlece", "pl.civil.mandate"},          {"sprzeda", "pl.business.sale"},
        {"sale", "pl.business.sale"},           {"usług", "pl.business.b2b_services"},
        {"serwis", "pl.business.b2b_services"}, {"service", "pl.business.b2b_services"},
        {"ogrodzen", "pl.civil.specific_work"}, {"fence", "pl.civil.specific_work"},
        {"prac", "pl.employment.open_ended"}};
    kit::JsonArrayBuilder proposals;
    std::vector<std::string> seen;
    for (const Keyword& keyword : kKeywords) {
      const std::size_t at = text.find(keyword.word);
      // Several keywords lead to the same type, and each type is proposed once, with the first
      // matching keyword as its evidence.
      if (at == std::string::npos || std::find(seen.begin(), seen.end(), keyword.typeId) != seen.end())
        continue;
      seen.emplace_back(keyword.typeId);
      // The evidence runs from the match to the next space or to the end of the text. For "Najem
      // lokalu" the match is at 0 and the space at 5, so the quoted word is "Najem".
      std::size_t end = text.find(' ', at);
      proposals.push(Json{{"contractTypeId", keyword.typeId},
                          {"provenance", Json{{"kind", "user_description"},
                                              {"evidenceText", description.substr(at, end == std::string::npos
                                                                                          ? std::string::npos
                                                                                          : end - at)}}}});
    }
    return Json{{"typeProposals", std::move(proposals).build()}};
  }
  kit::JsonObjectBuilder proposals;
  kit::JsonArrayBuilder conflicts;
  kit::JsonArrayBuilder unresolved;
  const std::vector<Found> amounts = numbersBefore(text, {"zł", "pln", "eur", "€"});
  if (!amounts.empty()) {
    bool differ = false;
    // Numbers are compared as text after separators were normalised. "1500 zł" and "1500 pln"
    // agree, while "1500" and "1500.00" count as different values.
    for (const Found& found : amounts) differ = differ || found.number != amounts.front().number;
    // When the amounts differ, none is chosen: the conflict is reported and neither amount nor
    // currency is proposed.
    if (differ) {
      conflicts.push(Json{{"code", "contracts.intent_conflicting_values"},
                          {"fieldPaths", Json::array({"/remuneration/amount"})}});
    } else {
      proposals.set("/remuneration/amount", proposal(amounts.front().number, amounts.front().evidence));
      const bool euro = text.find("eur") != std::string::npos || text.find("€") != std::string::npos;
      proposals.set("/remuneration/currency", proposal(euro ? "EUR" : "PLN", amounts.front().evidence));
    }
  }
  // A percentage is taken as an advance when the description also mentions one anywhere. "Zaliczka
  // 30%" proposes both the advance as true and the percentage 30, each with the evidence "30%".
  const std::vector<Found> percents = numbersBefore(text, {"%"});
  if (!percents.empty() &&
      (text.find("zaliczk") != std::string::npos || text.find("advance") != std::string::npos)) {
    proposals.set("/remuneration/advance", proposal(true, percents.front().evidence));
    proposals.set(
        "/remuneration/advancePercent",
        proposal(static_cast<std::int64_t>(std::stoll(percents.front().number)), percents.front().evidence));
  }
  const std::vector<Found> days = numbersBefore(text, {"dni", "days", "tage"});
  // Payment days are an integer question, so a number with a fraction is passed over. "14 dni"
  // gives 14. The check looks at the first hit alone.
  if (!days.empty() && days.front().number.find('.') == std::string::npos) {
    proposals.set(
        "/remuneration/paymentDays",
        proposal(static_cast<std::int64_t>(std::stoll(days.front().number)), days.front().evidence));
  }
  // Conflicts do not count as proposals. If the amounts disagree and nothing else was recognised,
  // the reply holds both the conflict and the unresolved entry.
  Json built = proposals.build();
  if (built.empty())
    unresolved.push(Json{{"code", "contracts.intent_no_fields"}, {"fieldPaths", Json::array()}});
  return Json{{"proposals", std::move(built)},
              {"conflicts", std::move(conflicts).build()},
              {"unresolved", std::move(unresolved).build()}};
}

// Lists the scopes the caller can pick as an owner. The caller's own person scope comes first and
// needs no table; organizations follow where the caller is staff. canManage is answered by
// mayUseCreatorScope, the same rule that createDocument applies, so the list and the later check
// agree.
Json scopes(const FakeBackend& backend, const std::string& caller) {
  kit::JsonArrayBuilder list;
  list.push(Json{{"kind", "person"}, {"id", caller}, {"name", ""}, {"enabled", true}, {"canManage", true}});
  if (backend.hasTable("service_companies")) {
    for (const Json& company : backend.rows("service_companies").elements()) {
      const std::string id = textOf(company, "id");
      if (!membershipOf(backend, caller, id).staff()) continue;
      const Json scope{{"kind", "organization"}, {"id", id}};
      list.push(Json{{"kind", "organization"},
                     {"id", id},
                     {"name", company["name"]},
                     {"enabled", true},
                     {"canManage", mayUseCreatorScope(backend, scope, caller, true)}});
    }
  }
  return Json{{"testFixturesEnabled", isPlatformOwner(backend, caller)}, {"scopes", std::move(list).build()}};
}

// What a link or an upload may reach: the records of the document's owner scope (an organization's parties
// and devices, a person's own account party), never another tenant's.
std::vector<Json> scopeParties(const FakeBackend& backend, const Json& scope) {
  // A person's scope requires an empty organization_id as well as the matching profile. Otherwise
  // a party record that an organization keeps about that person would show up in the person's own
  // scope.
  std::vector<Json> out;
  if (!backend.hasTable("party_projections")) return out;
  const std::string id = textOfValue(scope["id"]);
  const bool organization = scope["kind"] == Json("organization");
  for (const Json& row : backend.rows("party_projections").elements()) {
    if (organization ? textOf(row, "organization_id") == id
                     : row["organization_id"].isNull() && textOf(row, "profile_id") == id)
      out.push_back(row["projection"]);
  }
  return out;
}

// The revision falls back to 1 when the row has no integer there. linkEntity compares this same
// value with the sourceRevision of the request, so search and link must both go through this
// function to agree on it.
Json deviceHit(const Json& row) {
  const std::string name = textOfValue(row["manufacturer"]) + " " + textOfValue(row["model"]);
  return Json{{"id", row["id"]},
              {"revision", row["revision"].isInteger() ? row["revision"] : Json(1)},
              {"name", name + " · " + textOfValue(row["serial_number"])},
              {"serialNumber", row["serial_number"]},
              {"inventoryNumber", row["inventory_number"]}};
}

// Devices belong to organizations, so a person's scope has none. Archived devices are left out,
// which keeps them from being found and from being newly linked.
std::vector<Json> scopeDevices(const FakeBackend& backend, const Json& scope) {
  std::vector<Json> out;
  if (scope["kind"] != Json("organization") || !backend.hasTable("devices")) return out;
  for (const Json& row : backend.rows("devices").elements()) {
    if (textOf(row, "service_company_id") == textOfValue(scope["id"]) && row["archived_at"].isNull())
      out.push_back(deviceHit(row));
  }
  return out;
}

// The most hits a single search returns, for parties as well as for devices.
constexpr std::size_t kFindLimit = 20;

// The stored row a link change applies to: changed by the caller, at the expected revision, and the sent
// document exactly the stored one.
Json linkedRow(const FakeBackend& backend, const Json& request, const std::string& caller) {
  const Json& document = request["payload"]["document"];
  const Json row = usableRow(backend, document["documentId"], caller, true);
  // The link operations build the next revision from the stored document, so edits that were sent
  // but not yet saved would be lost silently. Comparing the hashes refuses that case, and the
  // changes have to be saved first.
  if (request["expectedRevision"] != row["revision"] || hashOf(document) != hashOf(row["document"]))
    refuseWith("contracts.revision_conflict");
  return row;
}

// The entry of a field filled from a record. It is marked as confirmed, so the preview does not
// ask for confirmation, and its captureBasis is the same id as in the link, which shows where the
// value came from.
Json linkFieldEntry(const Json& value, const std::string& basis) {
  return Json{{"state", "provided"},
              {"value", value},
              {"confirmed", true},
              {"provenance", Json{{"kind", "entity_link"}, {"captureBasis", basis}}}};
}

// Links a party (filling the chosen contract party's name, address and tax number) or a device.
Json linkEntity(FakeBackend& backend, const Json& request, const std::string& caller) {
  const Json row = linkedRow(backend, request, caller);
  const Json& payload = request["payload"];
  const Json& document = row["document"];
  const Json& scope = document["ownerScope"];
  const std::string kind = textOfValue(payload["sourceKind"]);
  const std::string prefix = textOfValue(payload["fieldPrefix"]);
  Json found;
  if (kind == "party") {
    // The prefix becomes part of the field keys written below, so just the two contract parties
    // are accepted.
    if (prefix != "/parties/first" && prefix != "/parties/second") refuseWith("contracts.invalid_change");
    // The record is searched among those of the document's own scope. One that belongs to another
    // scope is not found and is refused like an unknown id.
    for (const Json& party : scopeParties(backend, scope)) {
      if (party["partyId"] == payload["entityId"]) found = party;
    }
  } else if (kind == "device") {
    for (const Json& device : scopeDevices(backend, scope)) {
      if (device["id"] == payload["entityId"]) found = device;
    }
  } else {
    refuseWith("contracts.invalid_change");
  }
  if (found.isNull()) refuseWith("contracts.invalid_change");
  // The record must still have the revision the caller saw in the search. If it has changed since,
  // the caller would otherwise link values that differ from those on the screen.
  if (found["revision"] != payload["sourceRevision"]) refuseWith("contracts.revision_conflict");
  const std::string basis = kit::uuidV4();
  kit::JsonArrayBuilder links;
  // Linking another record to the same contract party replaces the earlier link, while linking a
  // device a second time is refused. All remaining links are carried over in their order.
  for (const Json& link : document["entityLinks"].elements()) {
    // One record fills a contract party; a device is linked once.
    if (kind == "party" && link["sourceKind"] == Json("party") && link["fieldPrefix"] == Json(prefix))
      continue;
    if (kind == "device" && link["sourceKind"] == Json("device") && link["entityId"] == payload["entityId"])
      refuseWith("contracts.invalid_change");
    links.push(link);
  }
  kit::JsonObjectBuilder link;
  link.set("sourceKind", kind)
      .set("entityId", payload["entityId"])
      .set("sourceRevision", payload["sourceRevision"])
      .set("captureBasis", basis)
      .set("capturedAt", nowIso());
  if (kind == "party") link.set("fieldPrefix", prefix);
  links.push(link.build());
  Json next = kit::JsonObjectBuilder(document).set("entityLinks", std::move(links).build()).build();
  // A device link adds the link entry alone. A party link also overwrites the name, and the
  // address and tax number when the record has them; if it has no address object, the document's
  // earlier address stays.
  if (kind == "party") {
    const Json& fields = found["fields"];
    kit::JsonObjectBuilder filled(next["fields"]);
    filled.set(prefix + "/name", linkFieldEntry(fields["displayName"], basis));
    const Json& address = fields["registeredAddress"];
    if (address.isObject()) {
      std::string line = textOfValue(address["line1"]);
      const std::string city(
          kit::text::trim(textOfValue(address["postalCode"]) + " " + textOfValue(address["city"])));
      // Street and city go on separate lines. "Polna 1", "00-001" and "Warszawa" give "Polna 1", a
      // line break, then "00-001 Warszawa"; with an empty street no line break is put in front.
      if (!city.empty()) line += (line.empty() ? "" : "\n") + city;
      filled.set(prefix + "/address", linkFieldEntry(line, basis));
    }
    for (const Json& identifier : fields["identifiers"].elements()) {
      if (identifier["role"] == Json("declared_tax_identifier"))
        filled.set(prefix + "/identifier", linkFieldEntry(identifier["value"], basis));
    }
    next = kit::JsonObjectBuilder(next).set("fields", filled.build()).build();
  }
  const Json stored = storeRevision(backend, row, next);
  // At the revision limit storeRevision writes nothing and reports "saved" as false. A link that
  // was not kept is answered as a refusal, whereas a plain save passes the flag on to the caller.
  if (stored["history"]["saved"] != Json(true)) refuseWith("contracts.quota_exceeded");
  return Json{{"document", stored["document"]}, {"history", stored["history"]}};
}

// Finds the link by its captureBasis, which linkEntity creates anew for each link. The field
// values that the link filled in stay in the document; just the entry in entityLinks goes. An
// unknown basis is refused, so no empty revision is stored.
Json unlinkEntity(FakeBackend& backend, const Json& request, const std::string& caller) {
  const Json row = linkedRow(backend, request, caller);
  const Json& document = row["document"];
  kit::JsonArrayBuilder links;
  bool removed = false;
  for (const Json& link : document["entityLinks"].elements()) {
    if (link["captureBasis"] == request["payload"]["captureBasis"]) {
      removed = true;
    } else {
      links.push(link);
    }
  }
  if (!removed) refuseWith("contracts.invalid_change");
  const Json stored = storeRevision(
      backend, row, kit::JsonObjectBuilder(document).set("entityLinks", std::move(links).build()).build());
  if (stored["history"]["saved"] != Json(true)) refuseWith("contracts.quota_exceeded");
  return Json{{"document", stored["document"]}, {"history", stored["history"]}};
}

// Hits whose name holds the query (ASCII letters in any case; an empty query matches every record).
Json findEntities(const FakeBackend& backend, const Json& payload, const std::string& caller, bool parties) {
  // Reading rights are enough for a search. The scope comes from the stored document, so the hits
  // are the same records that linkEntity will accept.
  const Json row = usableRow(backend, payload["documentId"], caller, false);
  const Json& scope = row["document"]["ownerScope"];
  const std::string query = lowered(std::string(kit::text::trim(textOfValue(payload["query"]))));
  kit::JsonArrayBuilder hits;
  std::size_t count = 0;
  for (const Json& hit : parties ? scopeParties(backend, scope) : scopeDevices(backend, scope)) {
    // The inventory number is joined to the name, so a device can be found by either one.
    const std::string name = lowered(textOfValue(parties ? hit["fields"]["displayName"] : hit["name"]) + " " +
                                     textOfValue(hit["inventoryNumber"]));
    if (!query.empty() && name.find(query) == std::string::npos) continue;
    // The count goes up before the hit is added, so the twentieth match is still returned and the
    // twenty-first ends the loop.
    if (++count > kFindLimit) break;
    hits.push(hit);
  }
  return Json{{parties ? "parties" : "devices", std::move(hits).build()}};
}

// Uploads of a document: {"id", "document_id", "safe_file_name", "state", "revision"}; "scanning" ones are
// still being checked and cannot be purged yet.
Json listUploads(const FakeBackend& backend, const Json& payload, const std::string& caller) {
  const Json row = usableRow(backend, payload["documentId"], caller, false);
  kit::JsonArrayBuilder out;
  if (backend.hasTable(kCreatorUploadsTable)) {
    for (const Json& upload : selectRows(backend, kCreatorUploadsTable,
                                         [&](const Json& r) { return r["document_id"] == row["id"]; })) {
      out.push(Json{{"attachmentId", upload["id"]},
                    {"safeFileName", upload["safe_file_name"]},
                    {"state", upload["state"]},
                    {"revision", upload["revision"]}});
    }
  }
  return Json{{"attachments", std::move(out).build()}};
}

// Removes an upload of a document the caller changes: purged, kept as history when a stored revision refers
// to it, or (still scanning) left pending.
Json removeUpload(FakeBackend& backend, const Json& payload, const std::string& caller) {
  const Json& id = payload["attachmentId"];
  // The request names the upload alone, so its row has to be read first to learn which document it
  // belongs to. Access is then checked against that document.
  const std::vector<Json> uploads =
      backend.hasTable(kCreatorUploadsTable)
          ? selectRows(backend, kCreatorUploadsTable, [&](const Json& r) { return r["id"] == id; })
          : std::vector<Json>();
  if (uploads.empty()) refuseWith("contracts.invalid_change");
  const Json row = usableRow(backend, uploads[0]["document_id"], caller, true);
  // Returns before anything is touched, so the upload's row stays in the table.
  if (uploads[0]["state"] == Json("scanning")) return Json{{"purged", false}, {"state", "cleanup_pending"}};
  bool referenced = false;
  // All stored revisions are searched, not just the current one, because restoring or reading an
  // older revision brings its annexes back.
  for (const Json& entry : row["history"].elements()) {
    for (const Json& ref : entry["document"]["attachmentRefs"].elements())
      referenced = referenced || ref["attachmentId"] == id;
  }
  kit::JsonArrayBuilder kept;
  // The upload's row leaves the table in both remaining cases, and the reply tells them apart.
  // saveDocument still accepts such an annex while the current revision holds it.
  for (const Json& upload : backend.rows(kCreatorUploadsTable).elements()) {
    if (upload["id"] != id) kept.push(upload);
  }
  backend.setTable(kCreatorUploadsTable, std::move(kept).build());
  return referenced ? Json{{"purged", false}, {"state", "retained_history"}}
                    : Json{{"purged", true}, {"state", "purged"}};
}

// Routes an operation name to its handler. It returns the "data" part of a successful reply; every
// refusal leaves as a CreatorRefusal. Access is checked inside the branches and handlers, so a new
// operation has to bring its own check.
Json dispatch(FakeBackend& backend, const Json& request, const std::string& caller) {
  const std::string operation = textOfValue(request["operation"]);
  const Json& payload = request["payload"];
  if (operation == "contract.scope.list") return scopes(backend, caller);
  if (operation == "contract.template.get_schema") {
    // The document id is optional here. When it is present, the caller must be allowed to read
    // that document before getting the schema.
    if (payload.contains("documentId")) (void)usableRow(backend, payload["documentId"], caller, false);
    const Json schema = creatorSchema(textOfValue(payload["contractTypeId"]));
    if (schema.isNull()) refuseWith("contracts.template_unavailable");
    // A caller that names a template version gets the schema if that version is the current one,
    // and a refusal otherwise.
    if (payload.contains("templateRef") &&
        payload["templateRef"] != creatorTemplateRef(textOfValue(payload["contractTypeId"])))
      refuseWith("contracts.template_unavailable");
    return schema;
  }
  if (operation == "contract.document.create") return createDocument(backend, payload, caller);
  if (operation == "contract.document.save") return saveDocument(backend, request, caller);
  if (operation == "contract.document.get")
    return Json{{"document", usableRow(backend, payload["documentId"], caller, false)["document"]}};
  if (operation == "contract.document.list") return listDocuments(backend, payload, caller);
  if (operation == "contract.document.copy") return copyDocument(backend, payload, caller);
  if (operation == "contract.history.list") {
    const Json row = usableRow(backend, payload["documentId"], caller, false);
    kit::JsonArrayBuilder revisions;
    const Json& history = row["history"];
    // Newest revision first. The index is unsigned, so it is tested before it is decremented:
    // three entries are visited as 2, 1, 0, and an empty history is not entered at all.
    for (std::size_t i = history.size(); i-- > 0;)
      revisions.push(Json{{"revision", history[i]["revision"]}, {"createdAt", history[i]["createdAt"]}});
    return Json{{"revisions", std::move(revisions).build()}};
  }
  if (operation == "contract.history.restore") {
    const Json row = usableRow(backend, payload["documentId"], caller, true);
    if (request["expectedRevision"] != row["revision"]) refuseWith("contracts.revision_conflict");
    // Restoring does not cut the history. The old document is stored as a new revision on top:
    // restoring revision 2 of a document at revision 5 writes revision 6 with the content of 2.
    const Json stored = storeRevision(backend, row, revisionOf(row, payload["sourceRevision"]));
    return Json{{"document", stored["document"]}, {"history", stored["history"]}};
  }
  if (operation == "contract.preview.render") {
    const Json& document = payload["document"];
    // The document to render comes from the request and need not be saved yet. If its id is
    // already stored, the stored owner scope decides about access; the scope written in the sent
    // document counts for an unknown id alone.
    if (storedRow(backend, document["documentId"])) {
      (void)usableRow(backend, document["documentId"], caller, false);
    } else if (!mayUseCreatorScope(backend, document["ownerScope"], caller, false)) {
      refuseWith("contracts.access_denied");
    }
    const Json ir = creatorPreview(document);
    if (ir.isNull()) refuseWith("contracts.invalid_document");
    return Json{{"ir", ir}};
  }
  if (operation == "contract.intent.interpret") return interpret(payload);
  if (operation == "contract.party.find") return findEntities(backend, payload, caller, true);
  if (operation == "contract.device.find") return findEntities(backend, payload, caller, false);
  if (operation == "contract.entity.link") return linkEntity(backend, request, caller);
  if (operation == "contract.entity.unlink") return unlinkEntity(backend, request, caller);
  if (operation == "contract.attachment.list") return listUploads(backend, payload, caller);
  if (operation == "contract.attachment.remove") return removeUpload(backend, payload, caller);
  if (operation == "contract.export.prepare") {
    const Json row = usableRow(backend, payload["documentId"], caller, true);
    const Json& document = row["document"];
    // Impossible dates block the export in every mode. Missing answers block it in finalization
    // alone, so blanks and drafts can be exported with gaps.
    if (creatorDatesImpossible(document)) refuseWith("contracts.invalid_input");
    if (document["mode"] == Json("finalization")) {
      for (const Json& issue : validationOf(document)["issues"].elements()) {
        if (issue["code"] == Json("contracts.field_required"))
          refuseWith("contracts.finalization_incomplete");
      }
    }
    // The reference names the document and the revision that were checked. creatorStoredExport
    // compares both with the row again, so an input prepared before a later save no longer
    // matches.
    return Json{{"input", Json{{"document", document},
                               {"schemaVersion", 2},
                               {"protectedResourceRef", Json{{"kind", "contract_document"},
                                                             {"documentId", row["id"]},
                                                             {"revision", row["revision"]}}}}}};
  }
  refuseWith("contracts.operation_unavailable");
}

}  // namespace

// Replaces both the documents and the uploads table with the demo data; rows that were there
// before are gone afterwards.
void seedCreatorDemo(FakeBackend& backend) {
  const char* typeId = "pl.business.b2b_services";
  const Json scope{{"kind", "organization"}, {"id", demo::kOrganizationId}};
  const auto provided = [](const char* value) {
    return Json{{"state", "provided"},
                {"value", value},
                {"confirmed", true},
                {"provenance", Json{{"kind", "user_input"}}}};
  };
  // The template reference is computed, not written out, so that the demo document still has a
  // preview after the questions or clauses change.
  const Json document{
      {"schemaVersion", 2},
      {"documentId", demo::kOrganizationCreatorDocumentId},
      {"revision", 1},
      {"contractTypeId", typeId},
      {"mode", "draft"},
      {"lifecycle", "draft"},
      {"ownerScope", scope},
      {"documentLanguage", "pl"},
      {"jurisdiction", "PL"},
      {"templateRef", creatorTemplateRef(typeId)},
      {"fields", Json{{"/document/title", provided("Serwis klimatyzacji 2027")},
                      {"/subject/description", provided("Przeglądy i konserwacja instalacji chłodniczych")}}},
      {"clauseSelections", Json::array()},
      {"attachmentRefs", Json::array({Json{{"attachmentId", demo::kCreatorAnnexIds[0]},
                                           {"revision", 1},
                                           {"caption", "Harmonogram przeglądów"},
                                           {"target", "document"},
                                           {"order", 0}},
                                      Json{{"attachmentId", demo::kCreatorAnnexIds[1]},
                                           {"revision", 2},
                                           {"caption", "Zdjęcie tabliczki znamionowej"},
                                           {"target", "confidentiality"},
                                           {"order", 1}}})},
      {"entityLinks", Json::array()},
      {"customProvisions", Json::array()}};
  backend.setTable(
      kCreatorDocumentsTable,
      Json::array({Json{
          {"id", document["documentId"]},
          {"scope", scopeText(scope)},
          {"created_by", demo::kOwnerId},
          {"revision", 1},
          {"document", document},
          {"history", Json::array({Json{
                          {"revision", 1}, {"createdAt", "2026-12-03T09:00:00Z"}, {"document", document}}})},
          {"updated_at", "2026-12-03T09:00:00Z"}}}));
  // The revisions given below match those in the document's attachmentRefs. The third upload is
  // quarantined and not referenced by the document, so a save that tries to add it as an annex is
  // refused.
  const auto upload = [](const char* id, const char* name, const char* state, std::int64_t revision) {
    return Json{{"id", id},
                {"document_id", demo::kOrganizationCreatorDocumentId},
                {"safe_file_name", name},
                {"state", state},
                {"revision", revision}};
  };
  backend.setTable(
      kCreatorUploadsTable,
      Json::array({upload(demo::kCreatorAnnexIds[0], "harmonogram.pdf", "clean", 1),
                   upload(demo::kCreatorAnnexIds[1], "tabliczka.jpg", "clean", 2),
                   upload(demo::kCreatorQuarantinedUploadId, "oferta-podwykonawcy.docx", "quarantined", 1)}));
}

bool mayUseCreatorScope(const FakeBackend& backend, const Json& scope, const std::string& caller,
                        bool manage) {
  // A malformed scope is answered with false and not with an exception, since the scope may come
  // straight from a request.
  if (!scope.isObject() || !scope["id"].isString()) return false;
  const std::string id = std::string(scope["id"].asString());
  // A person's scope belongs to that person alone, for reading and managing alike. The manage flag
  // makes a difference just for organizations.
  if (scope["kind"] == Json("person")) return id == caller;
  if (scope["kind"] != Json("organization")) return false;
  const MembershipOf membership = membershipOf(backend, caller, id);
  if (!membership.staff()) return false;
  // Any staff member may read. Managing takes the owner role or the "contracts.manage" capability.
  if (!manage || membership.role == "owner") return true;
  const std::vector<std::string> keys = memberCapabilityKeys(backend, caller, id);
  return std::find(keys.begin(), keys.end(), "contracts.manage") != keys.end();
}

// Handles one request from start to finish: repeated requests first, then the payload hash, then
// the operation itself, and last the storing of the reply. This order is what makes a repeat
// return the first answer without running the operation again.
Json creatorEngineReply(FakeBackend& backend, const Json& request, const std::string& caller) {
  const std::string operation = textOfValue(request["operation"]);
  const std::string requestId = textOfValue(request["requestId"]);
  const bool keeps = contracts_b2b::isIdempotentCreatorOperation(operation);
  // The caller is part of the key, so two callers who happen to use the same request id do not see
  // each other's replies.
  const std::string key = caller + ":" + requestId;
  // Covers what the request asks for. The same request id with another operation, payload or
  // expected revision is a conflict and not a repeat.
  const std::string inputHash = hashOf(Json{{"operation", request["operation"]},
                                            {"payload", request["payload"]},
                                            {"expectedRevision", request["expectedRevision"]}});
  // Has to come before dispatch. A repeated save that expects revision 3 would otherwise find the
  // row at 4, because its first run succeeded, and would be answered with a revision conflict.
  if (keeps && backend.hasTable(kCreatorRequestsTable)) {
    for (const Json& kept :
         selectRows(backend, kCreatorRequestsTable, [&](const Json& r) { return textOf(r, "id") == key; })) {
      if (textOf(kept, "input_hash") != inputHash)
        return Json{{"ok", false}, {"apiVersion", 1}, {"code", "contracts.idempotency_conflict"}};
      return kept["reply"];
    }
  }
  // The sender states the hash of its payload, and a payload that does not give the same hash is
  // refused before any operation runs.
  if (!request["payload"].isObject() || textOfValue(request["inputHash"]) != hashOf(request["payload"]))
    return Json{{"ok", false}, {"apiVersion", 1}, {"code", "contracts.invalid_input"}};
  Json reply;
  // Just CreatorRefusal is turned into a reply; any other exception passes through to the caller
  // of this function.
  try {
    reply = Json{{"ok", true},
                 {"apiVersion", 1},
                 {"requestId", requestId},
                 {"data", dispatch(backend, request, caller)}};
  } catch (const CreatorRefusal& refusal) {
    return Json{{"ok", false}, {"apiVersion", 1}, {"code", refusal.code}};
  }
  // Reached on success alone, as a refusal has already returned. A refused request can therefore
  // be sent again under the same id and is then carried out anew.
  if (keeps) {
    if (!backend.hasTable(kCreatorRequestsTable)) backend.setTable(kCreatorRequestsTable, Json::array());
    appendRow(backend, kCreatorRequestsTable, Json{{"id", key}, {"input_hash", inputHash}, {"reply", reply}});
  }
  return reply;
}

// Picks the two issues that no further input can settle, a date that is not valid and a term that
// ends before it starts. Missing answers do not count here.
bool creatorDatesImpossible(const Json& document) {
  const Json validation = validationOf(document);
  if (!validation["issues"].isArray()) return false;
  for (const Json& issue : validation["issues"].elements()) {
    if (issue["code"] == Json("contracts.invalid_date") || issue["code"] == Json("contracts.term_order"))
      return true;
  }
  return false;
}

// Confirms that an export input still describes what is stored: the kind, the current revision and
// the whole document must match, otherwise the result is null. On success the stored document is
// returned and not the one from the input.
Json creatorStoredExport(const FakeBackend& backend, const Json& input) {
  const Json& ref = input["protectedResourceRef"];
  const std::optional<Json> row = storedRow(backend, ref["documentId"]);
  if (!row || ref["kind"] != Json("contract_document") || ref["revision"] != (*row)["revision"] ||
      hashOf(input["document"]) != hashOf((*row)["document"])) {
    return Json();
  }
  return (*row)["document"];
}

}  // namespace talvaris::localbackend
