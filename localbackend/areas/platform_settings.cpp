// The platform operator's settings: the operator profile and the legal documents' drafts and
// publications (the Polish text alone, or the reviewed Polish text with its English and German
// translations). Every call is the operator's only. A published version joins the personal account's
// published versions, which the public legal pages read; text that still holds a placeholder is refused.
#include <string>

#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// One row, written as a whole: saving replaces the table, and reading takes the first row's
// profile.
constexpr const char* kOperatorProfile = "platform_operator_profile";
// At most one draft per document: a save reuses the existing row and a publication removes it.
constexpr const char* kLegalDrafts = "platform_legal_document_drafts";
// Seeding leaves this table alone, because its versions belong with the personal account's data.
// This area appends rows and does not edit old ones.
constexpr const char* kPublishedLegalVersions = "platform_legal_document_versions";
// Matched as a case-sensitive substring, trailing underscore included, so LEGAL_TODO_ADDRESS is
// caught.
constexpr const char* kTodoMarker = "LEGAL_TODO_";

struct LegalDocumentRow {
  const char* key;
  const char* name;  // the Polish display name
};

// The summaries come in this order, and the test reads them by position: terms at index 0, dpa at
// index 3. A new document needs a row here before it can be drafted or published.
constexpr LegalDocumentRow kLegalDocuments[] = {{"terms", "Regulamin"},
                                                {"privacy_policy", "Polityka prywatności"},
                                                {"cookie_policy", "Polityka cookies"},
                                                {"dpa", "Ochrona danych"}};

// The returned reference points into the constant table above, so it outlives the call.
const LegalDocumentRow& legalDocumentOf(const Json& params) {
  const std::string key = requiredTextParam(params, "document_key_input");
  for (const LegalDocumentRow& row : kLegalDocuments)
    if (key == row.key) return row;
  // Reached when no row matched, as for "imprint". The function relies on refuse not returning,
  // since there is no row to hand back.
  refuse("22023", "unknown document_key " + key);
}

// The profile's text columns with their reply names; the registry numbers are stored without blanks
// and dashes.
struct ProfileColumn {
  const char* input;
  // The name used in storage as well as in the reply, so reading the profile back needs no
  // mapping.
  const char* reply;
  // False for the postal code, where the dash in 60-101 belongs to the value.
  bool registryNumber;
};

// A new text field needs a row here to be stored; the address components are no text and are
// handled apart in saveOperatorProfile.
constexpr ProfileColumn kProfileColumns[] = {{"legal_name_input", "legalName", false},
                                             {"trade_name_input", "tradeName", false},
                                             {"legal_form_input", "legalForm", false},
                                             {"address_line_input", "addressLine", false},
                                             {"postal_code_input", "postalCode", false},
                                             {"city_input", "city", false},
                                             {"country_input", "country", false},
                                             {"nip_input", "nip", true},
                                             {"regon_input", "regon", true},
                                             {"krs_input", "krs", true},
                                             {"contact_email_input", "contactEmail", false},
                                             {"privacy_email_input", "privacyEmail", false},
                                             {"support_email_input", "supportEmail", false}};

// Other characters stay in their order: "779-123-45-67" becomes "7791234567".
std::string withoutSeparators(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (c != ' ' && c != '-') kept.push_back(c);
  return kept;
}

// Falls back to an empty object when the table is no array or has no rows, so there is a reply
// before the first save too.
Json operatorProfile(const FakeBackend& backend) {
  const Json& rows = backend.rows(kOperatorProfile);
  return rows.isArray() && rows.size() > 0 ? rows.elements().front()["profile"] : Json::object();
}

Json getOperatorProfile(const FakeBackend& backend, const CallContext& context, const Json&) {
  // The owner check comes first here and in every handler below, so a caller without the right
  // gets that refusal whatever the parameters hold.
  requirePlatformOwner(backend, context);
  return operatorProfile(backend);
}

// Replaces the whole profile. The address check runs before setTable, so that refusal leaves the
// stored profile as it was. The reply is the object that was stored.
Json saveOperatorProfile(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  kit::JsonObjectBuilder profile;
  // The loop covers the whole list and not just the fields sent: a field left out of the request
  // becomes null and does not keep its earlier value.
  for (const ProfileColumn& column : kProfileColumns) {
    std::optional<std::string> text = optionalTextParam(params, column.input);
    // Stripping comes before the emptiness test below, so a registry number made of dashes alone
    // ends up as null and not as an empty string.
    if (text && column.registryNumber) text = withoutSeparators(*text);
    profile.set(column.reply, text && !text->empty() ? Json(*text) : Json(nullptr));
  }
  // Absent, null and {} all mean "no components" and are stored as null; a plain string is refused
  // with 22023.
  const Json* address = params.find("address_components_input");
  if (address != nullptr && !address->isObject() && !address->isNull())
    refuse("22023", "address_components_input must be an object");
  profile.set("addressComponents",
              address != nullptr && address->isObject() && address->size() > 0 ? *address : Json(nullptr));
  Json stored = profile.build();
  // Tested on the built object, which covers an absent and an empty trade name alike.
  if (stored["tradeName"].isNull()) stored = withColumn(std::move(stored), "tradeName", "Talvaris");
  backend.setTable(kOperatorProfile, Json::array({Json{{"id", "operator"}, {"profile", stored}}}));
  return stored;
}

// Having no draft is a normal state, for instance right after a publication; callers must handle
// nullopt.
std::optional<Json> draftOf(const FakeBackend& backend, const std::string& key) {
  const std::vector<Json> rows =
      selectRows(backend, kLegalDrafts, [&](const Json& row) { return textOf(row, "document_key") == key; });
  if (rows.empty()) return std::nullopt;
  return rows.back();
}

// The newest published version of a document in one language.
std::optional<Json> publishedOf(const FakeBackend& backend, const std::string& key, const char* language) {
  // Rows are ranked by when they were added. effective_at is not compared, so a version whose
  // effective date is still ahead already counts as the newest.
  const std::vector<Json> rows = selectRows(backend, kPublishedLegalVersions, [&](const Json& row) {
    return textOf(row, "document_key") == key && textOf(row, "language_code") == language;
  });
  if (rows.empty()) return std::nullopt;
  return rows.back();
}

// Gives one entry per known document, with null for whatever does not exist. Both publishing calls
// reply with this list, so the client sees the draft gone and the new label in one answer.
Json summaries(const FakeBackend& backend) {
  kit::JsonArrayBuilder out;
  for (const LegalDocumentRow& document : kLegalDocuments) {
    const std::optional<Json> draft = draftOf(backend, document.key);
    // The Polish version stands for the document, because both ways of publishing write a Polish
    // row.
    const std::optional<Json> published = publishedOf(backend, document.key, "pl");
    out.push(Json{{"documentKey", document.key},
                  {"displayName", document.name},
                  {"draftVersionId", draft ? (*draft)["id"] : Json(nullptr)},
                  {"draftVersionLabel", draft ? (*draft)["version_label"] : Json(nullptr)},
                  {"draftUpdatedAt", draft ? (*draft)["updated_at"] : Json(nullptr)},
                  {"publishedVersionId", published ? (*published)["id"] : Json(nullptr)},
                  {"publishedVersionLabel", published ? (*published)["version_label"] : Json(nullptr)},
                  {"effectiveAt", published ? (*published)["effective_at"] : Json(nullptr)}});
  }
  return out.build();
}

Json listLegalDocuments(const FakeBackend& backend, const CallContext& context, const Json&) {
  requirePlatformOwner(backend, context);
  return summaries(backend);
}

// Without a draft the next one starts from the published Polish text (none: the client's template).
Json draftReply(const FakeBackend& backend, const LegalDocumentRow& document) {
  const std::optional<Json> draft = draftOf(backend, document.key);
  const std::optional<Json> published = publishedOf(backend, document.key, "pl");
  // When the text is taken from the published version, versionId and versionLabel stay null, which
  // lets a client tell it from a saved draft.
  return Json{{"documentKey", document.key},
              {"displayName", document.name},
              {"versionLabel", draft ? (*draft)["version_label"] : Json(nullptr)},
              {"contentMarkdown", draft       ? (*draft)["content_markdown"]
                                  : published ? (*published)["content_markdown"]
                                              : Json(nullptr)},
              {"versionId", draft ? (*draft)["id"] : Json(nullptr)},
              {"updatedAt", draft ? (*draft)["updated_at"] : Json(nullptr)},
              {"publishedVersionId", published ? (*published)["id"] : Json(nullptr)},
              {"publishedVersionLabel", published ? (*published)["version_label"] : Json(nullptr)}};
}

Json getLegalDocumentDraft(const FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  return draftReply(backend, legalDocumentOf(params));
}

// Creates the draft or overwrites it in place. Placeholder text is accepted here, since refuseTodo
// runs at publication, so unfinished text can be kept.
Json saveLegalDocumentDraft(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const LegalDocumentRow& document = legalDocumentOf(params);
  const std::string label = requiredTextParam(params, "version_label_input");
  const Json content = params["content_markdown_input"];
  if (!content.isString()) refuse("22023", "content_markdown_input must be text");
  const std::optional<Json> draft = draftOf(backend, document.key);
  // An existing draft keeps its id through later saves, so the id does not reveal an edit. After a
  // publication the draft is gone and the next save gets a fresh id.
  const std::string id = draft ? textOf(*draft, "id") : kit::uuidV4();
  // Shared by both branches below, so a first save and an update write the same columns; id and
  // document_key are left alone.
  const auto change = [&](Json row) {
    row = withColumn(std::move(row), "version_label", label);
    row = withColumn(std::move(row), "content_markdown", content);
    return withColumn(std::move(row), "updated_at", nowIso());
  };
  if (draft) {
    updateRows(
        backend, kLegalDrafts, [&](const Json& row) { return textOf(row, "id") == id; }, change);
  } else {
    appendRow(backend, kLegalDrafts, change(Json{{"id", id}, {"document_key", document.key}}));
  }
  // Read back from the tables, so the reply shows the id that a reviewed publication must send as
  // expected_draft_id_input.
  return draftReply(backend, document);
}

// Writes the parsed instant again in UTC with milliseconds, so stored dates share one form
// whatever offset was sent.
std::string effectiveAtOf(const Json& params) {
  // Outside the try, so a missing value is refused in requiredTextParam's own words and not as a
  // malformed date.
  const std::string text = requiredTextParam(params, "effective_at_input");
  try {
    return kit::parseIso8601(text).toUtc().toIso8601(kit::IsoFraction::milliseconds);
  } catch (const std::exception&) {
    refuse("22023", "effective_at_input must be an ISO-8601 date-time");
  }
}

// The test looks for LEGAL_TODO in this refusal's message, as the editor does, so keep that word
// when changing the text.
void refuseTodo(const std::string& text) {
  if (text.find(kTodoMarker) != std::string::npos)
    refuse("P0001", "LEGAL_TODO placeholder remains in the document");
}

// The draft that a publication takes: it must exist, its label must be the one published, and no
// published version of the document may carry that label already.
Json draftToPublish(const FakeBackend& backend, const LegalDocumentRow& document, const std::string& label) {
  // The order of the checks decides the code a caller sees. With a v1.1 draft and v1.0 published,
  // a request for v1.0 gets 22023 for the wrong label, not 23505 for the duplicate.
  const std::optional<Json> draft = draftOf(backend, document.key);
  if (!draft) refuse("P0002", std::string("no draft of ") + document.key);
  if (textOf(*draft, "version_label") != label) refuse("22023", "version_label_input is not the draft's");
  // There is no language filter: a label published in any language is taken for this document,
  // while another document may still use it.
  const std::vector<Json> same = selectRows(backend, kPublishedLegalVersions, [&](const Json& row) {
    return textOf(row, "document_key") == document.key && textOf(row, "version_label") == label;
  });
  if (!same.empty()) refuse("23505", "version " + label + " is published already");
  refuseTodo(textOf(*draft, "content_markdown"));
  return *draft;
}

// Appends one row for one language and checks nothing itself, so callers must finish their checks
// first.
void publishVersion(FakeBackend& backend, const LegalDocumentRow& document, const char* language,
                    const std::string& label, const std::string& content, const std::string& effectiveAt,
                    const std::string& name) {
  appendRow(backend, kPublishedLegalVersions,
            Json{{"id", kit::uuidV4()},
                 {"document_key", document.key},
                 {"language_code", language},
                 {"display_name", name},
                 {"version_label", label},
                 {"content_markdown", content},
                 {"published_at", nowIso()},
                 {"effective_at", effectiveAt}});
}

// Rebuilds the table without that row; the other drafts keep their order.
void dropDraft(FakeBackend& backend, const std::string& id) {
  kit::JsonArrayBuilder kept;
  for (const Json& row : backend.rows(kLegalDrafts).elements())
    if (textOf(row, "id") != id) kept.push(row);
  backend.setTable(kLegalDrafts, kept.build());
}

// Adds a Polish row and leaves the rows of other languages as they are. Every check comes before
// the first write.
Json publishLegalDocument(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const LegalDocumentRow& document = legalDocumentOf(params);
  const std::string label = requiredTextParam(params, "version_label_input");
  const std::string effectiveAt = effectiveAtOf(params);
  const Json draft = draftToPublish(backend, document, label);
  publishVersion(backend, document, "pl", label, textOf(draft, "content_markdown"), effectiveAt,
                 document.name);
  // From here a second publication of the document gets P0002 until a new draft is saved.
  dropDraft(backend, textOf(draft, "id"));
  return summaries(backend);
}

// All refusals come before the first append, so a blank German text cannot leave the Polish and
// English versions published without it.
Json publishLocalizedLegalDocument(FakeBackend& backend, const CallContext& context, const Json& params) {
  requirePlatformOwner(backend, context);
  const LegalDocumentRow& document = legalDocumentOf(params);
  const std::string label = requiredTextParam(params, "version_label_input");
  const std::string effectiveAt = effectiveAtOf(params);
  const std::string expected = requiredTextParam(params, "expected_draft_id_input");
  // Called for its refusal when the approval reference is missing; the value does not go into the
  // published rows.
  requiredTextParam(params, "approval_ref_input");
  const Json draft = draftToPublish(backend, document, label);
  // Catches a draft that was published and started anew since the review, because the new one has
  // another id.
  if (textOf(draft, "id") != expected) refuse("40001", "the draft changed since the review");
  const std::string polish = textOf(draft, "content_markdown");
  // Catches an edit made under the same id. The digest covers the exact bytes, so one added line
  // break is enough for a refusal.
  if (kit::sha256Hex(polish) != requiredTextParam(params, "original_sha256_input"))
    refuse("22023", "the draft is not the reviewed Polish text");
  const Json translations = params["translations_input"];
  if (!translations.isObject()) refuse("22023", "translations_input must be an object");
  // Both translations must hold more than blanks, tabs and line breaks. The Polish text had its
  // placeholder check in draftToPublish, so just these two are searched here.
  for (const char* language : {"en", "de"}) {
    const Json text = translations[language];
    if (!text.isString() || text.asString().find_first_not_of(" \t\r\n") == std::string::npos)
      refuse("22023", std::string("translations_input.") + language + " is missing");
    refuseTodo(std::string(text.asString()));
  }
  publishVersion(backend, document, "pl", label, polish, effectiveAt, document.name);
  publishVersion(backend, document, "en", label, std::string(translations["en"].asString()), effectiveAt,
                 document.name);
  publishVersion(backend, document, "de", label, std::string(translations["de"].asString()), effectiveAt,
                 document.name);
  dropDraft(backend, textOf(draft, "id"));
  return summaries(backend);
}

// The ids are passed in and not generated, so that tests can name a draft.
Json demoDraft(const char* id, const char* key, const char* label, const char* content) {
  return Json{{"id", id},
              {"document_key", key},
              {"version_label", label},
              {"content_markdown", content},
              {"updated_at", "2026-02-10T10:30:00.000000Z"}};
}

// Stores the profile under the same reply names that saveOperatorProfile writes, since
// getOperatorProfile returns it unchanged.
void seedPlatformSettings(FakeBackend& backend) {
  backend.setTable(
      kOperatorProfile,
      Json::array({Json{{"id", "operator"},
                        {"profile", Json{{"legalName", "Talvaris Demo sp. z o.o."},
                                         {"tradeName", "Talvaris"},
                                         {"legalForm", "spółka z ograniczoną odpowiedzialnością"},
                                         {"addressLine", "ul. Przemysłowa 12"},
                                         {"addressComponents", Json{{"street", "ul. Przemysłowa"},
                                                                    {"buildingNumber", "12"},
                                                                    {"unitNumber", "4"}}},
                                         {"postalCode", "60-101"},
                                         {"city", "Poznań"},
                                         {"country", "Polska"},
                                         {"nip", "7791234567"},
                                         {"regon", "301234567"},
                                         {"krs", "0000123456"},
                                         {"contactEmail", "kontakt@demo.talvaris.test"},
                                         {"privacyEmail", "rodo@demo.talvaris.test"},
                                         {"supportEmail", "pomoc@demo.talvaris.test"}}}}}));
  // One draft per document. The cookie policy holds a placeholder, so publishing it is refused
  // with P0001. The test hashes its own copy of the dpa text, so the two must change together.
  backend.setTable(
      kLegalDrafts,
      Json::array(
          {demoDraft("1e9a0000-0000-4000-8000-000000000001", "terms", "v1.1",
                     "# Regulamin\n\nOperator: Talvaris Demo sp. z o.o.\n\n## Postanowienia ogólne\n\n"
                     "1. Serwis służy do prowadzenia **obsługi technicznej** urządzeń.\n"
                     "2. Reklamacje przyjmujemy pod adresem pomoc@demo.talvaris.test.\n"
                     "3. Szczegóły w [polityce prywatności](/polityka-prywatnosci).\n"),
           demoDraft("1e9a0000-0000-4000-8000-000000000002", "privacy_policy", "v1.1",
                     "# Polityka prywatności\n\nAdministratorem danych jest Talvaris Demo sp. z o.o.\n\n"
                     "- Kontakt w sprawie danych: rodo@demo.talvaris.test\n"),
           demoDraft("1e9a0000-0000-4000-8000-000000000003", "cookie_policy", "v1.0",
                     "# Polityka cookies\n\nAplikacja nie używa plików cookies ani trackerów.\n\n"
                     "Adres siedziby: LEGAL_TODO_ADDRESS\n"),
           demoDraft("1e9a0000-0000-4000-8000-000000000004", "dpa", "v1.0",
                     "# Umowa powierzenia\n\n## Przedmiot\n\nOperator przetwarza dane w imieniu "
                     "**organizacji**.\n")}));
}

// These names are what callers send, so a renamed handler is harmless but a renamed string breaks
// the call.
void installPlatformSettings(FakeBackend& backend) {
  onAreaRpc(backend, "platform_get_operator_profile", getOperatorProfile);
  onAreaRpc(backend, "platform_save_operator_profile_v2", saveOperatorProfile);
  onAreaRpc(backend, "platform_list_legal_documents", listLegalDocuments);
  onAreaRpc(backend, "platform_get_legal_document_draft", getLegalDocumentDraft);
  onAreaRpc(backend, "platform_save_legal_document_draft", saveLegalDocumentDraft);
  onAreaRpc(backend, "platform_publish_legal_document", publishLegalDocument);
  onAreaRpc(backend, "platform_publish_localized_legal_document", publishLocalizedLegalDocument);
}

}  // namespace

// The test world picks the area by this name; everything else here sits in the unnamed namespace
// and is reached through the two function pointers.
LocalArea platformSettingsArea() {
  return {.name = "platform_settings", .seed = seedPlatformSettings, .install = installPlatformSettings};
}

}  // namespace talvaris::localbackend
