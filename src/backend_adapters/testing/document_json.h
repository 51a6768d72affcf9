// Test-only: the JSON of the document families' replies (a stored version, a budget, a detail page of
// versions), small edits of a reply, and a download's answer. Each family's testing header keeps its own
// ids and defaults over these.
//
//   kit::Json version = talvaris::testing::documentVersionJson(versionUuid, 1, "plan bytes", "plan.pdf");
//   kit::Json broken = talvaris::testing::withMember(version, "version", 0);
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/crypto/sha256.h"
#include "kit/http/client.h"
#include "kit/json/json.h"

namespace talvaris::testing {

// `prefix` (24 characters, "d0c0e0a0-1b2c-4d3e-8f40-") followed by n in 12 digits.
inline std::string numberedUuid(const char* prefix, int n) {
  char text[40];
  std::snprintf(text, sizeof text, "%s%012d", prefix, n);
  return text;
}

// Version n of `bytes`, as the backend sends a stored version.
inline kit::Json documentVersionJson(const std::string& versionId, int n, const std::string& bytes,
                                     const char* name, const char* mime = "application/pdf",
                                     const char* state = "verified") {
  const bool verified = std::string(state) == "verified";
  return kit::Json{{"versionId", versionId},
                   {"version", n},
                   {"safeFileName", name},
                   {"mimeType", mime},
                   {"sha256", kit::sha256Hex(bytes)},
                   {"byteSize", static_cast<std::int64_t>(bytes.size())},
                   {"state", state},
                   {"createdAt", "2026-11-30T10:00:00Z"},
                   {"verifiedAt", verified ? kit::Json("2026-11-30T10:00:05Z") : kit::Json(nullptr)},
                   {"sourceModule", nullptr},
                   {"sourceResult", nullptr}};
}

inline kit::Json withMember(const kit::Json& object, const char* key, kit::Json value) {
  kit::JsonObjectBuilder changed(object);
  changed.set(key, std::move(value));
  return changed.build();
}
inline kit::Json withoutMember(const kit::Json& object, const char* key) {
  kit::JsonObjectBuilder changed(object);
  changed.remove(key);
  return changed.build();
}

inline kit::Json availableBudget(std::int64_t used = 1000, std::int64_t limit = 100000000) {
  return kit::Json{{"status", "available"}, {"limitBytes", limit}, {"retainedBytes", used}, {"revision", 1}};
}

// A detail reply: `document` with `versions` and the version cursor.
inline kit::Json documentDetailJson(kit::Json document, std::vector<kit::Json> versions, kit::Json cursor) {
  return kit::Json{{"document", std::move(document)},
                   {"versions", kit::Json::array(std::move(versions))},
                   {"nextVersionCursor", std::move(cursor)}};
}

// A download's answer: `bytes` as an octet stream.
inline kit::http::Response documentBytesAnswer(std::string bytes) {
  kit::http::Response response;
  response.status = 200;
  response.headers.set("Content-Type", "application/octet-stream");
  response.body = std::move(bytes);
  return response;
}

}  // namespace talvaris::testing
