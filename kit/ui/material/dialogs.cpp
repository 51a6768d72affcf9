// Dialog and AlertDialog layout.
#include "kit/ui/material/dialogs.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/elevation.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"

namespace kit::ui::material {

WidgetPtr Dialog::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  Size screen = MediaQuery::of(context).size;
  BoxConstraints c{.minWidth = 280, .maxWidth = 560};
  // A given width replaces both bounds, so 600 yields exactly 600 to 600 and the usual 280 to 560
  // range no longer applies.
  if (layout.width) c.minWidth = c.maxWidth = *layout.width;
  // The factor applies to the whole screen height, insets included: 0.5 of 800 allows 400. A
  // screen height of zero is skipped, as it would otherwise cap the dialog at no height.
  if (layout.maxHeightFactor && screen.height > 0) c.maxHeight = screen.height * *layout.maxHeightFactor;
  WidgetPtr body = make<ConstrainedBox>(
      c,
      make<DecoratedBox>(BoxDecoration{.color = t.dialogTheme.backgroundColor.value_or(t.colorScheme.surface),
                                       .borderRadius = t.dialogTheme.borderRadius,
                                       .boxShadow = elevationShadows(t, t.dialogTheme.elevation)},
                         child));
  // The identifier is attached inside the inset padding, so it covers the dialog's surface and not
  // the margin around it.
  if (!layout.semanticsIdentifier.empty())
    body = make<Semantics>(SemanticsProperties{.identifier = layout.semanticsIdentifier}, body);
  return make<Padding>(layout.insetPadding, body);
}

WidgetPtr AlertDialog::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  const AlertDialogOptions& o = options;
  WidgetList column;
  if (!o.icon.empty()) {
    // The column below stretches its children, so Center lets the icon keep its own width. Each
    // block adds its own gap, and a missing block leaves no space behind.
    column.push_back(make<Center>(make<Icon>(o.icon, IconOptions{.color = t.colorScheme.secondary})));
    column.push_back(SizedBox::ofHeight(16));
  }
  if (o.titleWidget || !o.title.empty()) {
    TextStyle title = t.textTheme.headlineSmall;
    // A title widget wins over the title string, just as content wins over contentText below.
    column.push_back(o.titleWidget ? o.titleWidget : make<Text>(o.title, TextOptions{.style = title}));
    column.push_back(SizedBox::ofHeight(16));
  }
  WidgetPtr content = o.content;
  if (!content && !o.contentText.empty()) {
    TextStyle body = t.textTheme.bodyMedium;
    body.color = t.colorScheme.onSurfaceVariant;
    content = make<Text>(o.contentText, TextOptions{.style = body});
  }
  if (content) {
    if (o.scrollable) content = make<SingleChildScrollView>(content);
    // Being flexible, the content takes the height left over by the title and actions; with
    // scrollable set, it scrolls there while they stay in place.
    column.push_back(make<Flexible>(content));
  }
  if (!o.actions.empty()) {
    column.push_back(SizedBox::ofHeight(24));
    column.push_back(make<Align>(make<Wrap>(o.actions, WrapOptions{.spacing = 8, .runSpacing = 8}),
                                 Alignment::centerRight(), std::nullopt, 1.0));
  }
  // The 24 padding lies inside the dialog's constraints, so a layout width of 400 leaves 352 for
  // the column.
  return make<Dialog>(
      make<Padding>(
          EdgeInsets::all(24),
          make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min})),
      o.layout);
}

}  // namespace kit::ui::material
