// GoogleSignInButton: "Kontynuuj z Google" on the sign-in and registration pages. It is enabled only where
// the backend offers Google and this deployment can take the provider's return; otherwise the reason shows
// below it (in the desktop build: that Google sign-in works in the browser on the web application's host).
//
//   make<GoogleSignInButton>(GoogleSignInButtonOptions{.enabled = !submitting, .onBusyChanged = ...});
#pragma once

#include <functional>

#include "kit/ui/consumer.h"

namespace talvaris {

struct GoogleSignInButtonOptions {
  bool enabled = true;
  std::function<void(bool)> onBusyChanged{};  // true when the flow starts, false when it ends
  bool showAccountHint = false;
};

class GoogleSignInButton final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit GoogleSignInButton(GoogleSignInButtonOptions options = {}) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const GoogleSignInButtonOptions options;
};

}  // namespace talvaris
