// Test-only: what a portal state shows, its phase and, when denied, why; compared as one value.
//
//   EXPECT_EQ(shownOf(w.state()), shown::moduleDenied);
#pragma once

#include <optional>
#include <ostream>

#include "kit/state/list_load.h"
#include "src/modules/customer_portal/logic/customer_portal_refusal.h"

namespace talvaris::customer_portal::testing {

// Reduces a portal state to its phase and refusal, so a test can compare both at once and a failed
// comparison prints readable text. shownOf makes the value from a state, and the shown constants
// are the expected values.
struct PortalStateShown {
  kit::LoadPhase phase = kit::LoadPhase::idle;
  std::optional<CustomerPortalRefusal> refusal{};
  friend bool operator==(const PortalStateShown&, const PortalStateShown&) = default;
  friend std::ostream& operator<<(std::ostream& out, const PortalStateShown& shown) {
    out << kit::loadPhaseName(shown.phase);
    // A refusal other than forbidden prints as module denied, so a new enum value needs its own
    // text here.
    if (shown.refusal)
      out << (*shown.refusal == CustomerPortalRefusal::forbidden ? " (forbidden)" : " (module denied)");
    return out;
  }
};

// Works for any state type with matching phase and refusal members; its other data is not
// compared.
template <class State>
PortalStateShown shownOf(const State& state) {
  return {state.phase, state.refusal};
}

namespace shown {
// With no refusal given, a state that carries one does not match.
inline const PortalStateShown noActiveOrganization{kit::LoadPhase::idle};
inline const PortalStateShown forbidden{kit::LoadPhase::denied, CustomerPortalRefusal::forbidden};
inline const PortalStateShown moduleDenied{kit::LoadPhase::denied, CustomerPortalRefusal::moduleDenied};
inline const PortalStateShown loading{kit::LoadPhase::loading};
inline const PortalStateShown failure{kit::LoadPhase::failure};
inline const PortalStateShown notFound{kit::LoadPhase::empty};
inline const PortalStateShown loaded{kit::LoadPhase::ready};
}  // namespace shown

}  // namespace talvaris::customer_portal::testing
