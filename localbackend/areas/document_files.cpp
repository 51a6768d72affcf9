// The stand-in's document file versions: bytes in storage, digest, size and state in a table of nobody.
#include "localbackend/areas/document_files.h"

#include "kit/backend/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "kit/text/uuid_text.h"
#include "localbackend/areas/area_support.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;

constexpr const char* kDocumentFileFaults = "document_file_faults";

const char* faultName(DocumentFileFault fault) {
  switch (fault) {
    case DocumentFileFault::digest:
      return "digest";
    case DocumentFileFault::size:
      return "size";
    case DocumentFileFault::none:
      break;
  }
  return "none";
}

DocumentFileVersion versionOfRow(const Json& row) {
  return DocumentFileVersion{.id = textOf(row, "id"),
                             .bucket = textOf(row, "bucket"),
                             .objectName = textOf(row, "object_name"),
                             .sha256 = textOf(row, "sha256"),
                             .byteSize = row["byte_size"].asInt(),
                             .verified = textOf(row, "state") == "verified",
                             .createdAt = textOf(row, "created_at"),
                             .verifiedAt = textOf(row, "verified_at")};
}

std::string withLastDigitChanged(std::string hex) {
  if (!hex.empty()) hex.back() = hex.back() == '0' ? '1' : '0';
  return hex;
}

}  // namespace

void setDocumentFileFault(FakeBackend& backend, DocumentFileFault fault) {
  backend.setTable(kDocumentFileFaults, Json::array({Json{{"id", "mode"}, {"fault", faultName(fault)}}}));
}

DocumentFileFault documentFileFault(const FakeBackend& backend) {
  if (!backend.hasTable(kDocumentFileFaults)) return DocumentFileFault::none;
  for (const Json& row : selectRows(backend, kDocumentFileFaults, [](const Json&) { return true; })) {
    const std::string fault = textOf(row, "fault");
    if (fault == "digest") return DocumentFileFault::digest;
    if (fault == "size") return DocumentFileFault::size;
  }
  return DocumentFileFault::none;
}

DocumentFileVersion storeDocumentFile(FakeBackend& backend, const std::string& bucket,
                                      const std::string& objectName, const std::string& bytes,
                                      bool verified) {
  backend.putObject(bucket, objectName, bytes);
  const std::string now = nowIso();
  const DocumentFileVersion version{.id = kit::uuidV4(),
                                    .bucket = bucket,
                                    .objectName = objectName,
                                    .sha256 = kit::sha256Hex(bytes),
                                    .byteSize = static_cast<std::int64_t>(bytes.size()),
                                    .verified = verified,
                                    .createdAt = now,
                                    .verifiedAt = verified ? now : std::string()};
  appendRow(backend, kDocumentFileVersions,
            Json{{"id", version.id},
                 {"bucket", bucket},
                 {"object_name", objectName},
                 {"sha256", version.sha256},
                 {"byte_size", version.byteSize},
                 {"state", verified ? "verified" : "pending"},
                 {"created_at", now},
                 {"verified_at", verified ? Json(now) : Json(nullptr)}});
  return version;
}

std::optional<DocumentFileVersion> documentFileVersion(const FakeBackend& backend,
                                                       const std::string& versionId) {
  if (!backend.hasTable(kDocumentFileVersions)) return std::nullopt;
  for (const Json& row : selectRows(backend, kDocumentFileVersions,
                                    [&](const Json& r) { return textOf(r, "id") == versionId; }))
    return versionOfRow(row);
  return std::nullopt;
}

void verifyDocumentFile(FakeBackend& backend, const std::string& versionId) {
  if (!backend.hasTable(kDocumentFileVersions)) return;
  updateRows(
      backend, kDocumentFileVersions, [&](const Json& r) { return textOf(r, "id") == versionId; },
      [](Json row) {
        row = withColumn(std::move(row), "state", "verified");
        return withColumn(std::move(row), "verified_at", nowIso());
      });
}

Json documentFileReceipt(const FakeBackend& backend, const DocumentFileVersion& version) {
  const DocumentFileFault fault = documentFileFault(backend);
  return Json{
      {"versionId", version.id},
      {"sha256", fault == DocumentFileFault::digest ? withLastDigitChanged(version.sha256) : version.sha256},
      {"byteSize", fault == DocumentFileFault::size ? version.byteSize + 1 : version.byteSize},
      {"state", version.verified ? "verified" : "pending"},
      {"verifiedAt", version.verified ? Json(version.verifiedAt) : Json(nullptr)}};
}

kit::http::Response documentFileRefusal(int status, const std::string& prefix, const char* reason) {
  return FakeBackend::jsonResponse(status, Json{{"code", prefix + "." + reason}});
}

kit::http::Response documentFileDownload(const FakeBackend& backend, const std::string& prefix,
                                         const std::string& versionId) {
  const std::optional<DocumentFileVersion> version = documentFileVersion(backend, versionId);
  if (!version) return documentFileRefusal(404, prefix, "invalid_input");
  if (!version->verified) return documentFileRefusal(409, prefix, "unverified");
  const auto object = backend.objects().find(version->bucket + "/" + version->objectName);
  if (object == backend.objects().end()) return documentFileRefusal(409, prefix, "unverified");
  kit::http::Response response;
  response.status = 200;
  response.headers.set("Content-Type", "application/octet-stream");
  response.body = object->second;
  switch (documentFileFault(backend)) {
    case DocumentFileFault::digest:
      if (!response.body.empty()) response.body.back() = static_cast<char>(response.body.back() ^ 0x01);
      break;
    case DocumentFileFault::size:
      if (!response.body.empty()) response.body.pop_back();
      break;
    case DocumentFileFault::none:
      break;
  }
  return response;
}

std::string requiredHeaderId(const kit::http::Request& request, const char* name) {
  const std::optional<std::string> value = request.headers.get(name);
  if (!value || !kit::isVersionedUuid(*value)) refuse("22023", std::string(name) + " is not a UUID");
  return *value;
}

kit::http::Response withFunctionRights(const std::string& prefix,
                                       const std::function<kit::http::Response()>& body) {
  try {
    return body();
  } catch (const kit::backend::BackendError& error) {
    const std::string& code = error.code();
    if (code == "PGRST301") return documentFileRefusal(401, prefix, "authentication_required");
    if (code == "42501") return documentFileRefusal(403, prefix, "access_denied");
    if (code == "40001") return documentFileRefusal(409, prefix, "revision_conflict");
    if (code == "22023" || code == "22P02" || code == "23514")
      return documentFileRefusal(400, prefix, "invalid_input");
    return FakeBackend::jsonResponse(500, Json{{"message", error.message()}});
  }
}

}  // namespace talvaris::localbackend
