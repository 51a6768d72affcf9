// The names of the list phases.
#include "kit/state/list_load.h"

namespace kit {

// Gives each load phase a fixed lowercase string literal; a value that matches no enumerator
// leaves the switch and comes back as "idle".
const char* loadPhaseName(LoadPhase phase) {
  switch (phase) {
    case LoadPhase::idle:
      return "idle";
    case LoadPhase::loading:
      return "loading";
    case LoadPhase::ready:
      return "ready";
    case LoadPhase::empty:
      return "empty";
    case LoadPhase::failure:
      return "failure";
    case LoadPhase::denied:
      return "denied";
  }
  return "idle";
}

}  // namespace kit
