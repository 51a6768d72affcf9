// Test-only: the ids and JSON of valid finance documents and connections of one test organization.
//
//   kit::Json reply = talvaris::finance::testing::documentJson(1);   // a PLN sale draft of kOrg
#pragma once

#include <cstdio>
#include <string>

#include "kit/json/json.h"

namespace talvaris::finance::testing {

inline constexpr const char* kOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
inline constexpr const char* kOtherOrg = "6c2a1d3b-8e4f-4b72-8d9c-3f5a7b9e1d02";
inline constexpr const char* kConnection = "aaaaaaaa-bbbb-4ccc-addd-eeeeeeeeeeee";
inline constexpr const char* kParty = "12345678-1234-4234-8234-123456789abc";
inline constexpr const char* kProject = "3e0f5a6b-1c2d-4e3f-9a4b-5c6d7e8f9a0b";

// A document id that differs by its last digits ("...000000000007").
inline std::string documentUuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "6f1c2d3e-4a5b-4c6d-8e7f-%012d", n);
  return text;
}

// A valid draft of `org` through kConnection (revision 3, a PLN sale, gross "123.00").
inline kit::Json documentJson(int n, const std::string& org = kOrg, const char* state = "draft") {
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("documentId", documentUuidOf(n))
      .set("organizationId", org)
      .set("connectionId", kConnection)
      .set("revision", 3)
      .set("direction", "sale")
      .set("state", state)
      .set("currency", "PLN")
      .set("grossTotal", "123.00")
      .set("fields", kit::Json::object({{"currency", "PLN"}}))
      .build();
}

// A valid active Fakturownia connection of `org` (revision 2) that can issue invoices and give PDFs.
inline kit::Json connectionJson(const std::string& org = kOrg, const char* status = "active") {
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("connectionId", kConnection)
      .set("organizationId", org)
      .set("revision", 2)
      .set("provider", "fakturownia")
      .set("environment", "production")
      .set("account", "firma")
      .set("companyId", "42")
      .set("companyName", "Firma Sp. z o.o.")
      .set("status", status)
      .set("capabilities", kit::Json::object({{"issueInvoice", true}, {"pdf", true}}))
      .build();
}

}  // namespace talvaris::finance::testing
