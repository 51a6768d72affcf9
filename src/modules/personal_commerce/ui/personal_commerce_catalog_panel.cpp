// The catalogue's compact personal commerce panel.
#include "src/modules/personal_commerce/ui/personal_commerce_catalog_panel.h"

#include "kit/os/url_launcher.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/personal_commerce/ui/personal_tools_panel.h"
#include "src/tools/platform/catalogue/talvaris_tool_session.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"

namespace talvaris::personal_commerce {

// Wires the running app's providers into a compact PersonalToolsPanel, which starts at the offers
// section and does the loading and buying itself. A missing launcher is tolerated: the checkout
// callback then returns a finished future, so the panel still moves on to its orders. The credit
// reload is handed over as the callback that runs after the commerce dialog closes.
kit::ui::WidgetPtr PersonalCommerceCatalogPanel::build(kit::ui::BuildContext&,
                                                       kit::ui::WidgetRef& ref) const {
  std::shared_ptr<kit::UrlLauncher> launcher;
  try {
    launcher = ref.watch(appUrlLauncherProvider);
  } catch (const kit::StateError&) {
    // a host without a launcher opens no checkout
  }
  PersonalToolsPanelOptions options{
      .store = ref.watch(personalCommerceStoreProvider),
      .sessionPort = ref.watch(talvarisToolSessionPortProvider),
      .exportPort = ref.watch(talvarisToolExportPortProvider),
      .onSignIn = openAccount_,
      .onOpenCheckout = [launcher](std::string address) -> kit::Future<void> {
        if (!launcher) return kit::Future<void>::ready();
        kit::Completer<void> done;
        // The launch result is dropped: a refused or failed launch completes the future just as a
        // good one does.
        launcher->launch(address, kit::LaunchTarget::sameWindow).onComplete([done](const kit::Future<bool>&) {
          done.complete();
        });
        return done.future();
      },
      .compact = true,
      .initialSection = PersonalToolCommerceSection::offers,
      .onCommerceClosed = ref.watch(talvarisPersonalCreditReloadProvider)};
  return kit::ui::make<PersonalToolsPanel>(std::move(options));
}

}  // namespace talvaris::personal_commerce
