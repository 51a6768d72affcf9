// The platform settings store over the backend's platform_... RPCs and the public legal read.
#include "src/legal/platform_settings_store.h"

#include <regex>

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/json/member_readers.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/backend_client_provider.h"
#include "src/legal/texts/legal_keyed_texts.h"

namespace talvaris {

namespace {

// Ties a key to its name in RPC parameters and replies, its public page path and its template.
// Both directions of the mapping read these rows, so they cannot drift apart.
struct LegalKeyRow {
  PlatformLegalDocumentKey key;
  std::string_view wire;
  std::string_view path;
  std::string_view templateKey;  // the Polish template's row in LegalTexts
};

// Searched from the top with the first match winning, so wire names and paths must stay unique.
// Paths are written without a trailing slash, because fromPublicPath removes one before it
// compares.
constexpr LegalKeyRow kLegalKeys[] = {
    {PlatformLegalDocumentKey::terms, "terms", "/regulamin", "templateTerms"},
    {PlatformLegalDocumentKey::privacyPolicy, "privacy_policy", "/polityka-prywatnosci",
     "templatePrivacyPolicy"},
    {PlatformLegalDocumentKey::cookiePolicy, "cookie_policy", "/polityka-cookies", "templateCookiePolicy"},
    {PlatformLegalDocumentKey::dataProcessingAgreement, "dpa", "/dpa", "templateDataProcessing"},
};

const LegalKeyRow& legalKeyRow(PlatformLegalDocumentKey key) {
  for (const LegalKeyRow& row : kLegalKeys) {
    if (row.key == key) return row;
  }
  // A key without a row gets the terms row, and with it the terms' wire name, path and template,
  // so a new enum value needs its own row above.
  return kLegalKeys[0];
}

// A version id as text (a number keeps its digits) or none for null; a blank one is refused.
std::optional<LegalDocumentVersionId> versionIdOf(const kit::Json& object, std::string_view key,
                                                  std::string_view context) {
  const kit::Json* value = rowValue(object, key, context);
  if (value == nullptr) return std::nullopt;
  // The id is compared and sent as text, so a reply with the number 42 and one with "42" give the
  // same id.
  std::optional<LegalDocumentVersionId> id = LegalDocumentVersionId::from(kit::json::textForm(*value));
  if (!id) throw kit::FormatError(kit::json::memberContext(context, key) + " must not be blank");
  return id;
}

// An absent text becomes an explicit null, so the parameter is still sent rather than left out.
kit::Json optionalTextJson(const std::optional<std::string>& text) {
  return text ? kit::Json(*text) : kit::Json(nullptr);
}

kit::Json legalKeyParams(PlatformLegalDocumentKey key) {
  return kit::Json{{"document_key_input", std::string(PlatformLegalDocumentKeyRpc::rpcValue(key))}};
}

PlatformLegalDocumentSummary readSummary(const kit::Json& row, const std::string& context) {
  kit::json::asObject(row, context);
  PlatformLegalDocumentSummary summary;
  summary.documentKey =
      PlatformLegalDocumentKeyRpc::parse(kit::json::requiredText(row, "documentKey", context));
  // Read for its check alone: a row without a display name is refused, but the summary does not
  // keep the name.
  kit::json::requiredText(row, "displayName", context);
  summary.draftVersionId = versionIdOf(row, "draftVersionId", context);
  summary.draftVersionLabel = kit::json::optionalText(row, "draftVersionLabel", context);
  summary.draftUpdatedAt = rowDateTimeIfAny(row, "draftUpdatedAt");
  summary.publishedVersionId = versionIdOf(row, "publishedVersionId", context);
  summary.publishedVersionLabel = kit::json::optionalText(row, "publishedVersionLabel", context);
  summary.effectiveAt = rowDateTimeIfAny(row, "effectiveAt");
  return summary;
}

// Being noreturn, it lets callers carry on after a failed check as if the value were good, with no
// dummy return.
[[noreturn]] void unexpectedPublicLegal() {
  throw kit::FormatError("Unexpected public legal document.");
}

// A free coroutine that takes the client by value: the shared pointer lives in the coroutine
// frame, so the client outlasts the wait even if the store is destroyed meanwhile. The other call
// helpers below do the same.
kit::Future<PlatformOperatorProfile> profileCall(std::shared_ptr<kit::backend::Client> client,
                                                 std::string name, kit::Json params) {
  const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
  co_return readPlatformOperatorProfile(reply);
}

// Shared by the listing and both publish calls, whose replies are all read as the list of
// summaries.
kit::Future<std::vector<PlatformLegalDocumentSummary>> summariesCall(
    std::shared_ptr<kit::backend::Client> client, std::string name, kit::Json params) {
  const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
  co_return readPlatformLegalDocumentSummaries(reply);
}

kit::Future<PlatformLegalDocumentDraft> draftCall(std::shared_ptr<kit::backend::Client> client,
                                                  std::string name, kit::Json params) {
  const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
  co_return readPlatformLegalDocumentDraft(reply);
}

kit::Future<std::optional<PublicLegalDocument>> publicDocumentCall(
    std::shared_ptr<kit::backend::Client> client, PlatformLegalDocumentKey key, std::string languageCode,
    kit::Json params) {
  const kit::Json reply = co_await client->rpc("public_get_legal_document", std::move(params));
  // Null means that there is no such published document and is a normal result; another reply that
  // is not an object is an error.
  if (reply.isNull()) co_return std::nullopt;
  if (!reply.isObject()) unexpectedPublicLegal();
  const kit::Json language = reply["languageCode"];
  // A null language counts as Polish, and a value that is not text becomes "", which matches no
  // real language code. When "de" was asked for and the reply has null, "pl" differs from "de" and
  // the call throws, so Polish text is not passed off as German.
  const std::string replyLanguage = language.isNull()     ? std::string("pl")
                                    : language.isString() ? std::string(language.asString())
                                                          : std::string();
  const kit::Json replyKey = reply["documentKey"];
  // The type test must come before asString. The key is compared exactly here, without the
  // trimming that parse does.
  if (replyLanguage != languageCode || !replyKey.isString() ||
      replyKey.asString() != PlatformLegalDocumentKeyRpc::rpcValue(key)) {
    unexpectedPublicLegal();
  }
  constexpr std::string_view context = "public legal document";
  PlatformLegalDocumentKeyRpc::parse(kit::json::requiredText(reply, "documentKey", context));
  PublicLegalDocument document{.displayName = kit::json::requiredText(reply, "displayName", context),
                               .versionLabel = kit::json::requiredText(reply, "versionLabel", context),
                               .contentMarkdown = kit::json::requiredText(reply, "contentMarkdown", context)};
  static constexpr std::string_view kDateKeys[] = {"publishedAt", "effectiveAt"};
  // Both dates must be present and parse, but neither is copied into the document.
  for (std::string_view dateKey : kDateKeys) {
    const std::string text = kit::json::requiredText(reply, dateKey, context);
    try {
      kit::parseIso8601(text);
    } catch (const std::exception&) {
      // Turns whatever the date parser throws into a FormatError that names the member, like the
      // other errors for a malformed reply.
      throw kit::FormatError(std::string(context) + ": " + std::string(dateKey) +
                             " must be an ISO-8601 date-time");
    }
  }
  co_return document;
}

[[noreturn]] void invalidReview(const char* message) {
  throw kit::FormatError(message);
}

}  // namespace

std::string_view PlatformLegalDocumentKeyRpc::rpcValue(PlatformLegalDocumentKey key) {
  return legalKeyRow(key).wire;
}

std::string_view PlatformLegalDocumentKeyRpc::publicPath(PlatformLegalDocumentKey key) {
  return legalKeyRow(key).path;
}

// Blanks around the name are ignored but case counts: " dpa " is found and "DPA" throws. The error
// carries the text as it was received, untrimmed.
PlatformLegalDocumentKey PlatformLegalDocumentKeyRpc::parse(std::string_view text) {
  const std::string_view trimmed = kit::text::trim(text);
  for (const LegalKeyRow& row : kLegalKeys) {
    if (row.wire == trimmed) return row.key;
  }
  throw kit::ArgumentError("document_key: " + std::string(text));
}

std::optional<PlatformLegalDocumentKey> PlatformLegalDocumentKeyRpc::fromPublicPath(std::string_view path) {
  // Drops one trailing slash, so "/dpa/" finds "/dpa", while "/dpa//" becomes "/dpa/" and finds
  // nothing. The size test keeps "/" whole and keeps back() from being called on an empty path.
  if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  for (const LegalKeyRow& row : kLegalKeys) {
    if (row.path == path) return row.key;
  }
  return std::nullopt;
}

// Looks for the marker anywhere in the text, with case counting. A review whose text still holds
// one is refused by LegalDocumentReview::fromJson.
bool legalDocumentContainsTodo(std::string_view text) {
  return text.find("LEGAL_TODO_") != std::string_view::npos;
}

// The template is Polish whatever language the user has, since the lookup goes through the Polish
// text of the keyed table.
std::string_view legalDocumentTemplate(PlatformLegalDocumentKey key) {
  return polishText(legalKeyedTextTable(), legalKeyRow(key).templateKey);
}

// Both publish calls send their date through here, so the offset of the given time does not
// matter: noon at +02:00 is sent as 10:00 UTC, with three fraction digits.
std::string legalEffectiveAtWire(const kit::DateTime& effectiveAt) {
  return effectiveAt.toUtc().toIso8601(kit::IsoFraction::milliseconds);
}

PlatformOperatorProfile readPlatformOperatorProfile(const kit::Json& reply) {
  constexpr std::string_view context = "operator profile";
  kit::json::asObject(reply, context);
  PlatformOperatorProfile profile;
  // The legal and trade names are plain strings and need a fallback when absent. The other texts
  // stay optional, so an absent one goes back as null when the profile is saved.
  profile.legalName = kit::json::optionalText(reply, "legalName", context).value_or("");
  profile.tradeName = kit::json::optionalText(reply, "tradeName", context).value_or("Talvaris");
  profile.legalForm = kit::json::optionalText(reply, "legalForm", context);
  profile.addressLine = kit::json::optionalText(reply, "addressLine", context);
  profile.addressComponents = PostalAddress::fromJson(reply["addressComponents"]);
  profile.postalCode = kit::json::optionalText(reply, "postalCode", context);
  profile.city = kit::json::optionalText(reply, "city", context);
  profile.country = kit::json::optionalText(reply, "country", context);
  profile.nip = kit::json::optionalText(reply, "nip", context);
  profile.regon = kit::json::optionalText(reply, "regon", context);
  profile.krs = kit::json::optionalText(reply, "krs", context);
  profile.contactEmail = kit::json::optionalText(reply, "contactEmail", context);
  profile.privacyEmail = kit::json::optionalText(reply, "privacyEmail", context);
  profile.supportEmail = kit::json::optionalText(reply, "supportEmail", context);
  return profile;
}

std::vector<PlatformLegalDocumentSummary> readPlatformLegalDocumentSummaries(const kit::Json& reply) {
  std::vector<PlatformLegalDocumentSummary> summaries;
  // A reply that is not an array, null included, gives an empty list. Inside an array the reading
  // is strict: one row with an unknown document key makes the whole call throw.
  if (!reply.isArray()) return summaries;
  std::size_t index = 0;
  for (const kit::Json& row : reply.elements()) {
    // The row's position, counted from 0, goes into the context so that an error names the row it
    // came from.
    summaries.push_back(readSummary(row, "legal document summary [" + std::to_string(index++) + "]"));
  }
  return summaries;
}

PlatformLegalDocumentDraft readPlatformLegalDocumentDraft(const kit::Json& reply) {
  constexpr std::string_view context = "legal document draft";
  kit::json::asObject(reply, context);
  // The key is not stored in the draft; it is needed below to choose the template.
  const PlatformLegalDocumentKey key =
      PlatformLegalDocumentKeyRpc::parse(kit::json::requiredText(reply, "documentKey", context));
  kit::json::requiredText(reply, "displayName", context);
  PlatformLegalDocumentDraft draft;
  draft.versionLabel = kit::json::optionalText(reply, "versionLabel", context).value_or("v1.0");
  draft.contentMarkdown = kit::json::optionalText(reply, "contentMarkdown", context).value_or("");
  // Absent content was turned into "" just above, so absent and empty content both start from the
  // template. This also holds for the reply to a save: if it comes back with empty content, the
  // caller gets the template.
  if (draft.contentMarkdown.empty()) draft.contentMarkdown = std::string(legalDocumentTemplate(key));
  draft.versionId = versionIdOf(reply, "versionId", context);
  draft.publishedVersionLabel = kit::json::optionalText(reply, "publishedVersionLabel", context);
  // This id and the date after it are read for their checks and then dropped; a blank published id
  // throws although the draft does not carry it.
  versionIdOf(reply, "publishedVersionId", context);
  rowDateTimeIfAny(reply, "updatedAt");
  return draft;
}

// Accepts a review as a whole or throws. The header must fit the requested key, then the label,
// approval and both maps are checked, then each language's text against its digest. The result is
// returned only after all of that, so no caller sees a partly checked review.
LegalDocumentReview LegalDocumentReview::fromJson(std::string_view text, PlatformLegalDocumentKey key) {
  const kit::Json value = kit::json::parseStrict(text, "legal review");
  // Members are looked up only on an object; for other JSON both values become null and the test
  // below refuses it.
  const kit::Json schema = value.isObject() ? value["schemaVersion"] : kit::Json(nullptr);
  const kit::Json documentKey = value.isObject() ? value["documentKey"] : kit::Json(nullptr);
  if (!value.isObject() || kit::json::intIfWithin(schema) != 1 || !documentKey.isString() ||
      documentKey.asString() != PlatformLegalDocumentKeyRpc::rpcValue(key)) {
    invalidReview("Unexpected reviewed legal document.");
  }
  // Static, so the pattern is compiled once, on the first call. It takes 1 to 80 letters, digits,
  // dots, underscores or hyphens: "v1.0" passes, while "v 1" and an empty label do not.
  static const std::regex labelPattern("^[A-Za-z0-9._-]{1,80}$", std::regex::ECMAScript);
  const kit::Json label = value["versionLabel"];
  const kit::Json approval = value["approvalRef"];
  const kit::Json content = value["content"];
  const kit::Json digests = value["sha256"];
  // Each type test stands before the asString that depends on it. The approval limit counts UTF-16
  // units, so a character outside the basic plane counts as two, and exactly 240 units still pass.
  if (!label.isString() || !std::regex_match(std::string(label.asString()), labelPattern) ||
      !approval.isString() || kit::text::isBlank(approval.asString()) ||
      kit::text::utf16Length(approval.asString()) > 240 || !content.isObject() || !digests.isObject()) {
    invalidReview("Invalid legal review.");
  }
  LegalDocumentReview review;
  // All three languages are required, and a single failing one rejects the review.
  for (const char* language : {"pl", "en", "de"}) {
    const kit::Json entry = content[language];
    const kit::Json digest = digests[language];
    // The digest covers the exact bytes of the text, so even a changed line ending is refused.
    // Missing, blank and unfinished texts end in the same error as a digest that differs.
    if (!entry.isString() || kit::text::isBlank(entry.asString()) ||
        legalDocumentContainsTodo(entry.asString()) || !digest.isString() ||
        kit::sha256Hex(entry.asString()) != digest.asString()) {
      invalidReview("Reviewed text checksum differs.");
    }
    review.texts_[language] = std::string(entry.asString());
  }
  review.versionLabel_ = std::string(label.asString());
  review.approvalRef_ = std::string(approval.asString());
  // The loop has already shown that this digest is text and matches. Only the Polish one is kept,
  // because publishing sends it in place of the Polish text, while the translations are sent in
  // full.
  review.polishSha256_ = std::string(digests["pl"].asString());
  return review;
}

SupabasePlatformSettingsStore::SupabasePlatformSettingsStore(std::shared_ptr<kit::backend::Client> client)
    : client_(std::move(client)) {}

kit::Future<PlatformOperatorProfile> SupabasePlatformSettingsStore::getOperatorProfile() {
  return profileCall(client_, "platform_get_operator_profile", kit::Json::object());
}

// Sends every field each time, not just the changed ones, so the caller must pass a complete
// profile. The returned profile is read from the reply and is not an echo of the argument.
kit::Future<PlatformOperatorProfile> SupabasePlatformSettingsStore::saveOperatorProfile(
    PlatformOperatorProfile profile) {
  kit::JsonObjectBuilder params;
  params.set("legal_name_input", profile.legalName);
  params.set("trade_name_input", profile.tradeName);
  params.set("legal_form_input", optionalTextJson(profile.legalForm));
  params.set("address_line_input", optionalTextJson(profile.addressLine));
  // A missing address is sent as an empty object, unlike the texts, which become null.
  params.set("address_components_input",
             profile.addressComponents ? profile.addressComponents->toJson() : kit::Json::object());
  params.set("postal_code_input", optionalTextJson(profile.postalCode));
  params.set("city_input", optionalTextJson(profile.city));
  params.set("country_input", optionalTextJson(profile.country));
  params.set("nip_input", optionalTextJson(profile.nip));
  params.set("regon_input", optionalTextJson(profile.regon));
  params.set("krs_input", optionalTextJson(profile.krs));
  params.set("contact_email_input", optionalTextJson(profile.contactEmail));
  params.set("privacy_email_input", optionalTextJson(profile.privacyEmail));
  params.set("support_email_input", optionalTextJson(profile.supportEmail));
  return profileCall(client_, "platform_save_operator_profile_v2", params.build());
}

kit::Future<std::vector<PlatformLegalDocumentSummary>> SupabasePlatformSettingsStore::listLegalDocuments() {
  return summariesCall(client_, "platform_list_legal_documents", kit::Json::object());
}

kit::Future<PlatformLegalDocumentDraft> SupabasePlatformSettingsStore::getLegalDocumentDraft(
    PlatformLegalDocumentKey key) {
  return draftCall(client_, "platform_get_legal_document_draft", legalKeyParams(key));
}

kit::Future<PlatformLegalDocumentDraft> SupabasePlatformSettingsStore::saveLegalDocumentDraft(
    PlatformLegalDocumentKey key, std::string contentMarkdown, std::string versionLabel) {
  kit::JsonObjectBuilder params;
  params.set("document_key_input", std::string(PlatformLegalDocumentKeyRpc::rpcValue(key)));
  params.set("content_markdown_input", std::move(contentMarkdown));
  params.set("version_label_input", std::move(versionLabel));
  return draftCall(client_, "platform_save_legal_document_draft", params.build());
}

// Sends neither the content nor a draft id, only the key, the label and the date;
// publishReviewedLegalDocument names the exact draft.
kit::Future<std::vector<PlatformLegalDocumentSummary>> SupabasePlatformSettingsStore::publishLegalDocument(
    PlatformLegalDocumentKey key, std::string versionLabel, kit::DateTime effectiveAt) {
  kit::JsonObjectBuilder params;
  params.set("document_key_input", std::string(PlatformLegalDocumentKeyRpc::rpcValue(key)));
  params.set("version_label_input", std::move(versionLabel));
  params.set("effective_at_input", legalEffectiveAtWire(effectiveAt));
  return summariesCall(client_, "platform_publish_legal_document", params.build());
}

kit::Future<std::vector<PlatformLegalDocumentSummary>>
SupabasePlatformSettingsStore::publishReviewedLegalDocument(PlatformLegalDocumentKey key,
                                                            LegalDocumentVersionId draftId,
                                                            LegalDocumentReview review,
                                                            kit::DateTime effectiveAt) {
  kit::JsonObjectBuilder params;
  params.set("document_key_input", std::string(PlatformLegalDocumentKeyRpc::rpcValue(key)));
  // The draft id and the Polish digest tell the backend which draft and which wording the review
  // was made for.
  params.set("expected_draft_id_input", draftId.value());
  params.set("original_sha256_input", review.polishSha256());
  // Holds English and German only; Polish is the original and is represented by its digest above.
  kit::JsonObjectBuilder translations;
  translations.set("en", review.english());
  translations.set("de", review.german());
  params.set("translations_input", translations.build());
  params.set("approval_ref_input", review.approvalRef());
  params.set("version_label_input", review.versionLabel());
  params.set("effective_at_input", legalEffectiveAtWire(effectiveAt));
  return summariesCall(client_, "platform_publish_localized_legal_document", params.build());
}

kit::Future<std::optional<PublicLegalDocument>> SupabasePlatformSettingsStore::getPublishedLegalDocument(
    PlatformLegalDocumentKey key, std::string languageCode) {
  kit::JsonObjectBuilder params;
  params.set("document_key_input", std::string(PlatformLegalDocumentKeyRpc::rpcValue(key)));
  // Polish is asked for by leaving the locale out, which fits publicDocumentCall reading a null
  // reply language as "pl".
  if (languageCode != "pl") params.set("locale_input", languageCode);
  // The code is passed on so that the reply's language can be checked against it. It can be moved
  // here because the parameters were filled in the statement before.
  return publicDocumentCall(client_, key, std::move(languageCode), params.build());
}

const kit::Provider<std::shared_ptr<PlatformSettingsStore>> platformSettingsStoreProvider =
    kit::Provider<std::shared_ptr<PlatformSettingsStore>>([](kit::Ref& ref) {
      // Converts to the interface pointer, so users of the provider depend on
      // PlatformSettingsStore and not on this implementation.
      return std::shared_ptr<PlatformSettingsStore>(
          std::make_shared<SupabasePlatformSettingsStore>(ref.watch(backendClientProvider)));
    }).named("platformSettingsStoreProvider");

}  // namespace talvaris
