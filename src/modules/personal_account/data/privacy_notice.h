// The platform's privacy notice as the signed-in person sees it, and the record that they read it.
//
//   std::optional<talvaris::personal_account::PrivacyNotice> notice = co_await
//   talvaris::personal_account::getMyPrivacyNotice(client); co_await
//   talvaris::personal_account::acknowledgeMyPrivacyNotice(client, notice->id);
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/core/ids.h"

namespace kit::backend {
class Client;
}

namespace talvaris::personal_account {

struct PrivacyNotice {
  bool acknowledged = false;
  LegalDocumentVersionId id;  // the notice version's id
  std::string label{};        // the version label
  std::string markdown{};     // the legal markdown subset
  friend bool operator==(const PrivacyNotice&, const PrivacyNotice&) = default;
};

// Null: no notice published; else versionId (not blank), versionLabel, contentMarkdown (text) and
// acknowledgedAt (present and not null: acknowledged). kit::FormatError for another shape.
std::optional<PrivacyNotice> readPrivacyNotice(const kit::Json& reply);

kit::Future<std::optional<PrivacyNotice>> getMyPrivacyNotice(std::shared_ptr<kit::backend::Client> client);
kit::Future<void> acknowledgeMyPrivacyNotice(std::shared_ptr<kit::backend::Client> client,
                                             LegalDocumentVersionId versionId);

}  // namespace talvaris::personal_account
