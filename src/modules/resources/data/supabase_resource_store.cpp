// The resource ports over the backend's resource RPCs and the "resource-documents" function.
#include "src/modules/resources/data/supabase_resource_store.h"

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/document.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/document_download.h"
#include "src/backend_adapters/document_rpc.h"
#include "src/backend_adapters/document_upload.h"
#include "src/backend_adapters/row_id_reader.h"

namespace talvaris::resources {
namespace {

// Upper bounds on the size of a reply: 50 records pass and 51 fail the whole page, and likewise 30
// search candidates pass and 31 fail. They are checked on what comes back and are not sent as
// parameters, so a backend that starts returning more rows makes these calls fail until the
// numbers here follow.
constexpr std::size_t kResourcePageLimit = 50;
constexpr std::size_t kCandidateLimit = 30;
// Marks a refusal message that names the offending field; callResourceRpc strips it off and keeps
// the rest.
constexpr const char* kFieldPrefix = "resources.";

// The kind is tested before the value is read, so a missing member, a null or the string "1" gives
// false, not a failed conversion.
bool isSchemaOne(const kit::Json* value) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer && value->asInt() == 1;
}

// Used to compare an id echoed in a reply with the one sent. An absent or non-string member counts
// as a mismatch, so a reply that leaves the id out is refused like one that carries a foreign id.
bool isTextEqual(const kit::Json* value, std::string_view expected) {
  return value != nullptr && value->isString() && value->asString() == expected;
}

bool isList(const kit::Json* value) {
  return value != nullptr && value->isArray();
}

// Gives all resource replies and their nested rows the same object check and error text. The
// result is a value of its own: callers keep it in a local because the pointers they get from
// find() refer into it.
kit::Json envelope(const kit::Json& value) {
  return adapterObject(value, "Invalid resource envelope");
}

// One resource RPC: the raw reply; a refusal becomes a WriteFailure.
kit::Future<kit::Json> callResourceRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                       kit::Json params) {
  // The throw at the end is reached only through the catch block, which overwrites this starting
  // value; a successful call has already returned. Errors other than BackendError are not caught
  // here and reach the caller unchanged.
  WriteOutcome kind = WriteOutcome::unavailable;
  std::optional<std::string> field;
  try {
    kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    co_return reply;
  } catch (const kit::backend::BackendError& error) {
    kind = resourceRefusalKind(error.code());
    const std::string& message = error.message();
    // The field is taken only for code 22023 and only when the prefix stands at the very start of
    // the message. "resources.name" gives the field "name"; the same message under 23514 still
    // maps to the invalid kind but carries no field.
    if (error.code() == "22023" && message.rfind(kFieldPrefix, 0) == 0)
      field = message.substr(std::string_view(kFieldPrefix).size());
  }
  throw WriteFailure(kind, std::move(field));
}

// Shared by get, list and forTarget. With a resource id the record has to be exactly that one;
// without it, as for rows of a list, only the organization is compared. One foreign row throws, so
// the whole list fails and no partial result is returned.
ResourceRecord recordOf(const kit::Json& value, const OrganizationId& organizationId,
                        const std::optional<ResourceId>& resourceId) {
  ResourceRecord record = ResourceRecord::fromJson(envelope(value));
  if (record.organizationId != organizationId || (resourceId && record.id != *resourceId))
    throw kit::FormatError("Invalid resource scope");
  return record;
}

ResourcePlace placeOf(const kit::Json& value) {
  const kit::Json object = envelope(value);
  const kit::Json* id = object.find("id");
  const kit::Json* name = object.find("name");
  // Absent, null and string are all accepted; a number or an object is not. The two members
  // checked this way are tested for type only and are not copied into the ResourcePlace.
  const auto optional = [&object](const char* key) {
    const kit::Json* member = object.find(key);
    return member == nullptr || member->isNull() || member->isString();
  };
  std::optional<ResourcePlaceId> placeId =
      id != nullptr && id->isString() ? ResourcePlaceId::from(id->asString()) : std::nullopt;
  if (!placeId || name == nullptr || !name->isString() || !optional("propertyId") || !optional("parentId"))
    throw kit::FormatError("Invalid place");
  return ResourcePlace{.id = std::move(*placeId), .name = std::string(name->asString())};
}

// Reads one link in two steps: first the members every link must have, then the reference, if
// there is one. A link whose target is unavailable still comes back, with its id and namespace but
// without a reference, so callers have to test for that.
ResourceLink linkOf(const kit::Json& value) {
  const kit::Json object = envelope(value);
  const kit::Json* id = object.find("id");
  const kit::Json* ns = object.find("namespace");
  const kit::Json* target = object.find("targetId");
  const kit::Json* available = object.find("available");
  const kit::Json* reference = object.find("reference");
  const bool hasReference = reference != nullptr && !reference->isNull();
  std::optional<ResourceLinkId> linkId =
      id != nullptr && id->isString() ? ResourceLinkId::from(id->asString()) : std::nullopt;
  // The last condition ties the flag to the data: available true needs a reference, available
  // false needs it absent or null. Either half alone is a malformed link. The namespace is checked
  // here as well, before it is used to build the target below.
  if (!linkId || ns == nullptr || !ns->isString() || !isResourceNamespace(ns->asString()) ||
      target == nullptr || !target->isString() || available == nullptr || !available->isBool() ||
      available->asBool() != hasReference)
    throw kit::FormatError("Invalid resource link");
  ResourceLink link{.id = std::move(*linkId), .namespaceName = std::string(ns->asString())};
  if (hasReference) {
    ResourceReference read = ResourceReference::fromJson(envelope(*reference));
    // The target is stated twice in the reply, once as namespace plus targetId and once inside the
    // reference. Both have to agree, otherwise the link would show the details of a different
    // target.
    if (read.target != ResourceLinkTarget::from(link.namespaceName, target->asString()))
      throw kit::FormatError("Resource link scope mismatch");
    link.reference = std::move(read);
  }
  return link;
}

// The document RPC's reply; a refusal becomes a ResourceDocumentFailure.
kit::Future<kit::Json> callDocumentRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                       kit::Json params) {
  // Same shape as callResourceRpc, but the failure carries a text code in place of a WriteOutcome,
  // and the backend's message is not read. The client is held by value, so it stays alive while
  // the call is suspended.
  std::string code;
  try {
    kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    co_return reply;
  } catch (const kit::backend::BackendError& error) {
    code = resourceDocumentRefusalCode(error.code());
  }
  throw ResourceDocumentFailure(code);
}

// Returns the exception instead of throwing it, the form in which upload and download hand it over
// as their TransferFailure. This way the shared transfer code can report its failures as
// ResourceDocumentFailure without knowing that type.
std::exception_ptr documentFailure(std::string code) {
  return std::make_exception_ptr(ResourceDocumentFailure(std::move(code)));
}

}  // namespace

// Works in two steps: the table groups backend codes under a name, and the name selects the
// outcome. For example 23505 gives "invalid" and so WriteOutcome::invalid, while P5240 gives
// "blocked". The names in the table and in the comparisons must stay the same; a name that matches
// none of them ends as unavailable.
WriteOutcome resourceRefusalKind(std::string_view code) {
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "denied"},
       {{"40001"}, "conflict"},
       {{"P5240"}, "blocked"},
       {{"22023", "22P02", "22007", "22008", "23514", "23505", "23502"}, "invalid"}},
      "unavailable");
  const std::string& name = table.map(code);
  if (name == "denied") return WriteOutcome::denied;
  if (name == "conflict") return WriteOutcome::conflict;
  if (name == "blocked") return WriteOutcome::blocked;
  if (name == "invalid") return WriteOutcome::invalid;
  return WriteOutcome::unavailable;
}

// The table is built once, on the first call, and reused. Its argument is the same word that
// starts the codes written out by hand in upload and download, so callers see one family of codes.
std::string resourceDocumentRefusalCode(std::string_view code) {
  static const RefusalCodeTable table = documentRefusalCodes("resource_documents");
  return table.map(code);
}

kit::Future<ResourcePage> SupabaseResourceStore::list(std::optional<ResourceId> afterId, bool archived,
                                                      std::optional<ResourceKind> kind,
                                                      OrganizationId organizationId, std::string query) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  // A missing filter is sent as an explicit null, not left out of the parameters; afterId is
  // passed through idOrNull for the same purpose.
  params.set("kind_input", kind ? kit::Json(resourceKindName(*kind)) : kit::Json(nullptr));
  params.set("query_input", query);
  params.set("archived_input", archived);
  params.set("after_id_input", idOrNull(afterId));
  const kit::Json reply = envelope(co_await callResourceRpc(client_, "list_my_resources", params.build()));
  const kit::Json* records = reply.find("records");
  const kit::Json* cursor = reply.find("nextCursor");
  const kit::Json* readOnly = reply.find("readOnly");
  // The cursor may be absent or null, which both mean there is no further page. readOnly may be
  // absent but not null: a null there is neither missing nor a bool and fails the page.
  if (!isSchemaOne(reply.find("schemaVersion")) ||
      !isTextEqual(reply.find("organizationId"), organizationId.value()) || !isList(records) ||
      !(cursor == nullptr || cursor->isNull() || cursor->isString()) ||
      !(readOnly == nullptr || readOnly->isBool()))
    throw kit::FormatError("Invalid resource page");
  ResourcePage page;
  page.items.reserve(records->size());
  for (const kit::Json& value : records->elements())
    page.items.push_back(recordOf(value, organizationId, {}));
  // The set drops repeated ids, so a difference in size reveals a duplicate: ids A, B, A give
  // three items but a set of two, and the page is refused. Callers may therefore treat ids as
  // unique within one page.
  std::set<ResourceId> ids;
  for (const ResourceRecord& record : page.items) ids.insert(record.id);
  if (page.items.size() > kResourcePageLimit || ids.size() != page.items.size())
    throw kit::FormatError("Invalid resource cursor");
  // A cursor has to be the id of the last record on its page. With records A, B, C the cursor "C"
  // is accepted, while "B", or any cursor on an empty page, is refused. A caller passes nextCursor
  // back as afterId, so a wrong one would repeat or skip records.
  if (cursor != nullptr && cursor->isString()) {
    if (page.items.empty() || page.items.back().id != cursor->asString())
      throw kit::FormatError("Invalid resource cursor");
    page.nextCursor = page.items.back().id;
  }
  page.readOnly = readOnly != nullptr && readOnly->asBool();
  co_return page;
}

kit::Future<ResourceRecord> SupabaseResourceStore::get(OrganizationId organizationId, ResourceId resourceId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("resource_id_input", resourceId.value());
  const kit::Json reply = co_await callResourceRpc(client_, "get_my_resource", params.build());
  // Both ids from the request go into the check, so a reply about another resource of the same
  // organization is refused too.
  co_return recordOf(reply, organizationId, resourceId);
}

kit::Future<ResourceReceipt> SupabaseResourceStore::command(
    kit::Json changes, std::optional<std::int64_t> expectedRevision, std::string operation,
    OrganizationId organizationId, std::string requestId, std::optional<ResourceId> resourceId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("request_id_input", requestId);
  params.set("operation_input", operation);
  params.set("resource_id_input", idOrNull(resourceId));
  // Null stands for "no revision expected"; a value of 0 would be sent as the number 0, which is
  // not the same thing.
  params.set("expected_revision_input", expectedRevision ? kit::Json(*expectedRevision) : kit::Json(nullptr));
  params.set("changes_input", std::move(changes));
  const kit::Json reply =
      envelope(co_await callResourceRpc(client_, "apply_my_resource_command", params.build()));
  const kit::Json* id = reply.find("resourceId");
  const kit::Json* revision = reply.find("revision");
  const kit::Json* replayed = reply.find("replayed");
  std::optional<ResourceId> replied =
      id != nullptr && id->isString() ? ResourceId::from(id->asString()) : std::nullopt;
  // For an existing resource the receipt must name that same resource. For a create there is
  // nothing to compare with, so any well-formed id is accepted as the new one. The revision must
  // be an integer of at least 1 and replayed a bool; both are checked but not passed on, since the
  // receipt built here is given just the id.
  if (!isSchemaOne(reply.find("schemaVersion")) || !replied || (resourceId && *replied != *resourceId) ||
      revision == nullptr || revision->kind() != kit::Json::Kind::integer || revision->asInt() < 1 ||
      replayed == nullptr || !replayed->isBool())
    throw kit::FormatError("Invalid resource receipt");
  co_return ResourceReceipt{.resourceId = std::move(*replied)};
}

kit::Future<std::vector<ResourcePlace>> SupabaseResourceStore::places(OrganizationId organizationId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  const kit::Json reply =
      envelope(co_await callResourceRpc(client_, "list_my_resource_places", params.build()));
  const kit::Json* places = reply.find("places");
  if (!isSchemaOne(reply.find("schemaVersion")) || !isList(places)) throw kit::FormatError("Invalid places");
  std::vector<ResourcePlace> result;
  result.reserve(places->size());
  // A single malformed place throws out of the loop and fails the whole call; nothing is skipped
  // silently.
  for (const kit::Json& value : places->elements()) result.push_back(placeOf(value));
  co_return result;
}

kit::Future<ResourcePlaceId> SupabaseResourceStore::createPlace(std::string name,
                                                                OrganizationId organizationId,
                                                                std::optional<ResourceId> propertyId,
                                                                std::string requestId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("name_input", name);
  params.set("request_id_input", requestId);
  params.set("property_id_input", idOrNull(propertyId));
  // Sent as null on each call; the property id is the one relation a caller can set for a new
  // place.
  params.set("parent_id_input", nullptr);
  // This reply is a bare JSON string holding the new id, not an object, so it does not go through
  // envelope.
  const kit::Json reply = co_await callResourceRpc(client_, "create_my_resource_place", params.build());
  std::optional<ResourcePlaceId> place =
      reply.isString() ? ResourcePlaceId::from(reply.asString()) : std::nullopt;
  if (!place) throw kit::FormatError("Invalid place receipt");
  co_return std::move(*place);
}

kit::Future<std::vector<ResourceRecord>> SupabaseResourceStore::forTarget(ResourceLinkTarget target,
                                                                          OrganizationId organizationId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("namespace_input", target.namespaceName());
  params.set("target_id_input", target.idText());
  const kit::Json reply =
      envelope(co_await callResourceRpc(client_, "list_my_referenced_resources", params.build()));
  const kit::Json* records = reply.find("records");
  if (!isSchemaOne(reply.find("schemaVersion")) ||
      !isTextEqual(reply.find("organizationId"), organizationId.value()) || !isList(records))
    throw kit::FormatError("Invalid referenced resources");
  std::vector<ResourceRecord> result;
  result.reserve(records->size());
  // No resource id is expected for these rows, hence the empty last argument; the organization is
  // still compared for each record.
  for (const kit::Json& value : records->elements()) result.push_back(recordOf(value, organizationId, {}));
  co_return result;
}

kit::Future<std::vector<ResourceLink>> SupabaseResourceStore::links(OrganizationId organizationId,
                                                                    ResourceId resourceId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("resource_id_input", resourceId.value());
  const kit::Json reply =
      envelope(co_await callResourceRpc(client_, "get_my_resource_links", params.build()));
  const kit::Json* links = reply.find("links");
  if (!isSchemaOne(reply.find("schemaVersion")) || !isList(links))
    throw kit::FormatError("Invalid resource links");
  std::vector<ResourceLink> result;
  result.reserve(links->size());
  for (const kit::Json& value : links->elements()) result.push_back(linkOf(value));
  co_return result;
}

kit::Future<std::optional<std::vector<ResourceReference>>> SupabaseResourceStore::searchReferences(
    std::string namespaceName, OrganizationId organizationId, std::string query) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("namespace_input", namespaceName);
  params.set("query_input", query);
  const kit::Json reply =
      envelope(co_await callResourceRpc(client_, "search_my_resource_references", params.build()));
  const kit::Json* available = reply.find("available");
  const kit::Json* items = reply.find("items");
  // An unavailable namespace must come with an empty list. Items next to available false
  // contradict each other and are refused, so they cannot be dropped unnoticed by the nullopt
  // return below.
  if (available == nullptr || !available->isBool() || !isList(items) ||
      (!available->asBool() && !items->empty()))
    throw kit::FormatError("Invalid resource candidates");
  std::vector<ResourceReference> result;
  result.reserve(items->size());
  for (const kit::Json& value : items->elements())
    result.push_back(ResourceReference::fromJson(envelope(value)));
  if (result.size() > kCandidateLimit) throw kit::FormatError("Resource candidate scope mismatch");
  // Each candidate must belong to the namespace that was searched; a single one from elsewhere
  // fails the whole search.
  for (const ResourceReference& reference : result) {
    if (reference.target.namespaceName() != namespaceName)
      throw kit::FormatError("Resource candidate scope mismatch");
  }
  // Keeps two outcomes apart: nullopt means the namespace cannot be searched, an empty vector
  // means it can but nothing matched. Callers should not fold them together.
  if (!available->asBool()) co_return std::nullopt;
  co_return result;
}

kit::Future<kit::Json> SupabaseResourceStore::history(OrganizationId organizationId, ResourceId resourceId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("resource_id_input", resourceId.value());
  const kit::Json reply =
      envelope(co_await callResourceRpc(client_, "get_my_resource_history", params.build()));
  // Checks the frame only: version, resource id, and that both lists are arrays. The entries
  // inside are not examined, so whoever reads the returned JSON has to check each of them.
  if (!isSchemaOne(reply.find("schemaVersion")) ||
      !isTextEqual(reply.find("resourceId"), resourceId.value()) || !isList(reply.find("history")) ||
      !isList(reply.find("readings")))
    throw kit::FormatError("Invalid resource history");
  co_return reply;
}

kit::Future<ResourceDocumentPage> SupabaseResourceDocumentStore::list(
    std::optional<ResourceDocumentId> afterId, bool includeArchived, OrganizationId organizationId,
    ResourceId resourceId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("resource_id_input", resourceId.value());
  params.set("after_id_input", idOrNull(afterId));
  params.set("include_archived_input", includeArchived);
  const kit::Json reply = co_await callDocumentRpc(client_, "list_my_resource_documents", params.build());
  // The reply is passed on as received; the reader gets the organization and resource of the
  // request along with it to compare against.
  co_return readResourceDocumentPage(reply, organizationId, resourceId);
}

kit::Future<ResourceDocumentDetail> SupabaseResourceDocumentStore::get(
    std::optional<std::int64_t> afterVersion, ResourceDocumentId documentId, OrganizationId organizationId,
    ResourceId resourceId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("resource_id_input", resourceId.value());
  params.set("document_id_input", documentId.value());
  // Without afterVersion a null is sent, in the same way as a missing afterId in list.
  params.set("after_version_input", afterVersion ? kit::Json(*afterVersion) : kit::Json(nullptr));
  const kit::Json reply = co_await callDocumentRpc(client_, "get_my_resource_document", params.build());
  co_return readResourceDocumentDetail(reply, organizationId, resourceId, documentId);
}

kit::Future<ResourceDocument> SupabaseResourceDocumentStore::command(
    std::string command, ResourceDocumentId documentId, std::int64_t expectedRevision,
    OrganizationId organizationId, kit::Json payload, std::string requestId, ResourceId resourceId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("resource_id_input", resourceId.value());
  params.set("document_id_input", documentId.value());
  params.set("expected_revision_input", expectedRevision);
  params.set("request_id_input", requestId);
  params.set("command_input", command);
  params.set("payload_input", std::move(payload));
  const kit::Json reply =
      co_await callDocumentRpc(client_, "apply_my_resource_document_command", params.build());
  // The document id is known here, so it is passed to the reader as the expected one, unlike an
  // upload that creates a new document.
  co_return readSingleResourceDocument(reply, organizationId, resourceId, documentId);
}

kit::Future<ResourceDocument> SupabaseResourceDocumentStore::upload(
    std::string bytes, std::optional<ResourceDocumentId> documentId, std::int64_t expectedRevision,
    std::string fileName, ResourceDocumentKind kind, OrganizationId organizationId, std::string requestId,
    ResourceId resourceId) {
  // Empty content and content above the limit are refused before any request is made; exactly
  // kResourceDocumentMaxBytes bytes still pass. The exception reaches the caller when it awaits
  // the future, as this is a coroutine.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(kResourceDocumentMaxBytes))
    throw ResourceDocumentFailure("resource_documents.invalid_file");
  // The ids are copied because the receipt reader below needs them again, while requestId and
  // fileName are moved and must not be used after this point. An absent documentId stays absent
  // and stands for a new document.
  DocumentUpload upload{
      .organizationId = organizationId,
      .parentId = resourceId.value(),
      .documentId = documentId ? std::optional<std::string>(documentId->value()) : std::nullopt,
      .expectedRevision = expectedRevision,
      .requestId = std::move(requestId),
      .kind = resourceDocumentKindName(kind),
      .fileName = std::move(fileName)};
  // The shared upload code works with the view returned by the reader, whereas this method has to
  // return the full document. The reader therefore stores the parsed document here on its way. It
  // captures stored by reference, which holds because this coroutine stays suspended until the
  // upload finishes; the reader must not be kept or called after that. If it runs more than once,
  // the last receipt counts.
  std::optional<ResourceDocument> stored;
  DocumentReceiptReader read = [&stored, organizationId, resourceId, documentId](const kit::Json& value) {
    stored = readSingleResourceDocument(value, organizationId, resourceId, documentId);
    return stored->view();
  };
  TransferFailure failure = documentFailure;
  co_await uploadDocument(client_, resourceDocumentsChannel(), std::move(upload), std::move(bytes),
                          std::move(read), std::move(failure));
  // Relies on uploadDocument having called the reader before it completes normally; a failed
  // upload throws at the co_await and does not get here.
  co_return std::move(*stored);
}

kit::Future<ResourceDocumentDownload> SupabaseResourceDocumentStore::download(
    OrganizationId organizationId, ResourceId resourceId, ResourceDocumentVersion version) {
  // An unverified version is refused locally, without a request, judged by the flag in the version
  // the caller passes in.
  if (!version.verified) throw ResourceDocumentFailure("resource_documents.unverified");
  StoredVersionView view = version.view();
  TransferFailure failure = documentFailure;
  std::string bytes = co_await downloadDocument(client_, resourceDocumentsChannel(), organizationId,
                                                resourceId.value(), std::move(view), std::move(failure));
  // The file name comes from the caller's version, not from the download itself. version is a
  // by-value parameter and was not moved from, so it is still valid after the co_await.
  co_return ResourceDocumentDownload{.bytes = std::move(bytes), .safeFileName = version.safeFileName};
}

}  // namespace talvaris::resources
