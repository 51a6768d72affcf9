// Reading the backend's error replies: PostgREST, GoTrue (both shapes), storage and non-JSON bodies.
#include "kit/backend/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::backend::parseAuthError;
using kit::backend::parseBackendError;

TEST(BackendErrors, ReadsPostgrestErrorsAndBodiesThatAreNotJson) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string code;
    std::string message;
    std::optional<std::string> details;
    std::optional<std::string> hint;
  };
  const std::vector<Case> cases = {
      {"permission", 403,
       R"({"code":"42501","details":null,"hint":null,"message":"permission denied for function get_my_card"})",
       "42501", "permission denied for function get_my_card", std::nullopt, std::nullopt},
      {"unique violation", 409,
       R"({"code":"23505","details":"Key (id)=(7) already exists.","hint":null,)"
       R"("message":"duplicate key value violates unique constraint \"parts_pkey\""})",
       "23505", "duplicate key value violates unique constraint \"parts_pkey\"",
       "Key (id)=(7) already exists.", std::nullopt},
      {"missing table", 404,
       R"({"code":"PGRST205","details":null,"hint":"Perhaps you meant the table 'public.devices'",)"
       R"("message":"Could not find the table 'public.device' in the schema cache"})",
       "PGRST205", "Could not find the table 'public.device' in the schema cache", std::nullopt,
       "Perhaps you meant the table 'public.devices'"},
      {"raised exception with a custom code", 400,
       R"({"code":"P5175","details":"quota","hint":null,"message":"projects.quota_unconfigured"})", "P5175",
       "projects.quota_unconfigured", "quota", std::nullopt},
      {"HTML from a proxy", 502, "<html><body>Bad gateway</body></html>", "502",
       "<html><body>Bad gateway</body></html>", std::nullopt, std::nullopt},
      {"empty body", 503, "", "503", "Service Unavailable", std::nullopt, std::nullopt},
      {"JSON without the members", 500, R"(["x"])", "500", "[\"x\"]", std::nullopt, std::nullopt},
      {"empty code", 400, R"({"code":"","message":"bad filter"})", "400", "bad filter", std::nullopt,
       std::nullopt},
      {"blank message", 400, R"({"code":"22P02","message":"  "})", "22P02", "Bad Request", std::nullopt,
       std::nullopt},
      {"a long page is cut before a character", 502, std::string(199, 'a') + "\xC5\x82 and more", "502",
       std::string(199, 'a'), std::nullopt, std::nullopt},
      {"control characters become spaces", 502, "a\r\nb\x7F", "502", "a  b ", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::backend::BackendError e = parseBackendError(c.status, c.body);
    EXPECT_EQ(e.status(), c.status);
    EXPECT_EQ(e.code(), c.code);
    EXPECT_EQ(e.message(), c.message);
    EXPECT_EQ(e.details(), c.details);
    EXPECT_EQ(e.hint(), c.hint);
  }
}

TEST(BackendErrors, ReadsBothShapesOfAuthErrors) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"current shape", 400,
       R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})",
       "invalid_credentials", "Invalid login credentials"},
      {"OAuth shape", 400,
       R"({"error":"invalid_grant","error_description":"Invalid Refresh Token: Already Used"})",
       "invalid_grant", "Invalid Refresh Token: Already Used"},
      {"rate limit", 429,
       R"({"code":429,"error_code":"over_email_send_rate_limit","msg":"email rate limit exceeded"})",
       "over_email_send_rate_limit", "email rate limit exceeded"},
      {"text code and message", 422, R"({"code":"weak_password","message":"Password is known to be weak"})",
       "weak_password", "Password is known to be weak"},
      {"not JSON", 504, "upstream request timeout", "", "Gateway Timeout"},
      {"an empty error gives the status's text", 400, R"({"error":""})", "", "Bad Request"},
      {"blank messages are passed over", 401,
       R"({"error_code":"x","msg":" ","error_description":"","error":"no"})", "x", "no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::backend::AuthError e = parseAuthError(c.status, c.body);
    EXPECT_EQ(e.status(), c.status);
    EXPECT_EQ(e.code(), c.code);
    EXPECT_EQ(e.message(), c.message);
  }
}

TEST(BackendErrors, StorageErrorsKeepTheirWord) {
  auto e = kit::backend::parseStorageError(
      404, R"({"statusCode":"404","error":"not_found","message":"Object not found"})");
  EXPECT_EQ(e.code(), "not_found");
  EXPECT_EQ(e.message(), "Object not found");
  auto blank = kit::backend::parseStorageError(400, R"({"error":"","message":"bad key"})");
  EXPECT_EQ(blank.code(), "400");
  EXPECT_EQ(blank.message(), "bad key");
}

TEST(BackendErrors, RedactsSecretsButNotShortFragments) {
  std::string token = "eyJhbGciOiJIUzI1NiJ9.payload.sig";
  std::string shortOne = "abc";
  EXPECT_EQ(kit::backend::redactSecrets("bad token " + token + " and " + token + " abc", {&token, &shortOne}),
            "bad token [redacted] and [redacted] abc");
}

TEST(BackendErrors, TheTextFormHoldsARefusalsMessageAndCode) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    std::vector<std::string> holds;
  };
  const Case cases[] = {
      {"a refusal: its message and its code",
       std::make_exception_ptr(kit::backend::BackendError(409, "23505", "unique violation")),
       {"unique violation", "23505"}},
      {"another error: its what()",
       std::make_exception_ptr(kit::StateError("duplicate key")),
       {"duplicate key"}},
      {"nothing", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = kit::backend::errorTextForm(c.error);
    for (const std::string& part : c.holds) EXPECT_NE(text.find(part), std::string::npos) << text;
    if (c.holds.empty()) EXPECT_EQ(text, "");
  }
}

}  // namespace
