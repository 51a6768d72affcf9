// The start-up error screen: a centred card with an error icon, the headline and the reason.
#include "src/main/startup_error_app.h"

#include "src/app/app_theme.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/text.h"
#include "src/main/texts/startup_keyed_texts.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// The switch has no default, so the return after it answers for a value outside the three
// enumerators, such as one made by a cast. Each result is a string literal, which lives as long as
// the program.
const char* reasonKey(StartupFailure failure) {
  switch (failure) {
    case StartupFailure::configurationMissing:
      return "startupConfigMissing";
    case StartupFailure::signInUnavailable:
      return "startupAuthUnavailable";
    case StartupFailure::compositionBroken:
      return "startupCompositionBroken";
  }
  return "startupAuthUnavailable";
}

}  // namespace

WidgetPtr StartupErrorApp::build(BuildContext&) const {
  // The key is chosen before the closure exists and is captured as a plain pointer. The closure
  // does not hold `this`, so it stays valid even if it outlives the widget.
  const char* reason = reasonKey(failure);
  auto page = [reason](BuildContext& context) -> WidgetPtr {
    // Looked up on each run of the page builder, so a rebuild reads the locale again. `strings` is
    // local to the call, and the Text widgets get their own std::string copies.
    const StartupTexts strings = StartupTexts::forPlatformLocale();
    const ThemeData& theme = Theme::of(context);
    TextStyle headline = theme.textTheme.headlineSmall;
    auto card = make<Card>(
        make<Column>(
            WidgetList{
                make<Icon>("error_outline", IconOptions{.size = 44, .color = theme.colorScheme.error}),
                make<SizedBox>(-1, 16),
                make<Text>(std::string(strings.text("applicationCouldNotStarted")),
                           TextOptions{.style = headline, .align = TextAlign::center}),
                make<SizedBox>(-1, 12),
                make<Text>(std::string(strings.text(reason)), TextOptions{.align = TextAlign::center}),
            },
            FlexOptions{.mainAxisSize = MainAxisSize::min}),
        CardOptions{.padding = EdgeInsets::all(28), .semanticsIdentifier = "startup-error-card"});
    // The padding lies outside the width limit, so the 480 applies to the card alone. In a window
    // 400 wide the margins take 2 × 24 and the card has at most 352.
    return make<Scaffold>(ScaffoldOptions{
        .body = make<Center>(make<Padding>(
            EdgeInsets::all(24), make<ConstrainedBox>(BoxConstraints{.maxWidth = 480}, std::move(card))))});
  };
  return make<MaterialApp>(MaterialAppOptions{.title = "Talvaris",
                                              .theme = AppTheme::lightTheme(),
                                              .darkTheme = AppTheme::darkTheme(),
                                              .home = page});
}

}  // namespace talvaris
