// The privacy notice RPCs.
#include "src/modules/personal_account/data/privacy_notice.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/json/readers.h"

namespace talvaris::personal_account {

// Reads and acknowledges the privacy notice through two backend calls. A notice reply passes
// through readPrivacyNotice(), which tells a missing notice (null) from a malformed one, where it
// throws. The id it yields is what the acknowledgement sends back, so a blank id is refused here,
// before a caller can use it.
std::optional<PrivacyNotice> readPrivacyNotice(const kit::Json& reply) {
  if (reply.isNull()) return std::nullopt;
  constexpr std::string_view context = "privacy notice";
  kit::json::asObject(reply, context);
  std::optional<LegalDocumentVersionId> id =
      LegalDocumentVersionId::from(kit::json::requiredText(reply, "versionId", context));
  if (!id) throw kit::FormatError(kit::json::memberContext(context, "versionId") + " must not be blank");
  return PrivacyNotice{.acknowledged = !reply["acknowledgedAt"].isNull(),
                       .id = std::move(*id),
                       .label = kit::json::requiredText(reply, "versionLabel", context),
                       .markdown = kit::json::requiredText(reply, "contentMarkdown", context)};
}

kit::Future<std::optional<PrivacyNotice>> getMyPrivacyNotice(std::shared_ptr<kit::backend::Client> client) {
  const kit::Json reply = co_await client->rpc("get_my_privacy_notice", kit::Json::object());
  co_return readPrivacyNotice(reply);
}

namespace {

// Awaiting the call lets a backend failure reach the caller, while the reply's content is dropped.
// The call is started by the caller and handed over by value, so this frame owns it until it ends.
kit::Future<void> privacyAcknowledged(kit::Future<kit::Json> call) {
  const kit::Json reply = co_await call;
  (void)reply;
}

}  // namespace

kit::Future<void> acknowledgeMyPrivacyNotice(std::shared_ptr<kit::backend::Client> client,
                                             LegalDocumentVersionId versionId) {
  kit::JsonObjectBuilder params;
  params.set("version_id_input", versionId.value());
  return privacyAcknowledged(client->rpc("acknowledge_my_privacy_notice", params.build()));
}

}  // namespace talvaris::personal_account
