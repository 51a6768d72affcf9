// The update button: one attempt at a time for the whole application, a snack bar with the outcome.
#include "src/shared/controls/app_update_action.h"

#include "kit/async/helpers.h"
#include "kit/state/provider_container.h"
#include "kit/ui/material/snack_bar.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/texts/shared_controls_keyed_texts.h"
#include "src/shared/update/app_update.h"
#include "src/shared/update/app_update_providers.h"

namespace talvaris {

namespace {

class AppUpdateActionState final : public kit::ui::ConsumerState<AppUpdateAction> {
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override {
    const bool running = ref().watch(appUpdateInProgressProvider);
    SharedControlsTexts strings = SharedControlsTexts::of(context);
    std::string label =
        running ? std::string(strings.text("nativeUpdateDownloading"))
                : fillPlaceholder(strings.text("nativeUpdateInstall"), "version", widget().artifact.version);
    return kit::ui::make<shared::controls::AppButton>(
        std::move(label),
        shared::controls::AppButtonOptions{
            .onPressed = running ? std::function<void()>{} : std::function<void()>([this] { press(); }),
            .icon = "system_update",
            .variant = shared::controls::AppButtonVariant::primary,
            .semanticsIdentifier = "app-update-action"});
  }

  void press() {
    kit::ProviderContainer& container = ref().container();
    if (container.read(appUpdateInProgressProvider)) return;
    kit::spawn(run(std::static_pointer_cast<AppUpdateActionState>(retain()), &container, widget().artifact));
  }

  // Holds the State's memory; the container is the application's root and outlives every button.
  static kit::Future<void> run(std::shared_ptr<AppUpdateActionState> self, kit::ProviderContainer* container,
                               AppUpdateArtifact artifact) {
    container->read(appUpdateInProgressProvider.notifier())->setState(true);
    NativeUpdateResult result = NativeUpdateResult::failed;
    try {
      result = co_await installAppUpdate(std::move(artifact), appUpdatePorts(*container));
    } catch (...) {
      result = NativeUpdateResult::failed;
    }
    container->read(appUpdateInProgressProvider.notifier())->setState(false);
    if (!self->mounted()) co_return;
    SharedControlsTexts strings = SharedControlsTexts::of(self->context());
    kit::ui::material::ScaffoldMessenger::of(self->context())
        .showSnackBar(
            {.content = std::string(strings.text(
                 result == NativeUpdateResult::opened ? "nativeUpdateOpened" : "nativeUpdateFailed"))});
  }
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> AppUpdateAction::createState() const {
  return std::make_unique<AppUpdateActionState>();
}

}  // namespace talvaris
