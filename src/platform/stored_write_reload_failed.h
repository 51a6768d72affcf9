// StoredWriteReloadFailed: a write was stored, but the list it changed could not be read again. The list
// shows its own failure; callers treat the write as done, so a form closes as saved instead of offering
// the same write again.
//
//   try { co_await controller->addDevice(draft); }
//   catch (const talvaris::StoredWriteReloadFailed&) { /* saved; the list shows its failure */ }
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "kit/core/errors.h"

namespace talvaris {

class StoredWriteReloadFailed : public kit::StateError {
 public:
  // `key` names the failure's text in the owner's table (its what() too).
  StoredWriteReloadFailed(std::string key, std::exception_ptr cause)
      : kit::StateError(std::move(key)), cause_(std::move(cause)) {}
  std::string_view key() const { return what(); }
  // The reload's own failure.
  const std::exception_ptr& cause() const { return cause_; }

 private:
  std::exception_ptr cause_;
};

}  // namespace talvaris
