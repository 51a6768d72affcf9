// The guided creator's pure steps: the envelope, the condition language and its one check of a schema, the
// writers of answers, proposals and clauses, the save request, typed answers, the shipped assets (read by
// jq and a JSON schema) and the guide's address.
#include "src/tools/contracts_b2b/creator_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/os/testing/command_output.h"
#include "kit/text/uuid_text.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;

// Folds the four outcomes of creatorCondition into one text, so that a single table column can
// hold them: an empty optional reads "undecided", and a thrown kit::FormatError reads as its
// what(), which here is the error code. Another exception type is not caught and fails the test.
std::string conditionCode(const Json& condition, const Json& document,
                          const Json& typeInfo = Json::object()) {
  try {
    const std::optional<bool> result = creatorCondition(condition, document, typeInfo);
    return result ? (*result ? "true" : "false") : "undecided";
  } catch (const kit::FormatError& e) {
    return e.what();
  }
}

// Replaces just two keys of the shared fixture; the rest of the document stays as the fixture
// gives it. The default mode is what makes the "a mode" row below come out true.
Json documentWith(Json fields, const char* mode = "draft") {
  return kit::JsonObjectBuilder(testing::testCreatorDocument())
      .set("fields", std::move(fields))
      .set("mode", mode)
      .build();
}

// The shape creatorWithField gives a plain typed answer, compared whole further down. `confirmed`
// is true even when `state` is "unknown", so a test that needs an unconfirmed entry has to
// override it.
Json entry(Json value, const char* state = "provided") {
  return Json{{"state", state},
              {"value", std::move(value)},
              {"confirmed", true},
              {"provenance", Json{{"kind", "user_input"}}}};
}

// `levels` nested "not" around true.
Json nested(int levels) {
  // The inner true counts as a level too: nested(12) is 13 conditions deep. Its 12 negations
  // cancel out, so the expected result is true. nested(13) would come to false if it were
  // evaluated, so an error there can only stem from the depth limit.
  Json condition = true;
  for (int i = 0; i < levels; ++i) condition = Json{{"not", condition}};
  return condition;
}

TEST(CreatorModel, TheEnvelopeCarriesTheHashOfItsPayloadAndKeepsAGivenId) {
  // The query holds a letter outside ASCII, so the hash comparison below also covers text that
  // takes more than one byte per character.
  const Json payload{{"documentId", "doc-1"}, {"query", "Kłodzko"}};
  const Json given =
      creatorRequest("contract.document.save", payload, 4, "7c9e6679-7425-40de-944b-e07fc1f90ae7");
  // Compared as a list and not as a set, so the order of the envelope's keys is pinned along with
  // their names.
  std::vector<std::string> keys;
  for (const kit::JsonMember& member : given.members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"apiVersion", "operation", "requestId", "expectedRevision",
                                            "payload", "inputHash"}));
  EXPECT_EQ(given["requestId"], Json("7c9e6679-7425-40de-944b-e07fc1f90ae7"));
  EXPECT_EQ(given["expectedRevision"], Json(4));
  // The hash covers the payload alone. The request id and the expected revision stay out of it, so
  // the same payload sent again under another id has the same hash.
  EXPECT_EQ(given["inputHash"], Json(toolInputHash(payload)));
  // Two calls with equal arguments and no id: each has to make its own UUID, otherwise two
  // separate requests would look like one repeated request.
  const Json fresh = creatorRequest("contract.intent.interpret", payload, 0);
  const Json again = creatorRequest("contract.intent.interpret", payload, 0);
  EXPECT_TRUE(kit::isUuid(std::string(fresh["requestId"].asString())));
  EXPECT_NE(fresh["requestId"], again["requestId"]);
  // The operations that create, save or restore count as idempotent; interpreting, rendering and
  // reading do not. The name is streamed into each check because the loop would otherwise not show
  // which operation failed.
  for (const char* operation :
       {"contract.document.create", "contract.document.save", "contract.history.restore"})
    EXPECT_TRUE(isIdempotentCreatorOperation(operation)) << operation;
  for (const char* operation :
       {"contract.intent.interpret", "contract.preview.render", "contract.document.get"})
    EXPECT_FALSE(isIdempotentCreatorOperation(operation)) << operation;
}

TEST(CreatorModel, ConditionsDecideTrueFalseOrUndecided) {
  // Without an entry in `fields` this comparison has nothing to compare and stays undecided, so
  // the rows below use it as the undecided part of "all", "any" and "not".
  const Json amount = Json{{"field", "/remuneration/amount"}, {"equals", "100"}};
  // Unlike equals, isPresent can be decided without an entry: a missing one simply is not present.
  const Json missing = Json{{"field", "/term/end"}, {"isPresent", true}};
  struct ConditionCase {
    const char* name;
    Json condition;
    Json fields;
    const char* expected;
  };
  // Undecided parts follow three-valued logic. In "all" a false settles the result even after an
  // undecided part, and in "any" a true does, so evaluation may not stop at the first undecided
  // part. An entry's state counts before its value: "100" in state "unknown" is still undecided. A
  // field without an operator raises the error only once the field has a value, so such a mistake
  // stays hidden while the form is empty.
  const std::vector<ConditionCase> cases = {
      {"13 levels deep", nested(12), Json::object(), "true"},
      {"14 levels deep", nested(13), Json::object(), "contracts.invalid_condition"},
      {"all of none", Json{{"all", Json::array()}}, Json::object(), "true"},
      {"any of none", Json{{"any", Json::array()}}, Json::object(), "false"},
      {"all of true and undecided", Json{{"all", Json::array({true, amount})}}, Json::object(), "undecided"},
      {"all of false and undecided", Json{{"all", Json::array({amount, false})}}, Json::object(), "false"},
      {"any of undecided and true", Json{{"any", Json::array({amount, true})}}, Json::object(), "true"},
      {"any of undecided and false", Json{{"any", Json::array({amount, false})}}, Json::object(),
       "undecided"},
      {"all wins over any", Json{{"all", Json::array({true})}, {"any", Json::array({false})}}, Json::object(),
       "true"},
      {"equals on an unknown entry", amount, Json{{"/remuneration/amount", entry("100", "unknown")}},
       "undecided"},
      {"equals once the value is given", amount, Json{{"/remuneration/amount", entry("100")}}, "true"},
      {"equals another value", amount, Json{{"/remuneration/amount", entry("90")}}, "false"},
      {"isPresent false of a missing entry", Json{{"field", "/term/end"}, {"isPresent", false}},
       Json::object(), "true"},
      {"isPresent true of a missing entry", missing, Json::object(), "false"},
      {"isPresent of a non-bool", Json{{"field", "/term/end"}, {"isPresent", "yes"}}, Json::object(),
       "false"},
      {"not of undecided", Json{{"not", amount}}, Json::object(), "undecided"},
      {"in a list", Json{{"field", "/c"}, {"in", Json::array({"PLN", "EUR"})}}, Json{{"/c", entry("EUR")}},
       "true"},
      {"a field without an operator, absent", Json{{"field", "/c"}}, Json::object(), "undecided"},
      {"a field without an operator, given", Json{{"field", "/c"}}, Json{{"/c", entry("EUR")}},
       "contracts.invalid_condition"},
      {"a mode", Json{{"mode", "draft"}}, Json::object(), "true"},
      {"a selection of the type", Json{{"selection", "/termKind"}, {"equals", "fixed"}}, Json::object(),
       "true"},
      {"a selection the type lacks", Json{{"selection", "/size/width"}, {"equals", 1}}, Json::object(),
       "undecided"},
      {"a number", Json(3), Json::object(), "contracts.invalid_condition"},
      {"null", Json(), Json::object(), "contracts.invalid_condition"},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row gets the same type info, with termKind as its one key. "/termKind" therefore finds
    // "fixed", while "/size/width" finds nothing and leaves its condition undecided.
    EXPECT_EQ(conditionCode(c.condition, documentWith(c.fields), Json{{"termKind", "fixed"}}), c.expected);
  }
}

// The one check when a schema is adopted refuses every condition that could fail while a question is built.
TEST(CreatorModel, ASchemasConditionsAreCheckedOnce) {
  // The smallest schema the check accepts, with one section and one field. requiredWhen is fixed
  // at false, so a refusal in the table can come only from the showWhen passed in.
  const auto schemaWith = [](Json showWhen) {
    return Json{{"sections", Json::array({Json{{"profileId", "parties"},
                                               {"fields", Json::array({Json{{"path", "/a"},
                                                                            {"valueType", "text"},
                                                                            {"showWhen", std::move(showWhen)},
                                                                            {"requiredWhen", false}}})}}})}};
  };
  struct SchemaCase {
    const char* name;
    Json showWhen;
    bool accepted;
  };
  // The depth limit is the same as in evaluation: 13 levels pass and 14 do not. The check is
  // stricter about a field without an operator, which evaluation reports as undecided while the
  // field is empty. In the "all" row the leading true must not end the check before the bad second
  // part is reached.
  const std::vector<SchemaCase> cases = {
      {"a bool", true, true},
      {"13 levels", nested(12), true},
      {"14 levels", nested(13), false},
      {"a field with equals", Json{{"field", "/b"}, {"equals", 1}}, true},
      {"a field without an operator", Json{{"field", "/b"}}, false},
      {"an unknown operator", Json{{"like", "x"}}, false},
      {"a bad part of an all", Json{{"all", Json::array({true, Json{{"field", "/b"}}})}}, false},
      {"a text", Json("yes"), false},
  };
  for (const SchemaCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.accepted) {
      EXPECT_NO_THROW(checkCreatorConditions(schemaWith(c.showWhen)));
    } else {
      EXPECT_THROW(checkCreatorConditions(schemaWith(c.showWhen)), kit::FormatError);
    }
  }
  // A showWhen of true was accepted in the table above, so this refusal comes from the keys left
  // out here: profileId, valueType and requiredWhen.
  EXPECT_THROW(
      checkCreatorConditions(
          Json{{"sections",
                Json::array({Json{{"fields", Json::array({Json{{"path", "/a"}, {"showWhen", true}}})}}})}}),
      kit::FormatError);
}

TEST(CreatorModel, AnAnswerIsWrittenAndTheDescriptionWithdrawsItsUnconfirmedProposals) {
  // An unconfirmed value taken from the user's description. /b and /c below each differ from it in
  // one point, /b by being confirmed and /c by its provenance, so both conditions for a withdrawal
  // are tested separately.
  const Json proposal = Json{{"state", "provided"},
                             {"value", "30"},
                             {"confirmed", false},
                             {"provenance", Json{{"kind", "user_description"}, {"evidenceText", "30%"}}}};
  const Json otherProposal =
      kit::JsonObjectBuilder(proposal).set("provenance", Json{{"kind", "engine"}}).build();
  Json document = documentWith(Json{{"/a", proposal},
                                    {"/b", kit::JsonObjectBuilder(proposal).set("confirmed", true).build()},
                                    {"/c", otherProposal}});
  // Moved out of draft first, so that the next check proves that writing an answer sets the
  // lifecycle back to "draft".
  document = kit::JsonObjectBuilder(document).set("lifecycle", "prepared_for_signature").build();
  const Json answered = creatorWithField(document, "/remuneration/amount", "12.5");
  EXPECT_EQ(answered["lifecycle"], Json("draft"));
  // The whole entry is compared, so an answer written without provenance and unit gets
  // "user_input", is confirmed and carries no "unit" key.
  EXPECT_EQ(answered["fields"]["/remuneration/amount"], entry("12.5"));
  // An answer to another field leaves the proposals alone; only a write to the notes path
  // withdraws them.
  EXPECT_EQ(answered["fields"]["/a"], proposal);
  // A null value clears the description itself. Its proposals have lost their source by then, so
  // /a is withdrawn in the same step.
  const Json cleared = creatorWithField(answered, kCreatorNotesPath, Json());
  // A withdrawn proposal is not erased: the entry stays, with state "unknown", a null value and
  // the provenance "derived".
  EXPECT_EQ(cleared["fields"]["/a"], (Json{{"state", "unknown"},
                                           {"value", nullptr},
                                           {"confirmed", false},
                                           {"provenance", Json{{"kind", "derived"}}}}));
  EXPECT_EQ(cleared["fields"]["/b"], document["fields"]["/b"]);
  EXPECT_EQ(cleared["fields"]["/c"], otherProposal);
  EXPECT_EQ(cleared["fields"][std::string(kCreatorNotesPath)]["state"], Json("unknown"));
  // Accepting a proposal means writing its own value back together with its provenance. The entry
  // becomes confirmed but still tells that it came from the description. This starts from
  // `document`, where /a still holds the proposal.
  const Json accepted = creatorWithField(document, "/a", "30", proposal["provenance"], "percent");
  EXPECT_EQ(accepted["fields"]["/a"]["confirmed"], Json(true));
  EXPECT_EQ(accepted["fields"]["/a"]["unit"], Json("percent"));
  EXPECT_EQ(accepted["fields"]["/a"]["provenance"]["kind"], Json("user_description"));
}

TEST(CreatorModel, ProposalsNeverOverwriteAnAnswer) {
  // Provided but not confirmed. It separates the two possible rules: what protects a value is that
  // it was provided, not that it was confirmed.
  const Json unconfirmed = kit::JsonObjectBuilder(entry("mine")).set("confirmed", false).build();
  const Json document =
      documentWith(Json{{"/a", entry("mine")}, {"/b", unconfirmed}, {"/c", entry(nullptr, "unknown")}});
  // /a and /b hold values and keep "mine". /c has an entry in state "unknown" and /d has none, so
  // both take the proposal.
  const Json merged = creatorWithProposals(
      document,
      Json{{"/a", entry("theirs")}, {"/b", entry("theirs")}, {"/c", entry("theirs")}, {"/d", entry("new")}});
  EXPECT_EQ(merged["fields"]["/a"]["value"], Json("mine"));
  EXPECT_EQ(merged["fields"]["/b"]["value"], Json("mine"));
  EXPECT_EQ(merged["fields"]["/c"]["value"], Json("theirs"));
  EXPECT_EQ(merged["fields"]["/d"]["value"], Json("new"));
}

TEST(CreatorModel, AToggledClauseMovesToTheEnd) {
  Json document = kit::JsonObjectBuilder(documentWith(Json::object()))
                      .set("clauseSelections",
                           Json::array({Json{{"clauseId", "a"}, {"version", "1"}, {"selected", true}},
                                        Json{{"clauseId", "b"}, {"version", "1"}, {"selected", false}}}))
                      .build();
  EXPECT_TRUE(creatorClauseSelected(document, "a"));
  EXPECT_FALSE(creatorClauseSelected(document, "b"));
  // A clause counts as selected until an entry says otherwise, so a missing entry and an entry
  // with `selected` false must not be treated alike.
  EXPECT_TRUE(creatorClauseSelected(document, "c"));  // no entry: ticked
  // The clause comes with the key "id" and is stored under "clauseId". Its old entry is removed
  // before the new one is appended, so [a, b] becomes [b, a] with still one entry per clause, and
  // the version moves from "1" to "2".
  document = creatorWithClause(document, Json{{"id", "a"}, {"version", "2"}}, false);
  EXPECT_EQ(document["clauseSelections"],
            Json::array({Json{{"clauseId", "b"}, {"version", "1"}, {"selected", false}},
                         Json{{"clauseId", "a"}, {"version", "2"}, {"selected", false}}}));
}

// Moving an annex keeps every other key of each entry and rewrites "order" as 0, 1, 2.
TEST(CreatorModel, MovedAnnexesAreNumberedInTheirNewOrder) {
  struct Case {
    const char* name;
    std::size_t from;
    std::size_t to;
    std::vector<std::string> ids;
  };
  // `to` is the position in the finished list, after the entry was taken out: moving index 0 to 2
  // in a, b, c gives b, c, a.
  const std::vector<Case> cases = {
      {"the second up", 1, 0, {"b", "a", "c"}},
      {"the second down", 1, 2, {"a", "c", "b"}},
      {"the first to the end", 0, 2, {"b", "c", "a"}},
      {"in place", 2, 2, {"a", "b", "c"}},
  };
  const auto annex = [](const char* id, std::int64_t order) {
    return Json{
        {"attachmentId", id}, {"revision", 3}, {"caption", std::string("Annex ") + id}, {"order", order}};
  };
  // The starting order values 5, 0, 9 match neither the positions nor the sequence of the list.
  // Old numbers left in place would show up, and so would sorting by them, which would give b, a,
  // c.
  const std::vector<Json> refs = {annex("a", 5), annex("b", 0), annex("c", 9)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json document =
        creatorWithAttachmentRefs(testing::testCreatorDocument(), creatorMoved(refs, c.from, c.to));
    const std::vector<Json> stored = creatorEntries(document["attachmentRefs"]);
    ASSERT_EQ(stored.size(), 3u);
    // The id proves the new sequence and `order` the renumbering. Caption and revision prove that
    // the entry was moved whole and not rebuilt from its id.
    for (std::size_t i = 0; i < stored.size(); ++i) {
      EXPECT_EQ(stored[i]["attachmentId"], Json(c.ids[i]));
      EXPECT_EQ(stored[i]["order"], Json(static_cast<std::int64_t>(i)));
      EXPECT_EQ(stored[i]["caption"], Json("Annex " + c.ids[i]));
      EXPECT_EQ(stored[i]["revision"], Json(3));
    }
  }
  // A value that is not a list reads as no entries instead of throwing, so callers need no type
  // check of their own.
  EXPECT_TRUE(creatorEntries(Json("not a list")).empty());
}

TEST(CreatorModel, TheSavePayloadByWhetherTheDocumentIsStored) {
  const Json document = documentWith(Json{{"/a", entry("x")}});
  // A stored document is sent whole under one key. An unstored one, below, has its parts placed
  // directly in the payload, without a "document" wrapper.
  EXPECT_EQ(creatorSavePayload(document, true), (Json{{"document", document}}));
  const Json create = creatorSavePayload(document, false);
  // The list is exact, so a document key that does not belong in a create request, such as the
  // lifecycle, would fail here if it were passed along.
  std::vector<std::string> keys;
  for (const kit::JsonMember& member : create.members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"contractTypeId", "mode", "ownerScope", "fields", "documentId",
                                            "clauseSelections", "customProvisions"}));
  EXPECT_EQ(create["documentId"], document["documentId"]);
  EXPECT_EQ(create["customProvisions"], Json::array());
}

TEST(CreatorModel, TypedAnswersByValueType) {
  struct TypedCase {
    const char* valueType;
    const char* text;
    // Two kinds of nothing: an empty optional means the text was refused, while a JSON null means
    // the field was emptied, which is a valid answer.
    std::optional<Json> expected;
  };
  // A decimal comma is turned into a point, and the number stays a string. Text keeps its outer
  // spaces. Dates are checked against the calendar: 2028 is a leap year, so February 29 passes,
  // and 2027 is not. Month and day need two digits, so "2027-2-28" is refused although the day
  // exists.
  const std::vector<TypedCase> cases = {
      {"decimal_string", "12,5", Json("12.5")},
      {"decimal_string", "", Json()},
      {"integer", "14", Json(14)},
      {"integer", "14a", std::nullopt},
      {"integer", "1.5", std::nullopt},
      {"integer", "", Json()},
      {"text", " as typed ", Json(" as typed ")},
      {"date", "2028-02-29", Json("2028-02-29")},
      {"date", "2027-02-29", std::nullopt},  // no such day
      {"date", "2027-2-28", std::nullopt},
      {"date", "", Json()},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(std::string(c.valueType) + " " + c.text);
    EXPECT_EQ(creatorTypedValue(c.valueType, c.text), c.expected);
  }
  // The way back from a stored value to the input field: null gives an empty text, and a string
  // comes without JSON quotes.
  EXPECT_EQ(creatorValueText(Json(14)), "14");
  EXPECT_EQ(creatorValueText(Json()), "");
  EXPECT_EQ(creatorValueText(Json("12.5")), "12.5");
}

TEST(CreatorModel, TheGuideByLanguage) {
  // Polish is the default and has no language segment in its path. "de_DE" is cut down to "de", a
  // language without a guide falls back to "en", and without a base address there is no guide at
  // all.
  EXPECT_EQ(creatorGuideUri("https://talvaris.test", "pl"),
            "https://talvaris.test/narzedzia/kreator-umow-b2b#poradnik");
  EXPECT_EQ(creatorGuideUri("https://talvaris.test", "de_DE"),
            "https://talvaris.test/de/narzedzia/kreator-umow-b2b#poradnik");
  EXPECT_EQ(creatorGuideUri("https://talvaris.test", "fr"),
            "https://talvaris.test/en/narzedzia/kreator-umow-b2b#poradnik");
  EXPECT_EQ(creatorGuideUri("", "pl"), std::nullopt);
}

// Both shipped assets are what jq reads and what their JSON schema (python3-jsonschema) accepts: every
// label has its three texts, and every type, category and subcategory of the registry has a label.
TEST(CreatorModel, TheAssetsPassJqAndTheirSchema) {
  // A macro that the build has to define as the folder of the asset files.
  const std::filesystem::path folder = CONTRACT_ASSETS_DIR;
  for (const char* name : {"registry.json", "ui_labels.json"}) {
    // With -e, jq also fails when the result is null or false, so a file holding just one of these
    // would not pass as valid JSON.
    EXPECT_EQ(kit::testing::commandOutput("jq -e . '" + (folder / name).string() + "' > /dev/null").second, 0)
        << name;
  }
  // One schema file holds both schemas, under "registry" and "labels". The arguments are the
  // schema, the registry and the labels, in that order; a failed validation raises in Python and
  // ends with a non-zero status.
  const std::string check =
      "/usr/bin/python3 -c \"import json,sys,jsonschema; s=json.load(open(sys.argv[1])); "
      "jsonschema.validate(json.load(open(sys.argv[2])), s['registry']); "
      "jsonschema.validate(json.load(open(sys.argv[3])), s['labels'])\" '" +
      (folder / "assets.schema.json").string() + "' '" + (folder / "registry.json").string() + "' '" +
      (folder / "ui_labels.json").string() + "'";
  // Python writes its traceback to stderr. The redirect brings it into `output`, so a failure
  // shows which value broke the schema.
  const auto [output, status] = kit::testing::commandOutput(check + " 2>&1");
  EXPECT_EQ(status, 0) << output;
  // Compares the text the program serves with the file in the folder. Both are parsed first, so a
  // difference in whitespace does not count.
  EXPECT_EQ(
      kit::json::parseStrict(creatorAssetText(kCreatorRegistryAsset), "registry"),
      kit::json::parseStrict(
          kit::testing::commandOutput("cat '" + (folder / "registry.json").string() + "'").first, "file"));
  const Json registry = kit::json::parseStrict(creatorAssetText(kCreatorRegistryAsset), "registry");
  const Json labels = kit::json::parseStrict(creatorAssetText(kCreatorLabelsAsset), "labels");
  // Each triple names the registry's list, the key holding an item's id, and the group of the
  // labels in which that id is looked up.
  for (const auto& [list, key, group] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"types", "typeId", "types"},
           {"categories", "categoryId", "categories"},
           {"subcategories", "subcategoryId", "subcategories"}}) {
    for (const Json& item : registry[list].elements()) {
      for (int language = 0; language < 3; ++language)
        EXPECT_TRUE(creatorLabel(labels, group, item[key].asString(), language)) << item[key].asString();
    }
  }
  // A regional tag with a hyphen is reduced to its language, so "de-AT" finds the German label.
  EXPECT_EQ(creatorLabel(labels, "types", "pl.business.b2b_services", creatorLanguageIndex("de-AT")),
            "B2B-Dienstleistungsvertrag");
  // A missing label is an empty optional, which leaves the fallback text to the caller; an unknown
  // asset name, below, throws instead.
  EXPECT_EQ(creatorLabel(labels, "types", "pl.none", 1), std::nullopt);
  EXPECT_THROW((void)creatorAssetText("other.json"), kit::FormatError);
}

// The type picker's lists: search by shown name (case and spaces ignored, an unlabelled type under "Not
// specified"), the category and subcategory filters, test types only with fixtures, planned ones apart,
// unknown statuses never.
TEST(CreatorModel, TheTypePickersLists) {
  // Each status occurs at least once. "e" shares its category and subcategory with "a" and "d", so
  // only its status can keep it out of the lists.
  const std::vector<Json> types = {
      Json{{"typeId", "a"}, {"category", "civil"}, {"subcategoryId", "mandate"}, {"status", "available"}},
      Json{{"typeId", "b"}, {"category", "civil"}, {"subcategoryId", "work"}, {"status", "draft_available"}},
      Json{{"typeId", "c"}, {"category", "business"}, {"subcategoryId", "sale"}, {"status", "test_only"}},
      Json{{"typeId", "d"}, {"category", "civil"}, {"subcategoryId", "mandate"}, {"status", "planned"}},
      Json{{"typeId", "e"}, {"category", "civil"}, {"subcategoryId", "mandate"}, {"status", "retired"}},
      Json{{"typeId", "f"}, {"category", "business"}, {"subcategoryId", "sale"}, {"status", "available"}}};
  // The search sees these names and not the type ids. That is how "not spec" finds "f", whose id
  // and category contain nothing of the kind.
  const auto name = [](const Json& type) -> std::string {
    const std::string id(type["typeId"].asString());
    if (id == "a") return "Umowa zlecenia";
    if (id == "b") return "Umowa o dzieło";
    if (id == "f") return "Not specified";
    return "Umowa " + id;
  };
  // Joins the ids into one text, so a comparison covers the order of a list as well as its
  // content.
  const auto ids = [](const std::vector<Json>& list) {
    std::string out;
    for (const Json& type : list) out += std::string(type["typeId"].asString());
    return out;
  };
  struct PickerCase {
    const char* query;
    const char* category;
    const char* subcategory;
    bool fixtures;
    const char* matching;
    const char* planned;
  };
  // Empty texts switch a filter off. The filters apply to the planned list too: "  ZLECENIA " is
  // trimmed and matched inside "Umowa zlecenia", which leaves "a", while the planned "d" is
  // dropped because it is shown as "Umowa d". Under "business" only "f" remains, since "c" is a
  // test type and fixtures are off.
  const std::vector<PickerCase> cases = {
      {"", "", "", false, "abf", "d"},         {"", "", "", true, "abcf", "d"},
      {"  ZLECENIA ", "", "", false, "a", ""}, {"not spec", "", "", false, "f", ""},
      {"", "civil", "", false, "ab", "d"},     {"", "civil", "mandate", false, "a", "d"},
      {"", "business", "", false, "f", ""},    {"xyz", "", "", false, "", ""},
  };
  for (const PickerCase& c : cases) {
    SCOPED_TRACE(std::string(c.query) + "|" + c.category + "|" + c.subcategory);
    const CreatorTypeLists lists =
        creatorTypeLists(types, c.query, c.category, c.subcategory, name, c.fixtures);
    EXPECT_EQ(ids(lists.matching), c.matching);
    EXPECT_EQ(ids(lists.planned), c.planned);
  }
}

}  // namespace
}  // namespace talvaris::contracts_b2b
