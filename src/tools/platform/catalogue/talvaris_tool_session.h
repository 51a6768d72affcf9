// The application's sign-in state as tools see it: the snapshot derived from the session providers (the
// subject is the signed-in profile id, the revision the session auth epoch), the port that publishes each
// real change of its fingerprint, and the provider that hands the port out.
//
//   std::shared_ptr<ToolSessionPort> port = ref.watch(talvarisToolSessionPortProvider);
//   port->current().fingerprint();   // "signedIn:<profile id>:3"
#pragma once

#include <memory>
#include <optional>

#include "kit/async/stream.h"
#include "kit/state/async_value.h"
#include "kit/state/provider.h"
#include "src/platform/platform_identity.h"
#include "src/tools/platform/sdk/tool_session_port.h"

namespace talvaris {

// Loading until the session is initialised and while the identity loads (also a reload); error on its
// error; signedIn with the trimmed profile id when there is one, else inactive. The revision is `epoch`.
ToolSessionSnapshot talvarisToolSessionSnapshot(
    std::int64_t epoch, const kit::AsyncValue<std::optional<PlatformIdentity>>& identity, bool initialized);

class TalvarisToolSessionAdapter final : public ToolSessionPort {
 public:
  ToolSessionSnapshot current() const override { return current_; }
  kit::Stream<ToolSessionSnapshot> changes() const override { return changes_.stream(); }
  // Publishes the snapshot when its fingerprint differs from the current one; listeners run before it
  // returns and see it as current.
  void update(const ToolSessionSnapshot& snapshot);
  void dispose();

 private:
  ToolSessionSnapshot current_{};
  kit::StreamController<ToolSessionSnapshot> changes_{kit::StreamMode::broadcast,
                                                      kit::StreamDelivery::synchronous};
};

extern const kit::Provider<std::shared_ptr<ToolSessionPort>> talvarisToolSessionPortProvider;

}  // namespace talvaris
