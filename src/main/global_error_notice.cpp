// The notice for a part of a screen that failed to build, and the global error handlers.
#include "src/main/global_error_notice.h"

#include "kit/async/event_loop.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/key.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_error.h"
#include "src/main/supabase_configuration.h"
#include "src/main/texts/startup_keyed_texts.h"

namespace talvaris {

using namespace kit::ui;

// Draws the centred notice that stands in for a widget whose build failed, and installs it
// together with the handler that prints unawaited errors. Text colour, size and background are set
// here, so the notice stays readable whatever surrounds it.
WidgetPtr GlobalErrorNotice::build(BuildContext& context) const {
  TextStyle style;
  style.fontSize = 16;
  style.color = Color::fromRgb(0, 0, 0);
  return make<Container>(
      ContainerOptions{.alignment = Alignment::center(), .color = Color::fromRgb(0xFF, 0xFF, 0xFF)},
      make<Text>(std::string(StartupTexts::of(context).text("partApplicationCould")),
                 TextOptions{.style = style, .align = TextAlign::center}));
}

void installGlobalErrorHandling(kit::EventLoop& loop, std::ostream& console) {
  // The error itself is ignored here: every failed part shows the same text.
  setErrorWidgetBuilder([](const UiError&) -> WidgetPtr { return make<GlobalErrorNotice>(); });
  loop.setErrorHandler([&console](std::exception_ptr error) { reportApplicationError(console, error); });
}

}  // namespace talvaris
