// The stand-in's document file versions: bytes in storage, digest, size and state in a table of nobody.
#include "localbackend/areas/document_files.h"

#include <algorithm>
#include <cctype>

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

constexpr const char* kDocumentFileBudgets = "organization_file_budgets";

std::optional<kit::Json> budgetRow(const FakeBackend& backend, const std::string& organization) {
  if (!backend.hasTable(kDocumentFileBudgets)) return std::nullopt;
  for (const kit::Json& row : selectRows(backend, kDocumentFileBudgets, [&](const kit::Json& r) {
         return textOf(r, "service_company_id") == organization;
       }))
    return row;
  return std::nullopt;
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

kit::Json documentFileBudget(const kit::backend::testing::FakeBackend& backend,
                             const std::string& organization) {
  const std::optional<Json> row = budgetRow(backend, organization);
  if (!row || (*row)["limit_bytes"].isNull())
    return kit::Json{
        {"status", "unconfigured"}, {"limitBytes", nullptr}, {"retainedBytes", 0}, {"revision", 0}};
  const std::int64_t retained = (*row)["retained_bytes"].asInt();
  const std::int64_t limit = (*row)["limit_bytes"].asInt();
  return kit::Json{{"status", retained >= limit ? "exhausted" : "available"},
                   {"limitBytes", limit},
                   {"retainedBytes", retained},
                   {"revision", (*row)["revision"]}};
}

void chargeDocumentFileBudget(kit::backend::testing::FakeBackend& backend, const std::string& organization,
                              std::size_t bytes) {
  const std::optional<Json> row = budgetRow(backend, organization);
  if (!row || (*row)["limit_bytes"].isNull()) refuse("P5175", "no file budget");
  if ((*row)["retained_bytes"].asInt() + static_cast<std::int64_t>(bytes) > (*row)["limit_bytes"].asInt())
    refuse("P5176", "file budget full");
  updateRows(
      backend, kDocumentFileBudgets,
      [&](const kit::Json& r) { return textOf(r, "service_company_id") == organization; },
      [&](kit::Json r) {
        const std::int64_t retained = r["retained_bytes"].asInt() + static_cast<std::int64_t>(bytes);
        return withColumn(std::move(r), "retained_bytes", retained);
      });
}

std::string documentMimeTypeOfName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "pdf") return "application/pdf";
  if (extension == "png") return "image/png";
  if (extension == "jpg" || extension == "jpeg") return "image/jpeg";
  if (extension == "webp") return "image/webp";
  if (extension == "dxf") return "application/dxf";
  if (extension == "step" || extension == "stp") return "model/step";
  if (extension == "stl") return "model/stl";
  return {};
}

std::string documentSafeFileName(const std::string& name) {
  std::string safe;
  for (unsigned char c : name) {
    const bool kept = c < 0x80 && (std::isalnum(c) != 0 || c == '.' || c == '_' || c == '-');
    if (kept) {
      safe.push_back(static_cast<char>(c));
    } else if (safe.empty() || safe.back() != '-') {
      safe.push_back('-');
    }
  }
  while (!safe.empty() && std::isalnum(static_cast<unsigned char>(safe.front())) == 0)
    safe.erase(safe.begin());
  if (safe.empty()) safe = "file";
  if (safe.size() > 160) safe = safe.substr(safe.size() - 160);
  while (std::isalnum(static_cast<unsigned char>(safe.front())) == 0) safe.erase(safe.begin());
  return safe;
}

std::string decodedDocumentFileName(const std::string& encoded) {
  std::string out;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%' && i + 2 < encoded.size() &&
        std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(encoded[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(encoded[i]);
    }
  }
  return out;
}

bool documentBytesFitType(const std::string& mime, const std::string& bytes) {
  if (mime == "application/pdf") return bytes.starts_with("%PDF-");
  if (mime == "image/png") return bytes.starts_with("\x89PNG");
  if (mime == "image/jpeg") return bytes.starts_with("\xFF\xD8\xFF");
  if (mime == "image/webp") return bytes.size() > 12 && bytes.compare(8, 4, "WEBP") == 0;
  return true;
}

}  // namespace talvaris::localbackend
