// The non-template parts of provider handles and notifiers.
#include "kit/state/provider.h"
#include "kit/state/notifier_provider.h"

namespace kit::detail {

void copyIdentity(ProviderDefBase& to, const ProviderDefBase& from) {
  to.name = from.name;
  to.autoDispose = from.autoDispose;
  to.family = from.family;
  to.familyKey = from.familyKey;
  to.familyHold = from.familyHold;
}

NotifierBase::~NotifierBase() = default;

}  // namespace kit::detail
