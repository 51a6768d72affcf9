// The material application frame and the animated theme.
#include "kit/ui/material/app.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/focus.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/material/overlay.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"

namespace kit::ui::material {

namespace {

class AnimatedThemeState final : public State<AnimatedTheme> {
  void initState() override { shown_ = from_ = widget().data; }
  void didUpdateWidget(const AnimatedTheme& old) override {
    if (old.data == widget().data) return;
    from_ = shown_;
    if (widget().duration.count() <= 0) {
      shown_ = widget().data;
      return;
    }
    start_.reset();
    tick();
  }
  void dispose() override {
    if (callback_) frameSchedulerOf(context()).cancelFrameCallback(callback_);
  }
  void tick() {
    callback_ = frameSchedulerOf(context()).scheduleFrameCallback("AnimatedTheme", [this](Duration now) {
      callback_ = 0;
      if (!start_) start_ = now;
      double t =
          std::clamp(static_cast<double>((now - *start_).count()) / widget().duration.count(), 0.0, 1.0);
      // The first frame of a change already moves a step, so a change always shows at once.
      if (t == 0) t = std::min(1.0, 16'667.0 / widget().duration.count());
      setState([&] { shown_ = lerpTheme(from_, widget().data, t); });
      if (t < 1) tick();
    });
  }
  WidgetPtr build(BuildContext&) override {
    return make<Theme>(shown_, make<DefaultTextStyle>(shown_.textTheme.bodyMedium, widget().child));
  }
  ThemeData from_, shown_;
  std::optional<Duration> start_;
  std::uint64_t callback_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> AnimatedTheme::createState() const {
  return std::make_unique<AnimatedThemeState>();
}

WidgetPtr MaterialApp::build(BuildContext& context) const {
  ThemeData light = options.theme.value_or(ThemeData::light());
  ThemeData dark = options.darkTheme.value_or(light);
  bool useDark = options.themeMode == ThemeMode::dark ||
                 (options.themeMode == ThemeMode::system &&
                  MediaQuery::of(context).platformBrightness == Brightness::dark);
  MaterialAppOptions o = options;
  WidgetPtr body = o.withoutNavigator
                       ? WidgetPtr(make<Builder>([home = o.home](BuildContext& c) -> WidgetPtr {
                           return home ? home(c) : WidgetPtr(SizedBox::shrink());
                         }))
                       : WidgetPtr(make<Navigator>(NavigatorOptions{.home = o.home}));
  if (o.builder) body = make<Builder>([wrap = o.builder, body](BuildContext& c) { return wrap(c, body); });
  return make<AnimatedTheme>(useDark ? dark : light,
                             make<FocusRoot>(make<ScaffoldMessenger>(make<Overlay>(body))),
                             options.themeAnimationDuration);
}

}  // namespace kit::ui::material
