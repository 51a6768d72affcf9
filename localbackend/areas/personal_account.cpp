// The personal account's demo data: the published platform legal documents and their anonymous read.
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kLegalVersions = "platform_legal_document_versions";

Json legalVersion(const char* id, const char* key, const char* language, const char* name, const char* label,
                  const char* content) {
  return Json{{"id", id},
              {"document_key", key},
              {"language_code", language},
              {"display_name", name},
              {"version_label", label},
              {"content_markdown", content},
              {"published_at", "2026-01-05T09:00:00Z"},
              {"effective_at", "2026-01-15T00:00:00Z"}};
}

void seedPersonalAccount(FakeBackend& backend) {
  backend.setTable(
      kLegalVersions,
      Json::array(
          {legalVersion("legal-terms-pl-1", "terms", "pl", "Regulamin", "v1.0",
                        "# Regulamin\n\nOperator: Talvaris Demo sp. z o.o.\n\n## Postanowienia ogólne\n\n"
                        "1. Serwis służy do prowadzenia **obsługi technicznej** urządzeń.\n"
                        "2. Szczegóły w [polityce prywatności](/polityka-prywatnosci).\n"),
           legalVersion("legal-terms-en-1", "terms", "en", "Terms of service", "v1.0",
                        "# Terms of service\n\nOperator: Talvaris Demo sp. z o.o.\n\n"
                        "- The service keeps the **maintenance** of your devices.\n"),
           legalVersion(
               "legal-privacy-pl-1", "privacy_policy", "pl", "Polityka prywatności", "v1.0",
               "# Polityka prywatności\n\nAdministratorem danych jest Talvaris Demo sp. z o.o.\n")}));
}

void installPersonalAccount(FakeBackend& backend) {
  // Anonymous by design: the public legal pages read it before anyone signs in.
  backend.onRpc("public_get_legal_document", [&backend](const Json& params, const CallContext&) {
    const std::string key = requiredTextParam(params, "document_key_input");
    const Json locale = params["locale_input"];
    const std::string language = locale.isString() ? std::string(locale.asString()) : std::string("pl");
    const auto rows = selectRows(backend, kLegalVersions, [&](const Json& row) {
      return textOf(row, "document_key") == key && textOf(row, "language_code") == language;
    });
    if (rows.empty()) return Json(nullptr);
    const Json& row = rows.back();
    return Json{{"documentKey", key},
                {"languageCode", language},
                {"displayName", row["display_name"]},
                {"versionLabel", row["version_label"]},
                {"versionId", row["id"]},
                {"contentMarkdown", row["content_markdown"]},
                {"publishedAt", row["published_at"]},
                {"effectiveAt", row["effective_at"]}};
  });
}

}  // namespace

LocalArea personalAccountArea() {
  return {.name = "personal_account", .seed = seedPersonalAccount, .install = installPersonalAccount};
}

}  // namespace talvaris::localbackend
