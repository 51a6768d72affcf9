// The material application frame and the animated theme.
#include "kit/ui/material/app.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/focus.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/material/implicit_animation_ticker.h"
#include "kit/ui/material/overlay.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"

namespace kit::ui::material {

namespace {

// Composes the frame around an app's pages and blends its theme from one set of data to the next.
// MaterialApp picks the light or dark data and hands it to AnimatedTheme, whose state keeps the
// theme shown. Ticks move that theme toward the widget's data, and build publishes each blend
// through Theme and DefaultTextStyle to the focus root, messenger, overlay and pages below.
class AnimatedThemeState final : public State<AnimatedTheme> {
  void initState() override { shown_ = widget().data; }
  void didUpdateWidget(const AnimatedTheme& old) override {
    if (old.data == widget().data) return;
    if (widget().duration.count() <= 0) {
      // A run still going would write a blend over the new theme on its next tick.
      ticker_.stop();
      shown_ = widget().data;
      return;
    }
    ticker_.start(
        frameSchedulerOf(context()), "AnimatedTheme", widget().duration,
        [this, from = shown_](double t) { setState([&] { shown_ = lerpTheme(from, widget().data, t); }); });
  }
  void dispose() override { ticker_.stop(); }
  WidgetPtr build(BuildContext&) override {
    return make<Theme>(shown_, make<DefaultTextStyle>(shown_.textTheme.bodyMedium, widget().child));
  }
  ThemeData shown_;
  ImplicitAnimationTicker ticker_;
};

}  // namespace

std::unique_ptr<StateBase> AnimatedTheme::createState() const {
  return std::make_unique<AnimatedThemeState>();
}

WidgetPtr MaterialApp::build(BuildContext& context) const {
  ThemeData light = options.theme.value_or(ThemeData::light());
  // With no dark theme given, both modes use the same data, a custom light theme included.
  ThemeData dark = options.darkTheme.value_or(light);
  // The platform brightness is looked up only in system mode; a fixed light or dark mode ignores
  // it.
  bool useDark = options.themeMode == ThemeMode::dark ||
                 (options.themeMode == ThemeMode::system &&
                  MediaQuery::of(context).platformBrightness == Brightness::dark);
  MaterialAppOptions o = options;
  WidgetPtr body = o.withoutNavigator
                       ? WidgetPtr(make<Builder>([home = o.home](BuildContext& c) -> WidgetPtr {
                           return home ? home(c) : WidgetPtr(SizedBox::shrink());
                         }))
                       : WidgetPtr(make<Navigator>(NavigatorOptions{.home = o.home}));
  // The extra Builder gives the wrapper a context below the theme, focus root, messenger and
  // overlay.
  if (o.builder) body = make<Builder>([wrap = o.builder, body](BuildContext& c) { return wrap(c, body); });
  return make<AnimatedTheme>(useDark ? dark : light,
                             make<FocusRoot>(make<ScaffoldMessenger>(make<Overlay>(body))),
                             options.themeAnimationDuration);
}

}  // namespace kit::ui::material
