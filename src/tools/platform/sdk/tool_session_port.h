// ToolSessionPort: the host session as tools see it, now and as a stream of changes; and the inactive
// port of hosts without a personal tools backend.
//
//   kit::Subscription sub = port->changes().listen([](const ToolSessionSnapshot& s) { ... });
#pragma once

#include "kit/async/stream.h"
#include "src/tools/platform/sdk/tool_session_snapshot.h"

namespace talvaris {

class ToolSessionPort {
 public:
  virtual ~ToolSessionPort() = default;
  virtual ToolSessionSnapshot current() const = 0;
  // The snapshots as the host session changes; a broadcast stream, so any number may listen.
  virtual kit::Stream<ToolSessionSnapshot> changes() const = 0;
};

// Inactive, no subject, revision 0, for ever: its change stream is broadcast and never emits.
class InactivePersonalToolSession final : public ToolSessionPort {
 public:
  ToolSessionSnapshot current() const override { return ToolSessionSnapshot{}; }
  kit::Stream<ToolSessionSnapshot> changes() const override { return never_.stream(); }

 private:
  kit::StreamController<ToolSessionSnapshot> never_{kit::StreamMode::broadcast};
};

}  // namespace talvaris
