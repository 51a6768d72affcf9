// The dialog of an address the platform could not open.
#include "src/shared/controls/unopened_address.h"

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/os/clipboard.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/core/platform_port_providers.h"
#include "src/shared/controls/texts/shared_controls_keyed_texts.h"

namespace talvaris::shared::controls {

using namespace kit::ui::widget_names;

// Turns a failed attempt to open an address into a dialog that shows it. The wrapping launcher
// stores the address in unopenedAddressProvider, a notice watching that provider takes it out
// after the frame, and the dialog offers it for copying. The provider has room for one address, so
// a second refusal before the dialog opens replaces the first.
const kit::StateProvider<std::optional<std::string>> unopenedAddressProvider =
    kit::StateProvider<std::optional<std::string>>([](kit::Ref&) {
      return std::optional<std::string>();
    }).named("unopenedAddressProvider");

namespace {

// The address by value: the caller's text may be gone once the platform answers.
kit::Future<bool> launchReporting(std::shared_ptr<kit::UrlLauncher> inner,
                                  std::function<void(const std::string&)> refused, std::string url,
                                  kit::LaunchTarget target) {
  bool opened = false;
  try {
    // Started inside the try, so a throw from launch itself is handled like a failure of the
    // awaited future.
    kit::Future<bool> launched = inner->launch(url, target);
    opened = co_await launched;
  } catch (const kit::ArgumentError&) {
    throw;  // not an address to open: the caller's own mistake
  } catch (...) {
    // Any other failure counts as a refusal: the caller gets false instead of the exception, and
    // the address is still reported.
    opened = false;
  }
  // Calling an empty std::function would throw, hence the second test.
  if (!opened && refused) refused(url);
  co_return opened;
}

}  // namespace

// Hands copies of both members to a free coroutine, so a launch in progress does not depend on
// this object staying alive.
kit::Future<bool> ReportingUrlLauncher::launch(const std::string& url, kit::LaunchTarget target) {
  return launchReporting(inner_, refused_, url, target);
}

std::shared_ptr<kit::UrlLauncher> reportingUrlLauncher(std::shared_ptr<kit::UrlLauncher> inner,
                                                       kit::Ref& ref) {
  // Captures a copy of the Ref, because the launcher is used long after this call has returned.
  return std::make_shared<ReportingUrlLauncher>(std::move(inner), [ref](const std::string& url) {
    ref.read(unopenedAddressProvider.notifier())->setState(url);
  });
}

namespace {

// Keeps its own copy of the address, since the provider has already been emptied when the dialog
// is built.
class UnopenedAddressDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit UnopenedAddressDialog(std::string address) : address(std::move(address)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string address;
};

class UnopenedAddressDialogState final : public kit::ui::ConsumerState<UnopenedAddressDialog> {
 public:
  kit::Future<void> copy() {
    // Not read again, but kept in the coroutine frame until the end, because the code after the
    // await still uses this state.
    auto self = retain();
    std::shared_ptr<kit::Clipboard> clipboard = ref().read(appClipboardProvider);
    bool done = false;
    try {
      kit::Future<void> set = clipboard->setText(widget().address);
      co_await set;
      done = true;
    } catch (...) {
      // A failed copy shows no confirmation, and it also takes down the one left by an earlier
      // successful copy.
      done = false;
    }
    // The dialog may have been closed while the clipboard was working; then there is nothing left
    // to update.
    if (mounted()) setState([this, done] { copied_ = done; });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const SharedControlsTexts s = SharedControlsTexts::of(context);
    kit::ui::BuildContext* at = &context;
    // The address is selectable, so it can still be taken by hand when the copy button fails.
    WidgetList content{make<kit::ui::Text>(std::string(s.text("unopenedAddressBody"))),
                       keyed<material::SelectableText>(Key("unopened-address"), widget().address, 4)};
    if (copied_)
      content.push_back(
          keyed<kit::ui::Text>(Key("unopened-address-copied"), std::string(s.text("unopenedAddressCopied"))));
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = std::string(s.text("unopenedAddressTitle")),
        .content = make<kit::ui::Column>(
            kit::ui::withVerticalGaps(std::move(content), 12),
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                 .mainAxisSize = kit::ui::MainAxisSize::min}),
        .actions = {keyed<material::TextButton>(
                        Key("unopened-address-close"), std::string(s.text("unopenedAddressClose")),
                        material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }}),
                    keyed<material::FilledButton>(
                        Key("unopened-address-copy"), std::string(s.text("unopenedAddressCopy")),
                        material::ButtonOptions{.onPressed = [this] { kit::spawn(copy()); }})},
        .layout = {.width = 480, .semanticsIdentifier = "unopened-address-dialog"}});
  }

 private:
  bool copied_ = false;
};

std::unique_ptr<kit::ui::StateBase> UnopenedAddressDialog::createState() const {
  return std::make_unique<UnopenedAddressDialogState>();
}

class UnopenedAddressNoticeState final : public kit::ui::ConsumerState<UnopenedAddressNotice> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Tests whether an address is present, not its text. Watching rebuilds the notice when the
    // launcher stores one.
    if (ref().watch(unopenedAddressProvider)) {
      // Every screen has a notice; the first after the frame takes the address and shows it once.
      std::weak_ptr<void> alive = alive_;
      // Emptying the provider and opening a route both change state, so they wait until this build
      // is over.
      kit::ui::frameSchedulerOf(context).addPostFrameCallback([this, alive](kit::Duration) {
        // The order matters: mounted() may be called only once the token shows that this state
        // still exists.
        if (alive.expired() || !mounted()) return;
        kit::ProviderContainer& container = ref().container();
        // Read again because another notice may have been faster. With two notices scheduled for
        // one address, the first callback empties the provider and the second finds nothing and
        // returns.
        const std::optional<std::string> address = container.read(unopenedAddressProvider);
        if (!address) return;
        // Emptied before the dialog opens, so that neither a later callback nor a rebuild shows
        // the same address again.
        container.read(unopenedAddressProvider.notifier())->setState(std::nullopt);
        material::Route::Builder builder = [address = *address](kit::ui::BuildContext&) -> WidgetPtr {
          return make<UnopenedAddressDialog>(address);
        };
        kit::spawn(
            material::showDialog<bool>(this->context(), std::move(builder), material::DialogOptions{}));
      });
    }
    return widget().child;
  }

 private:
  // Only its lifetime counts, not the number: callbacks hold it weakly, and it expires together
  // with this state.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> UnopenedAddressNotice::createState() const {
  return std::make_unique<UnopenedAddressNoticeState>();
}

}  // namespace talvaris::shared::controls
