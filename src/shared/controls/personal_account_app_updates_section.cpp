// The personal account's app-and-updates section.
#include "src/shared/controls/personal_account_app_updates_section.h"

#include "kit/intl/date_format.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"

#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/app_update_action.h"
#include "src/shared/controls/texts/shared_controls_keyed_texts.h"
#include "src/shared/update/app_update_providers.h"

namespace talvaris {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Watches the latest-release provider, so the section is built again when a check starts, succeeds
// or fails, and derives what it shows from that one value. The update button, the status line and
// the release details follow from the manifest and the update picked from it. The check button
// closes the circle by invalidating the provider.
WidgetPtr PersonalAccountAppUpdatesSection::build(kit::ui::BuildContext& context,
                                                  kit::ui::WidgetRef& ref) const {
  SharedControlsTexts strings = SharedControlsTexts::ofScope(context);
  const auto& latest = ref.watch(latestAppReleaseProvider);
  const bool loading = latest.isLoading();
  // Two things can be missing: the provider may have no value, or its value may hold no manifest.
  // Both end up as a null manifest below.
  const std::optional<AppReleaseManifest>* known = latest.valueOrNull();
  // Points into the watched value without copying it, so it is used during this build only and is
  // not captured by a callback.
  const AppReleaseManifest* manifest = known && *known ? &**known : nullptr;
  std::optional<AppUpdateArtifact> update =
      manifest ? AppReleaseInfo::updateForCurrentPlatform(*manifest) : std::nullopt;

  WidgetList buttons;
  if (update) buttons.push_back(make<AppUpdateAction>(*update));
  kit::ui::BuildContext* ctx = &context;  // this element's, alive while the button is shown
  // While a check runs the action is an empty function, which disables the button, so a second
  // check cannot be started on top of the first.
  buttons.push_back(kit::ui::keyed<controls::AppButton>(
      kit::ui::Key("app-updates-check"), std::string(strings.text("checkUpdates")),
      controls::AppButtonOptions{
          .onPressed = loading ? std::function<void()>{} : std::function<void()>([ctx] {
            // Looks the container up at the press. Invalidating the provider makes the watch above
            // fetch the manifest again.
            kit::ui::providerContainerOf(*ctx).invalidate(latestAppReleaseProvider);
          }),
          .icon = "refresh",
          .variant = controls::AppButtonVariant::secondary}));

  WidgetPtr status;
  if (loading) {
    status = make<kit::ui::Row>(
        WidgetList{make<kit::ui::SizedBox>(
                       16, 16,
                       make<kit::ui::material::CircularProgressIndicator>(
                           std::nullopt, kit::ui::material::ProgressOptions{.strokeWidth = 2, .size = 16})),
                   kit::ui::SizedBox::ofWidth(8),
                   make<kit::ui::Text>(std::string(strings.text("checkingUpdates")))},
        kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min});
  } else {
    std::string line;
    // The order matters, since an update for this platform wins over a version that is merely
    // newer. With 1.1.12 installed, 1.2.0 with an artifact reads as available, 1.2.0 without one
    // as being prepared, and 1.1.12 as the latest.
    if (!manifest) {
      line = strings.text("couldNotCheckUpdates");
    } else if (update) {
      line = fillPlaceholder(strings.text("versionVersionAvailable"), "version", update->version);
    } else if (AppReleaseInfo::isNewerVersion(manifest->version)) {
      line = strings.text("updateBeingPrepared");
    } else {
      line = strings.text("youHaveLatestAppVersion");
    }
    status = kit::ui::keyed<kit::ui::Text>(kit::ui::Key("app-updates-status"), std::move(line));
  }

  WidgetList body{
      make<kit::ui::Text>(fillPlaceholder(strings.text("installedVersionVersion"), "version",
                                          AppReleaseInfo::currentVersion)),
      kit::ui::SizedBox::ofHeight(12),
      make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}),
      kit::ui::SizedBox::ofHeight(12),
      status,
  };
  // Depends on the manifest alone, so the date and notes also show when the installed version is
  // the newest one.
  if (manifest) {
    // The language decides the order of the parts: 1 March 2026 becomes 3/1/2026 in English.
    std::string date = kit::intl::formatDateTime(manifest->releasedAt, "yMd", strings.languageCode());
    body.push_back(kit::ui::SizedBox::ofHeight(8));
    body.push_back(make<kit::ui::Text>(fillPlaceholder(strings.text("releaseDateDate"), "date", date)));
    body.push_back(make<kit::ui::Text>(manifest->releaseNotes));
  }
  return make<controls::AppSection>(
      controls::AppSectionOptions{.title = std::string(strings.text("appUpdates")), .icon = "system_update"},
      make<kit::ui::Column>(std::move(body),
                            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}));
}

}  // namespace talvaris
