// The access-notice filter of the portal controllers.
#include "src/modules/customer_portal/logic/portal_access_notices.h"

namespace talvaris::customer_portal {

PortalAccessNotice PortalAccessNoticeFilter::classify(const ModuleKey& key,
                                                      const kit::AsyncValue<ModuleAccessDecision>* previous,
                                                      const kit::AsyncValue<ModuleAccessDecision>& next,
                                                      std::int64_t epoch) {
  // The insert succeeds only on a key's first notice. That notice is never reported, but a value
  // without an error still records its epoch as the baseline.
  if (seenAccessKeys_.insert(key.value()).second) {
    if (next.hasValue() && !next.hasError()) lastAccessEpoch_ = epoch;
    return {};
  }
  const bool changed = lastAccessEpoch_ != epoch;
  if (next.isLoading() || next.hasError() || !next.hasValue()) {
    if (changed) return {};
    return {.kind = PortalAccessNotice::Kind::unresolved};
  }
  // Only a resolved notice moves the epoch, which all keys share. With 3 stored, a loading notice
  // at 4 gives none and leaves 3; a value at 4 gives none and stores 4; the next value at 4 is
  // reported.
  lastAccessEpoch_ = epoch;
  if (changed) return {};
  PortalAccessNotice notice{.kind = PortalAccessNotice::Kind::resolved,
                            .allowed = next.valueOrNull()->isAllowed()};
  if (previous && isPlainAccessValue(*previous))
    notice.previousAllowed = previous->valueOrNull()->isAllowed();
  return notice;
}

}  // namespace talvaris::customer_portal
