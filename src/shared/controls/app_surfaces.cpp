// AppCard, AppSection, SectionCard, InfoRow and ReadOnlyNotice.
#include "src/shared/controls/app_surfaces.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/animated_colored_box.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"

namespace talvaris::shared::controls {

namespace {

using namespace kit::ui::widget_names;

kit::ui::TextStyle boldened(kit::ui::TextStyle style) {
  style.fontWeight = 700;
  return style;
}

}  // namespace

WidgetPtr AppCard::build(kit::ui::BuildContext& context) const {
  const material::ColorScheme& scheme = material::Theme::of(context).colorScheme;
  return make<kit::ui::DecoratedBox>(
      kit::ui::BoxDecoration{.color = scheme.surface,
                             .border = kit::ui::BorderSide{scheme.outlineVariant, 1},
                             .borderRadius = kit::ui::BorderRadius::circular(16)},
      make<kit::ui::Padding>(padding, child));
}

WidgetPtr AppSection::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetList header;
  if (!options.icon.empty()) {
    header.push_back(
        make<kit::ui::Icon>(options.icon, kit::ui::IconOptions{.color = theme.colorScheme.primary}));
    header.push_back(kit::ui::SizedBox::ofWidth(12));
  }
  WidgetList titles{make<kit::ui::Text>(options.title,
                                        kit::ui::TextOptions{.style = boldened(theme.textTheme.titleLarge)})};
  if (options.subtitle) {
    kit::ui::TextStyle subtitle = theme.textTheme.bodyMedium;
    subtitle.color = theme.colorScheme.onSurfaceVariant;
    titles.push_back(kit::ui::SizedBox::ofHeight(4));
    titles.push_back(make<kit::ui::Text>(*options.subtitle, kit::ui::TextOptions{.style = subtitle}));
  }
  header.push_back(make<kit::ui::Expanded>(make<kit::ui::Column>(
      std::move(titles), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                              .mainAxisSize = kit::ui::MainAxisSize::min})));
  for (const WidgetPtr& action : options.actions) header.push_back(action);
  return make<AppCard>(
      make<kit::ui::Column>(
          WidgetList{make<kit::ui::Row>(std::move(header)), kit::ui::SizedBox::ofHeight(16),
                     make<material::Divider>(false, 1.0), kit::ui::SizedBox::ofHeight(16), child},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                               .mainAxisSize = kit::ui::MainAxisSize::min}),
      kit::ui::EdgeInsets::all(20));
}

WidgetPtr SectionCard::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetList header{make<kit::ui::Icon>(icon, kit::ui::IconOptions{.color = theme.colorScheme.primary}),
                    kit::ui::SizedBox::ofWidth(12),
                    make<kit::ui::Expanded>(make<kit::ui::Text>(
                        title, kit::ui::TextOptions{.style = theme.textTheme.titleMedium}))};
  for (const WidgetPtr& action : actions) header.push_back(action);
  return make<material::Card>(
      make<kit::ui::Column>(
          WidgetList{make<kit::ui::Row>(std::move(header)), make<material::Divider>(false, 24.0), child},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                               .mainAxisSize = kit::ui::MainAxisSize::min}),
      material::CardOptions{.padding = kit::ui::EdgeInsets::all(20)});
}

WidgetPtr InfoRow::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle labelStyle = theme.textTheme.bodyMedium;
  labelStyle.fontWeight = 600;
  return make<kit::ui::Padding>(
      kit::ui::EdgeInsets::symmetric(0, 6),
      make<kit::ui::Row>(
          WidgetList{make<kit::ui::SizedBox>(
                         170, -1, make<kit::ui::Text>(label, kit::ui::TextOptions{.style = labelStyle})),
                     make<kit::ui::Expanded>(
                         make<kit::ui::Text>(value.empty() ? std::string("-") : value,
                                             kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}))},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start}));
}

WidgetPtr ReadOnlyNotice::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle text = theme.textTheme.bodyMedium;
  text.color = theme.colorScheme.onSecondaryContainer;
  return make<material::AnimatedColoredBox>(
      theme.colorScheme.secondaryContainer,
      make<kit::ui::Padding>(
          kit::ui::EdgeInsets::all(12),
          make<kit::ui::Row>(WidgetList{
              make<kit::ui::Icon>("visibility", kit::ui::IconOptions{.color = text.color}),
              kit::ui::SizedBox::ofWidth(12),
              make<kit::ui::Expanded>(make<kit::ui::Text>(message, kit::ui::TextOptions{.style = text}))})));
}

}  // namespace talvaris::shared::controls
