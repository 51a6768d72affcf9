// The shared dialog frame and the confirmation dialog.
#include "src/shared/dialogs/app_dialog.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/box_constraints.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/shared/dialogs/texts/dialogs_keyed_texts.h"

namespace talvaris::shared::dialogs {

namespace {

using namespace kit::ui::widget_names;

}  // namespace

// Builds the shared dialogs. This function stacks a header, a scrolling body and the actions in a
// column limited by the window height, and AppDialog draws it with the default style.
// AppConfirmDialog does not use this frame: it fills an AlertDialog whose buttons pop the route
// with false or true, and showAppConfirmDialog passes that value on as its answer.
WidgetPtr appDialogFrame(kit::ui::BuildContext& context, const AppDialogOptions& options,
                         const AppDialogFrameStyle& style) {
  const material::ThemeData& theme = material::Theme::of(context);
  // Without a known window size the route's own bounds (the window less the outer margins) apply.
  const double windowHeight = kit::ui::MediaQuery::of(context).size.height;
  // A window 800 high allows 752; one 30 high gives 0, as the max keeps the limit from going
  // negative. A height of 0 counts as unknown and sets no limit.
  const double maxHeight = windowHeight > 0 ? std::max(0.0, windowHeight - 48) : kit::ui::kInfinity;
  WidgetList header;
  // Without an icon its gap is left out too, so the title starts at the edge.
  if (!options.icon.empty()) {
    header.push_back(
        make<kit::ui::Icon>(options.icon, kit::ui::IconOptions{.color = theme.colorScheme.primary}));
    header.push_back(kit::ui::SizedBox::ofWidth(12));
  }
  // A copy of the theme's style, so the heavier weight set next stays within this dialog.
  kit::ui::TextStyle title = style.headlineTitle ? theme.textTheme.headlineSmall : theme.textTheme.titleLarge;
  title.fontWeight = 700;
  header.push_back(
      make<kit::ui::Expanded>(make<kit::ui::Text>(options.title, kit::ui::TextOptions{.style = title})));
  WidgetList column{make<kit::ui::Row>(std::move(header)), kit::ui::SizedBox::ofHeight(16)};
  // When both are set, content wins and child is not shown.
  WidgetPtr body = options.content ? options.content : options.child;
  // Flexible limits the body to the height the header and actions leave, so a long body scrolls
  // while those two stay in view.
  if (body) column.push_back(make<kit::ui::Flexible>(make<kit::ui::SingleChildScrollView>(body)));
  if (!options.actions.empty()) {
    column.push_back(kit::ui::SizedBox::ofHeight(style.actionsGap));
    column.push_back(make<kit::ui::Align>(
        make<kit::ui::Wrap>(
            WidgetList(options.actions.begin(), options.actions.end()),
            kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8, .alignment = kit::ui::WrapAlignment::end}),
        kit::ui::Alignment::centerRight(), std::nullopt, 1.0));
  }
  // The padding lies inside the limit: with 752 allowed and 24 on each side, the column gets at
  // most 704. Its minimum main size lets a short dialog stay shorter than that.
  WidgetPtr frame = kit::ui::keyed<kit::ui::ConstrainedBox>(
      kit::ui::Key(style.key), kit::ui::BoxConstraints{.maxHeight = maxHeight},
      make<kit::ui::Padding>(
          kit::ui::EdgeInsets::all(style.padding),
          make<kit::ui::Column>(
              std::move(column),
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                   .mainAxisSize = kit::ui::MainAxisSize::min})));
  material::DialogLayout layout{.width = options.maxWidth};
  // The horizontal inset switches both on; insetVertical alone has no effect, and the layout then
  // keeps its default.
  if (style.insetHorizontal)
    layout.insetPadding = kit::ui::EdgeInsets::symmetric(*style.insetHorizontal, style.insetVertical);
  return make<material::Dialog>(frame, layout);
}

WidgetPtr AppDialog::build(kit::ui::BuildContext& context) const {
  return appDialogFrame(context, options, AppDialogFrameStyle{});
}

WidgetPtr AppConfirmDialog::build(kit::ui::BuildContext& context) const {
  DialogsTexts strings = DialogsTexts::of(context);
  // Only a missing label falls back to the shared text; an empty string that was set is used as it
  // is.
  std::string cancel =
      options.cancelLabel ? *options.cancelLabel : std::string(strings.text("commonDialogCancel"));
  // The fallback is the delete label, so a question about anything else has to bring its own
  // confirmLabel.
  std::string confirm =
      options.confirmLabel ? *options.confirmLabel : std::string(strings.text("commonDialogDelete"));
  kit::ui::BuildContext* ctx = &context;
  return make<material::AlertDialog>(material::AlertDialogOptions{
      .title = options.title,
      .contentText = options.message,
      .actions =
          {kit::ui::keyed<material::TextButton>(
               kit::ui::Key("app-confirm-dialog-cancel"), cancel,
               material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); }}),
           kit::ui::keyed<material::FilledButton>(
               kit::ui::Key("app-confirm-dialog-confirm"), confirm,
               material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(true); }})},
      .scrollable = true});
}

kit::Future<std::optional<bool>> showAppConfirmDialog(kit::ui::BuildContext& context,
                                                      AppConfirmDialogOptions options) {
  // The builder owns the options, because it can run after this function has returned.
  return material::showDialog<bool>(context,
                                    [options = std::move(options)](kit::ui::BuildContext&) -> WidgetPtr {
                                      // Copies the options instead of moving them out, so the
                                      // builder can run more than once.
                                      return make<AppConfirmDialog>(options);
                                    });
}

}  // namespace talvaris::shared::dialogs
