// GlobalErrorNotice: shown in place of a part of a screen whose build failed, while the rest keeps
// working; installGlobalErrorHandling puts it and the application-error line in place.
//
//   talvaris::installGlobalErrorHandling(loop, std::cerr);
#pragma once

#include <iosfwd>

#include "kit/ui/widget.h"

namespace kit {
class EventLoop;
}

namespace talvaris {

class GlobalErrorNotice final : public kit::ui::StatelessWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
};

// Failed builds show GlobalErrorNotice; errors nobody awaits are printed to `console` as application
// errors ("Błąd aplikacji: ...") and the application keeps running. `console` must outlive the loop.
void installGlobalErrorHandling(kit::EventLoop& loop, std::ostream& console);

}  // namespace talvaris
