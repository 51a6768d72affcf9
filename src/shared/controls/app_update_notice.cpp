// The update band above the screen.
#include "src/shared/controls/app_update_notice.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/animated_colored_box.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/shared/controls/app_update_action.h"
#include "src/shared/controls/texts/shared_controls_keyed_texts.h"
#include "src/shared/controls/unopened_address.h"
#include "src/shared/update/app_update_providers.h"

namespace talvaris::shared::controls {

using namespace kit::ui::widget_names;

WidgetPtr AppUpdateNotice::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const auto& latest = ref.watch(latestAppReleaseProvider);
  const std::optional<AppReleaseManifest>* manifest = latest.valueOrNull();
  std::optional<AppUpdateArtifact> update =
      manifest && *manifest ? AppReleaseInfo::updateForCurrentPlatform(**manifest) : std::nullopt;
  // Every screen also shows the addresses the platform could not open.
  WidgetPtr screen = make<UnopenedAddressNotice>(child);
  if (!update) return screen;
  const kit::ui::material::ThemeData& theme = kit::ui::material::Theme::of(context);
  kit::ui::TextStyle text = theme.textTheme.bodyMedium;
  text.color = theme.colorScheme.onSecondaryContainer;
  std::string message =
      fillPlaceholder(SharedControlsTexts::of(context).text("updateAvailable"), "version", update->version);
  WidgetPtr band = make<kit::ui::material::AnimatedColoredBox>(
      theme.colorScheme.secondaryContainer,
      make<kit::ui::Padding>(
          kit::ui::EdgeInsets::symmetric(16, 6),
          make<kit::ui::Center>(make<kit::ui::Wrap>(
              WidgetList{
                  make<kit::ui::Icon>("system_update", kit::ui::IconOptions{.size = 20, .color = text.color}),
                  make<kit::ui::Text>(std::move(message), kit::ui::TextOptions{.style = text}),
                  make<AppUpdateAction>(*update)},
              kit::ui::WrapOptions{.spacing = 12,
                                   .runSpacing = 4,
                                   .alignment = kit::ui::WrapAlignment::center,
                                   .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}))));
  return make<kit::ui::Column>(
      WidgetList{
          make<kit::ui::Semantics>(kit::ui::SemanticsProperties{.identifier = "app-update-notice"}, band),
          make<kit::ui::Expanded>(screen)},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
}

}  // namespace talvaris::shared::controls
