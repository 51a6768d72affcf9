// WritePhase: what a screen shows of its newest write (a create, a save, a deactivation).
//
//   state.phase = kit::WritePhase::saving;   // then success, failure or denied when it settles
#pragma once

namespace kit {

enum class WritePhase {
  idle,     // nothing written yet
  saving,   // a write runs
  success,  // the write was stored
  failure,  // the write failed
  denied,   // the acting person may not write
};

// "idle", "saving", "success", "failure", "denied".
const char* writePhaseName(WritePhase phase);

}  // namespace kit
