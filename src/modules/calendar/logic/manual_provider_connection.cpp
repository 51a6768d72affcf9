// The manual providers' connection status, owner rule and PDF saver.
#include "src/modules/calendar/logic/manual_provider_connection.h"

#include "kit/crypto/base64.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/membership_role.h"

namespace talvaris::calendar {

// Holds the access rule for the manual providers, reads their connection status and unpacks a
// signed PDF from a reply. The status provider applies the owner rule before it calls the client,
// and a scope without a fingerprint fails that rule. Refusals and unusable PDF replies both
// surface as ManualProviderFailure, so callers handle one type.
bool manualProviderOwnerRule(const ScopeRecord& scope) {
  return scope.snapshot.fingerprint && scope.snapshot.fingerprint->membershipRole == MembershipRole::owner;
}

std::size_t ManualProviderCardArgumentsHash::operator()(const ManualProviderCardArguments& arguments) const {
  return kit::hashValues(static_cast<int>(arguments.kind), ScopeRecordHash()(arguments.scope));
}

const kit::FutureProvider<kit::Json>::Family<ManualProviderCardArguments, ManualProviderCardArgumentsHash>
    manualProviderConnectionProvider =
        kit::FutureProvider<kit::Json>::family<ManualProviderCardArguments, ManualProviderCardArgumentsHash>(
            [](kit::Ref& ref, const ManualProviderCardArguments& arguments) -> kit::Future<kit::Json> {
              // The watch is the first operand, so it runs even when the owner rule refuses, and a
              // later scope change still triggers a new build.
              if (!(ref.watch(googleCalendarScopeProvider) == arguments.scope) ||
                  !manualProviderOwnerRule(arguments.scope)) {
                return kit::Future<kit::Json>::failed(
                    std::make_exception_ptr(ManualProviderFailure("MANUAL_DENIED")));
              }
              // Past the owner rule the scope is known to have a fingerprint.
              return ref.watch(manualProviderClientProvider)
                  ->call(scopeOrganization(arguments.scope), arguments.kind, "status", {});
            })
            .named("manualProviderConnectionProvider")
            .autoDispose();

bool manualProviderConnected(const kit::Json& status) {
  const kit::Json* connected = status.isObject() ? status.find("connected") : nullptr;
  // The type is tested before asBool, so a reply with the text "true" or the number 1 counts as
  // not connected.
  return connected != nullptr && connected->isBool() && connected->asBool();
}

const kit::Provider<std::optional<ManualPdfSaver>> manualPdfSaverProvider =
    kit::Provider<std::optional<ManualPdfSaver>>([](kit::Ref&) {
      // Empty unless an override supplies a saver, so users must test the optional before calling
      // it.
      return std::optional<ManualPdfSaver>();
    }).named("manualPdfSaverProvider");

std::string signedPdfBytes(const kit::Json& reply) {
  const kit::Json* encoded = reply.isObject() ? reply.find("base64") : nullptr;
  if (encoded == nullptr || !encoded->isString()) throw ManualProviderFailure(kManualUnavailable);
  std::string bytes;
  try {
    bytes = kit::base64Decode(encoded->asString());
  } catch (...) {
    // Whatever the decoder throws becomes the same failure as a missing field.
    throw ManualProviderFailure(kManualUnavailable);
  }
  // "%PDF-1.7" alone starts correctly but has only 8 bytes, so it is refused.
  if (bytes.size() < 10 || bytes.compare(0, 5, "%PDF-") != 0) throw ManualProviderFailure(kManualUnavailable);
  return bytes;
}

}  // namespace talvaris::calendar
