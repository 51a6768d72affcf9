// The names of the write phases.
#include "kit/state/write_phase.h"

namespace kit {

// Maps each phase to a string literal, which the caller need not free; a value outside the
// enumerators gives "idle".
const char* writePhaseName(WritePhase phase) {
  switch (phase) {
    case WritePhase::idle:
      return "idle";
    case WritePhase::saving:
      return "saving";
    case WritePhase::success:
      return "success";
    case WritePhase::failure:
      return "failure";
    case WritePhase::denied:
      return "denied";
  }
  return "idle";
}

}  // namespace kit
