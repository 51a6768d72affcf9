// The shared controls' dialog frame.
#include "src/shared/controls/app_dialog.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/box_constraints.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"

namespace talvaris::shared::controls {

using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;

WidgetPtr AppDialog::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  const double windowHeight = kit::ui::MediaQuery::of(context).size.height;
  // The desktop has no on-screen keyboard inset.
  // Without a known window size the route's own bounds (the window less the outer margins) apply.
  const double maxHeight = windowHeight > 0 ? std::max(0.0, windowHeight - 48) : kit::ui::kInfinity;

  WidgetList header;
  if (!options.icon.empty()) {
    header.push_back(
        make<kit::ui::Icon>(options.icon, kit::ui::IconOptions{.color = theme.colorScheme.primary}));
    header.push_back(kit::ui::SizedBox::ofWidth(12));
  }
  kit::ui::TextStyle title = theme.textTheme.titleLarge;
  title.fontWeight = 700;
  header.push_back(
      make<kit::ui::Expanded>(make<kit::ui::Text>(options.title, kit::ui::TextOptions{.style = title})));

  WidgetList column{make<kit::ui::Row>(std::move(header)), kit::ui::SizedBox::ofHeight(16)};
  column.push_back(make<kit::ui::Flexible>(
      make<kit::ui::SingleChildScrollView>(options.content ? options.content : kit::ui::SizedBox::shrink())));
  if (!options.actions.empty()) {
    column.push_back(kit::ui::SizedBox::ofHeight(20));
    column.push_back(make<kit::ui::Align>(
        make<kit::ui::Wrap>(
            WidgetList(options.actions.begin(), options.actions.end()),
            kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8, .alignment = kit::ui::WrapAlignment::end}),
        kit::ui::Alignment::centerRight(), std::nullopt, 1.0));
  }
  WidgetPtr body = make<kit::ui::Padding>(
      kit::ui::EdgeInsets::all(20),
      make<kit::ui::Column>(std::move(column),
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}));
  body = kit::ui::keyed<kit::ui::ConstrainedBox>(kit::ui::Key("app-dialog-frame"),
                                                 kit::ui::BoxConstraints{.maxHeight = maxHeight}, body);
  return make<material::Dialog>(
      body, material::DialogLayout{.width = options.maxWidth,
                                   .insetPadding = kit::ui::EdgeInsets::symmetric(16, 24)});
}

}  // namespace talvaris::shared::controls
