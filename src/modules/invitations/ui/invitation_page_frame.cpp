// The invitation pages' frame and message column.
#include "src/modules/invitations/ui/invitation_page_frame.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_logo.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::invitations {

using namespace kit::ui;
using namespace kit::ui::material;

// Provides the common layout of the invitation pages as plain functions that keep no state.
// invitationPlainFrame makes a keyed scaffold with centred, scrolling content, invitationCard a
// centred card at most 520 wide, and invitationMessageColumn the logo, title and message with
// optional parts below, ready to be the child of either.
WidgetPtr invitationCard(WidgetPtr child) {
  return make<Center>(
      make<ConstrainedBox>(BoxConstraints{.maxWidth = 520},
                           make<shared::controls::AppCard>(std::move(child), EdgeInsets::all(28))));
}

WidgetPtr invitationPlainFrame(WidgetPtr child, const std::string& key) {
  return keyed<Scaffold>(Key(key), ScaffoldOptions{.body = make<Center>(make<SingleChildScrollView>(
                                                       make<Padding>(EdgeInsets::all(24), child)))});
}

WidgetPtr invitationMessageColumn(BuildContext& context, InvitationMessageColumnOptions options) {
  const ThemeData& theme = Theme::of(context);
  WidgetList children{
      make<Center>(make<shared::controls::AppLogo>(shared::controls::AppLogoOptions{.size = 48})),
      make<SizedBox>(-1, 16),
      make<Text>(options.title,
                 TextOptions{.style = theme.textTheme.headlineSmall, .align = TextAlign::center}),
      make<SizedBox>(-1, 12),
  };
  // An empty messageKey leaves the text without any key, rather than giving it one with an empty
  // name.
  if (options.messageKey.empty()) {
    children.push_back(make<Text>(options.message, TextOptions{.align = TextAlign::center}));
  } else {
    children.push_back(
        keyed<Text>(Key(options.messageKey), options.message, TextOptions{.align = TextAlign::center}));
  }
  // Each optional part brings its own gap above it, so leaving the part out leaves no stray space.
  if (options.below) {
    children.push_back(make<SizedBox>(-1, 16));
    children.push_back(options.below);
  }
  // The button needs both a label and a callback; with one of them missing, neither it nor its gap
  // appears. actionKey is used unchecked, so a caller that gives an action should name its key
  // too.
  if (!options.actionLabel.empty() && options.onAction) {
    children.push_back(make<SizedBox>(-1, 20));
    children.push_back(keyed<shared::controls::AppButton>(
        Key(options.actionKey), options.actionLabel,
        shared::controls::AppButtonOptions{
            .onPressed = options.onAction, .icon = options.actionIcon, .expand = true}));
  }
  return make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                       .mainAxisSize = MainAxisSize::min});
}

}  // namespace talvaris::invitations
