// Header only, for the transfer tests: ids, the JSON of stored documents and versions as the functions
// return them, a document reader standing in for a module's, and a failure type standing in for the
// callers' own.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/json.h"
#include "src/backend_adapters/document_upload.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::transfer_testing {

using kit::Json;

inline std::string uuidAt(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "9d0c7b6a-5e4f-4a3b-8c2d-%012d", n);
  return text;
}
inline const std::string kOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
inline const std::string kOtherOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02";
inline const std::string kParent = uuidAt(1);
inline const std::string kDocument = uuidAt(2);
inline const std::string kStage = uuidAt(3);
inline const std::string kVersion = uuidAt(4);
inline const std::string kRequest = uuidAt(5);
inline const OrganizationId kOrgId = OrganizationId::require(kOrg);
inline const DocumentVersionId kVersionId = DocumentVersionId::require(kVersion);

// The caller's failure in these tests.
class TransferTestFailure : public kit::Error {
 public:
  explicit TransferTestFailure(std::string code) : kit::Error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

inline std::exception_ptr transferTestFailure(std::string code) {
  return std::make_exception_ptr(TransferTestFailure(std::move(code)));
}

inline Json versionJson(const std::string& bytes, const char* state = "verified") {
  return Json{
      {"versionId", kVersion},
      {"version", 1},
      {"safeFileName", "plan.pdf"},
      {"mimeType", "application/pdf"},
      {"sha256", kit::sha256Hex(bytes)},
      {"byteSize", static_cast<std::int64_t>(bytes.size())},
      {"state", state},
      {"verifiedAt", std::string(state) == "verified" ? Json("2026-12-01T10:00:00Z") : Json(nullptr)}};
}

// A stored document as the record functions return it (the parent under "parentId").
inline Json documentJson(const std::string& bytes, std::vector<std::string> purposes = {},
                         Json stage = nullptr) {
  kit::JsonArrayBuilder names;
  for (const std::string& purpose : purposes) names.push(purpose);
  return Json{{"documentId", kDocument},
              {"organizationId", kOrg},
              {"parentId", kParent},
              {"title", "Plan"},
              {"stage", stage.isNull() ? Json(nullptr) : Json{{"itemId", stage}}},
              {"purposes", std::move(names).build()},
              {"currentVersion", versionJson(bytes)}};
}

inline Json withMember(const Json& object, const char* key, Json value) {
  kit::JsonObjectBuilder changed(object);
  changed.set(key, std::move(value));
  return changed.build();
}

// A module's document reader in small: the view of a record, "Invalid document object" for no object.
inline StoredDocumentView readTestDocument(const Json& value) {
  if (!value.isObject()) throw kit::FormatError("Invalid document object");
  StoredDocumentView view{.documentId = std::string(value["documentId"].asString()),
                          .organizationId = OrganizationId::require(value["organizationId"].asString()),
                          .parentId = std::string(value["parentId"].asString())};
  const Json& version = value["currentVersion"];
  if (version.isObject()) {
    view.currentVersion =
        StoredVersionView{.versionId = DocumentVersionId::require(version["versionId"].asString()),
                          .verified = version["state"].asString() == "verified",
                          .sha256 = std::string(version["sha256"].asString()),
                          .byteSize = version["byteSize"].asInt(),
                          .safeFileName = std::string(version["safeFileName"].asString())};
  }
  if (value["stage"].isObject()) view.stageId = std::string(value["stage"]["itemId"].asString());
  if (value["purposes"].isArray()) {
    for (const Json& purpose : value["purposes"].elements()) view.purposes.emplace_back(purpose.asString());
  }
  return view;
}

inline StoredVersionView verifiedVersion(const std::string& bytes) {
  return StoredVersionView{.versionId = kVersionId,
                           .verified = true,
                           .sha256 = kit::sha256Hex(bytes),
                           .byteSize = static_cast<std::int64_t>(bytes.size()),
                           .safeFileName = "plan.pdf"};
}

inline kit::http::Response bytesReply(const std::string& bytes,
                                      const char* type = "application/octet-stream") {
  kit::http::Response response;
  response.status = 200;
  response.headers.set("Content-Type", type);
  response.body = bytes;
  return response;
}

// The failure of a settled call as "<code>" for the test failure, what() otherwise, "" for none.
template <class T>
std::string outcomeOf(testing::StoreTestWorld& world, const kit::Future<T>& future) {
  world.settle(future);
  return testing::failureText(future);
}

inline testing::FaultOutcome failsWithTransferCode(std::string code) {
  return testing::failsWithCode<TransferTestFailure>(std::move(code));
}

// The header names of a request in their order, leaving out the client's own.
inline std::vector<std::string> transferHeaderNames(const kit::http::Headers& headers) {
  std::vector<std::string> names;
  for (const auto& [name, value] : headers.entries()) {
    if (name.rfind("x-", 0) == 0 || name == "Content-Type") names.push_back(name);
  }
  return names;
}

}  // namespace talvaris::transfer_testing
