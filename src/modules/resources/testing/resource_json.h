// Test-only: the ids and JSON of valid resources, documents, versions and the store's replies for one
// test organization.
//
//   kit::Json reply = talvaris::resources::testing::resourceJson(1, "vehicle");   // a vehicle of kOrg
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/modules/resources/model/resource_ids.h"

namespace talvaris::resources::testing {

// Builds the ids and JSON from which tests make valid resources, documents and versions. An id
// comes from a small number placed in the last group of a fixed UUID prefix, and the JSON
// functions use the same id functions, so a document and the resource it names agree without a
// test spelling out ids. The defaults tie the pieces together: a document belongs to resource 1 of
// kOrg and has version 1 as its current one. Each call returns a new value that a test may edit
// freely.
inline constexpr const char* kOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
// Pass it as the org argument to get a record that belongs to an organization other than the
// default one.
inline constexpr const char* kOtherOrg = "6c2a1d3b-8e4f-4b72-8d9c-3f5a7b9e1d02";

// Pads the number to the twelve digits of a UUID's last group, so 7 ends in "-000000000007". The
// text has 36 characters and a terminator, which fits the 40 bytes. The number must not be
// negative, since the minus sign would take the place of a digit.
inline std::string resourceUuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "9a8b7c6d-1e2f-4a3b-8c4d-%012d", n);
  return text;
}
// The same scheme under another prefix, so document 1 and resource 1 have different ids.
inline std::string documentUuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "3c4d5e6f-7a8b-4c9d-9e0f-%012d", n);
  return text;
}
// The same ids typed, as the stores take them.
inline OrganizationId orgId(const std::string& text = kOrg) {
  return OrganizationId::require(text);
}
inline ResourceId resourceIdOf(int n) {
  return ResourceId::require(resourceUuidOf(n));
}
inline ResourceDocumentId documentIdOf(int n) {
  return ResourceDocumentId::require(documentUuidOf(n));
}
inline std::string versionUuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "4d5e6f7a-8b9c-4d0e-af1a-%012d", n);
  return text;
}

// A valid active resource of `org` at revision 3 with the attributes of its kind.
inline kit::Json resourceJson(int n, const std::string& kind = "equipment", const std::string& org = kOrg) {
  // A kind without a branch below keeps this empty object.
  kit::Json attributes = kit::Json::object();
  if (kind == "equipment")
    attributes = kit::Json{{"equipmentType", "Koparka"}, {"inspectionOn", "2027-03-01"}};
  if (kind == "vehicle") attributes = kit::Json{{"vin", nullptr}, {"registration", "WX 1234A"}};
  if (kind == "property") attributes = kit::Json{{"address", "Długa 5, 00-001 Warszawa"}, {"area", "120"}};
  // The number shows up in the id, the name and the inventory number, so resource 2 is "Zasób 2"
  // with "INV-2" and can be told apart in a list.
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("id", resourceUuidOf(n))
      .set("organizationId", org)
      .set("name", "Zasób " + std::to_string(n))
      .set("status", "active")
      .set("kind", kind)
      .set("tenure", "owned")
      .set("revision", 3)
      .set("archivedAt", nullptr)
      .set("updatedAt", "2026-11-04T10:00:00Z")
      .set("serviceSpecialization", false)
      .set("legacyOrigin", false)
      .set("canManage", true)
      .set("canArchive", true)
      .set("inventoryNumber", "INV-" + std::to_string(n))
      .set("attributes", attributes)
      .build();
}

// A verified PDF version of `bytes` bytes with the given hash.
inline kit::Json versionJson(
    int n, std::int64_t bytes = 1024,
    const std::string& sha = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08",
    bool verified = true) {
  // The state and verifiedAt change together: an unverified version is "pending" with a null time.
  // The number is also the version number and part of the file name, so 2 gives
  // "instrukcja-2.pdf".
  return kit::JsonObjectBuilder()
      .set("versionId", versionUuidOf(n))
      .set("version", n)
      .set("safeFileName", "instrukcja-" + std::to_string(n) + ".pdf")
      .set("mimeType", "application/pdf")
      .set("byteSize", bytes)
      .set("sha256", sha)
      .set("state", verified ? "verified" : "pending")
      .set("verifiedAt", verified ? kit::Json("2026-11-04T10:05:00Z") : kit::Json(nullptr))
      .set("createdAt", "2026-11-04T10:04:00Z")
      .build();
}

// A document of `org` and resource 1 at revision 2 with version 1 current.
inline kit::Json documentJson(int n, const std::string& org = kOrg,
                              const std::string& resource = resourceUuidOf(1),
                              kit::Json current = versionJson(1)) {
  // The default times fit together: the document is created at 10:00, its version at 10:04, and
  // the update at 10:05 matches the version's verification.
  return kit::JsonObjectBuilder()
      .set("documentId", documentUuidOf(n))
      .set("organizationId", org)
      .set("resourceId", resource)
      .set("title", "Instrukcja " + std::to_string(n))
      .set("revision", 2)
      .set("kind", "documentation")
      .set("createdAt", "2026-11-04T10:00:00Z")
      .set("updatedAt", "2026-11-04T10:05:00Z")
      .set("archivedAt", nullptr)
      .set("currentVersion", std::move(current))
      .build();
}

// The page's organization and resource are not taken from the documents, so a test with documents
// of another owner has to pass that owner here too. The default budget allows 100 * 1024 * 1024 =
// 104857600 bytes, with 1024 retained, the default size of one version.
inline kit::Json documentPageJson(std::vector<kit::Json> documents, kit::Json cursor = nullptr,
                                  kit::Json budget = kit::Json{{"status", "available"},
                                                               {"limitBytes", 104857600},
                                                               {"retainedBytes", 1024},
                                                               {"revision", 1}},
                                  const std::string& org = kOrg,
                                  const std::string& resource = resourceUuidOf(1)) {
  return kit::Json{{"schemaVersion", 1},
                   {"organizationId", org},
                   {"resourceId", resource},
                   {"documents", kit::Json::array(std::move(documents))},
                   {"nextCursor", std::move(cursor)},
                   {"budget", std::move(budget)}};
}

}  // namespace talvaris::resources::testing
