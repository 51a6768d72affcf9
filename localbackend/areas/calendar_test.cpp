// The calendar integrations on the wire, signed in as the demo people: who may use "google-calendar" and
// "manual-providers", each manual action against the stored revision, and the demo signed PDF, which
// opens and renders with the PDF tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "src/modules/calendar/data/google_calendar_connection.h"
#include "src/modules/calendar/data/manual_provider_client.h"
#include "src/modules/calendar/logic/manual_provider_connection.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

Json google(const char* action, Json extra = Json::object(),
            const char* organization = demo::kOrganizationId) {
  kit::JsonObjectBuilder body;
  body.set("action", action);
  body.set("organizationId", organization);
  for (const auto& member : extra.members()) body.set(member.key, member.value);
  return body.build();
}

Json manual(const char* kind, const char* action, Json extra = Json::object(),
            const char* organization = demo::kOrganizationId) {
  kit::JsonObjectBuilder body;
  body.set("organizationId", organization);
  body.set("kind", kind);
  body.set("action", action);
  for (const auto& member : extra.members()) body.set(member.key, member.value);
  return body.build();
}

Json outlookExport(std::int64_t revision, const char* source = "projects") {
  return Json{
      {"revision", revision}, {"source", source}, {"entry", "d-1"}, {"date", "2024-03-10"}, {"locale", "pl"}};
}

Json autentiInput(const char* secret = "s3cr3t") {
  return Json{{"clientId", "c"},      {"secret", secret},   {"signer", "ala@demo.talvaris.test"},
              {"subject", "s"},       {"name", "n"},        {"audience", "a"},
              {"kid", "k"},           {"privateJwk", "{}"}, {"document", "DOCUMENT_PROCESS:1"},
              {"environment", "test"}};
}

TEST(CalendarArea, GoogleCalendarServesTheOrganizationsStaff) {
  expectCalls({
      {"the owner's status", "owner", "google-calendar", google("status"), "none", true},
      {"a member's status", "member", "google-calendar", google("status"), "none", true},
      {"a portal user", "portal", "google-calendar", google("status"), "http 403", true},
      {"a stranger", "stranger", "google-calendar", google("status"), "http 403", true},
      {"nobody signed in", "anonymous", "google-calendar", google("status"), "http 401", true},
      {"the owner's start", "owner", "google-calendar", google("start", Json{{"locale", "pl"}}), "none",
       true},
      {"the owner's export", "owner", "google-calendar",
       google("export",
              Json{{"sourceKey", "projects"}, {"sourceId", "d-1"}, {"date", "2024-03-10"}, {"locale", "pl"}}),
       "none", true},
      {"an export of a rental", "owner", "google-calendar",
       google("export",
              Json{{"sourceKey", "rentals"}, {"sourceId", "r-1"}, {"date", "2024-03-10"}, {"locale", "pl"}}),
       "http 400", true},
      {"an export by a member not connected", "member", "google-calendar",
       google("export",
              Json{{"sourceKey", "projects"}, {"sourceId", "d-1"}, {"date", "2024-03-10"}, {"locale", "pl"}}),
       "http 409", true},
      {"the owner's disconnect", "owner", "google-calendar", google("disconnect"), "none", true},
  });
}

TEST(CalendarArea, ManualProvidersServeTheOwnerAloneAgainstTheStoredRevision) {
  expectCalls({
      {"the owner's status", "owner", "manual-providers", manual("outlook", "status"), "none", true},
      {"a member's status", "member", "manual-providers", manual("outlook", "status"), "http 403", true},
      {"a portal user", "portal", "manual-providers", manual("autenti", "status"), "http 403", true},
      {"nobody signed in", "anonymous", "manual-providers", manual("autenti", "status"), "http 401", true},
      {"an Outlook export", "owner", "manual-providers", manual("outlook", "exportDate", outlookExport(1)),
       "none", true},
      {"an export against an old revision", "owner", "manual-providers",
       manual("outlook", "exportDate", outlookExport(0)), "http 409", true},
      {"an export of a rental", "owner", "manual-providers",
       manual("outlook", "exportDate", outlookExport(1, "rentals")), "http 400", true},
      {"a member's export", "member", "manual-providers", manual("outlook", "exportDate", outlookExport(1)),
       "http 403", true},
      {"connecting Autenti", "owner", "manual-providers",
       manual("autenti", "connect", Json{{"revision", 0}, {"input", autentiInput()}}), "none", true},
      {"connecting with a blank field", "owner", "manual-providers",
       manual("autenti", "connect", Json{{"revision", 0}, {"input", autentiInput("  ")}}), "http 400", true},
      {"connecting against another revision", "owner", "manual-providers",
       manual("autenti", "connect", Json{{"revision", 4}, {"input", autentiInput()}}), "http 409", true},
      {"a document of an unconnected Autenti", "owner", "manual-providers",
       manual("autenti", "documentStatus", Json{{"revision", 0}, {"document", "DOCUMENT_PROCESS:1"}}),
       "http 409", true},
      {"disconnecting Outlook", "owner", "manual-providers",
       manual("outlook", "disconnect", Json{{"revision", 1}}), "none", true},
  });
}

// What one client call answers: the reply, or the failure's code.
template <class T>
std::string outcome(kit::ManualEventLoop& loop, kit::Future<T> future) {
  loop.runUntilIdle();
  if (!future.isReady()) return "pending";
  if (!future.hasError()) return "";
  try {
    std::rethrow_exception(future.error());
  } catch (const calendar::ManualProviderFailure& f) {
    return f.code();
  } catch (const calendar::GoogleCalendarFailure& f) {
    return f.code();
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(CalendarArea, TheAdaptersReadTheStandInsAnswers) {
  kit::ManualEventLoop loop;
  auto backend = seededAreas();
  auto client = kit::backend::Client::create(backend->config(), backend);
  signInAs(*backend, *client, loop, "owner");
  calendar::SupabaseGoogleCalendarConnection google(client);
  kit::Future<calendar::GoogleCalendarStatus> status =
      google.status(OrganizationId::require(demo::kOrganizationId));
  EXPECT_EQ(outcome(loop, status), "");
  EXPECT_EQ(status.value(), (calendar::GoogleCalendarStatus{true, true}));
  kit::Future<std::string> start = google.start(OrganizationId::require(demo::kOrganizationId), "pl");
  EXPECT_EQ(outcome(loop, start), "");
  EXPECT_TRUE(calendar::isGoogleAuthorizationAddress(
      start.value(), calendar::SupabaseGoogleCalendarConnection::kDefaultAuthorizationHost));
  calendar::SupabaseManualProviderClient manual(client);
  kit::Future<Json> conflict =
      manual.call(OrganizationId::require(demo::kOrganizationId), calendar::ManualProviderKind::outlook,
                  "exportDate", {{"revision", Json(9)}, {"source", Json("projects")}});
  EXPECT_EQ(outcome(loop, conflict), "MANUAL_CONFLICT");
}

TEST(CalendarArea, TheSignedPdfOpensAndRendersWithThePdfTools) {
  kit::ManualEventLoop loop;
  auto backend = seededAreas();
  auto client = kit::backend::Client::create(backend->config(), backend);
  signInAs(*backend, *client, loop, "owner");
  calendar::SupabaseManualProviderClient manual(client);
  using calendar::ManualProviderKind;
  ASSERT_EQ(
      outcome(loop, manual.call(OrganizationId::require(demo::kOrganizationId), ManualProviderKind::autenti,
                                "connect", {{"revision", Json(0)}, {"input", autentiInput()}})),
      "");
  kit::Future<Json> reply =
      manual.call(OrganizationId::require(demo::kOrganizationId), ManualProviderKind::autenti, "signedPdf",
                  {{"revision", Json(1)}, {"document", Json("DOCUMENT_PROCESS:1")}});
  ASSERT_EQ(outcome(loop, reply), "");
  // The test saver: the bytes the card would hand over, written where the tools read them.
  const std::string bytes = calendar::signedPdfBytes(reply.value());
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("talvaris-pdf-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path pdf = folder / calendar::kSignedPdfFileName;
  std::ofstream(pdf, std::ios::binary) << bytes;
  const std::string info = "pdfinfo '" + pdf.string() + "' > '" + (folder / "info.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(info.c_str()), 0);
  std::ifstream infoText(folder / "info.txt");
  const std::string lines((std::istreambuf_iterator<char>(infoText)), std::istreambuf_iterator<char>());
  EXPECT_NE(lines.find("Pages:"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("Syntax Error"), std::string::npos) << lines;
  const std::string render =
      "pdftoppm -png -r 20 '" + pdf.string() + "' '" + (folder / "page").string() + "' 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "page-1.png"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace talvaris::localbackend
