// The owner's logo editor: draft, save, remove and the leave guard.
#include "src/modules/organization_settings/ui/organization_logo_editor.h"

#include <optional>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/os/file_picker.h"
#include "kit/os/picked_file_reader.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/icon.h"
#include "kit/ui/image.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/organization_settings/texts/organization_settings_keyed_texts.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/logo/organization_logo_file.h"
#include "src/organizations/logo/organization_logo_providers.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::organization_settings {

using namespace kit::ui::widget_names;

namespace {

// The chosen file's bytes; none once they pass the logo's byte limit (the rest is not read).
kit::Future<std::optional<std::string>> readLogoFile(kit::PickedFile file) {
  // A file of exactly the limit still comes back whole; one byte more gives none, which choose()
  // treats like a failed check.
  return kit::readPickedFile(std::move(file), kOrganizationLogoMaxBytes);
}

// Without a fingerprint the answer is false, so code that runs after a true result may dereference
// the fingerprint. build() and write() both rely on that.
bool logoEditorShownFor(const ActiveOrganizationContextSnapshot& snapshot) {
  return snapshot.fingerprint && snapshot.fingerprint->membershipRole == MembershipRole::owner;
}

// Three fields drive the picture: the draft, the saving flag and the message key. choose() fills
// the draft, write() sends it or removes the stored logo, and discard() drops it when the user
// wants to leave. Each of these captures the context first and changes the fields after a wait
// only if stillCurrent() holds. The stored logo and its version are not kept here; build() takes
// them from the selector options each time.
class OrganizationLogoEditorState final : public kit::ui::ConsumerState<OrganizationLogoEditor> {
 public:
  void initState() override {
    // Each notification resets, with no comparison to an earlier value, so switching from one
    // organization to another and back also drops the draft.
    ref().listenManual(activeOrganizationContextSnapshotProvider, [this] { resetForNewContext(); });
    ref().listenManual(sessionAuthEpochProvider, [this] { resetForNewContext(); });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ActiveOrganizationContextSnapshot snapshot = ref().watch(activeOrganizationContextSnapshotProvider);
    // For others the box stands alone, without the PopScope below, so no leave guard applies to
    // them.
    if (!logoEditorShownFor(snapshot)) return make<kit::ui::SizedBox>(0, 0);
    const OrganizationSettingsTexts strings = OrganizationSettingsTexts::ofScope(context);
    const auto& options = ref().watch(currentActiveOrganizationSelectorOptionsProvider);
    WidgetPtr body;
    // The spinner is for the first load only. During a reload with an older value the editor stays
    // visible, so a draft does not vanish from the screen.
    if (options.isLoading() && !options.hasValue() && !options.hasError()) {
      body = make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    } else if (options.hasError()) {
      // The callback captures the container instead of the state, since invalidating the provider
      // is all it has to do. The watch above then rebuilds this widget.
      kit::ProviderContainer* container = &ref().container();
      body = make<kit::ui::Column>(
          WidgetList{make<kit::ui::Text>(std::string(strings.text("loadFailed"))),
                     kit::ui::SizedBox::ofHeight(8),
                     kit::ui::keyed<material::TextButton>(
                         kit::ui::Key("logo-retry"), std::string(strings.text("retry")),
                         material::ButtonOptions{.onPressed =
                                                     [container] {
                                                       container->invalidate(
                                                           currentActiveOrganizationSelectorOptionsProvider);
                                                     }})},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                               .mainAxisSize = kit::ui::MainAxisSize::min});
    } else {
      // The active organization must appear exactly once among the options. With none, or with two
      // entries of the same id, it is unclear which version a save should name, so the failure
      // text is shown instead.
      const OrganizationPublicIdentity* organization = nullptr;
      int matches = 0;
      for (const auto& option : options.requireValue()) {
        if (option.organization.organizationId == snapshot.fingerprint->organizationId.value()) {
          organization = &option.organization;
          ++matches;
        }
      }
      // The pointer is dereferenced only when there was one match, in which case it is set.
      body = matches == 1 ? content(context, strings, *organization, snapshot.fingerprint->organizationId)
                          : make<kit::ui::Text>(std::string(strings.text("loadFailed")));
    }
    // Without a draft the page can be left freely. An idle draft blocks the pop and starts
    // discard(). While a save is running leaving is allowed again, and write() then ignores its
    // answer because the state is no longer mounted.
    return make<material::PopScope>(
        kit::ui::keyed<shared::controls::AppCard>(kit::ui::Key("organization-logo-editor"), std::move(body)),
        material::PopScope::Options{.canPop = !draft_ || saving_, .onPopInvoked = [this](bool didPop) {
                                      if (!didPop) kit::spawn(discard());
                                    }});
  }

 private:
  // What an operation started under. The tracker is kept next to the snapshot so that the
  // comparison after a wait uses the same tracker that made the capture.
  struct Captured {
    std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker;
    ActiveOrganizationContextSnapshot snapshot;
    int epoch = 0;
  };

  Captured capture() {
    auto tracker = ref().read(activeOrganizationContextSnapshotProvider.notifier());
    return {tracker, tracker->capture(), ref().read(sessionAuthEpochProvider)};
  }
  bool stillCurrent(const std::shared_ptr<kit::ui::StateBase>& self, const Captured& c) {
    return self && mounted() && c.tracker->isCurrent(c.snapshot) && sessionEpochIsCurrent(ref(), c.epoch);
  }

  // A running write is not cancelled here; its late answer fails stillCurrent(). The saving flag
  // must therefore be cleared now, or the buttons would stay disabled under the new context.
  void resetForNewContext() {
    if (!mounted()) return;
    setState([this] {
      draft_.reset();
      saving_ = false;
      messageKey_.reset();
    });
  }

  WidgetPtr content(kit::ui::BuildContext& context, const OrganizationSettingsTexts& strings,
                    const OrganizationPublicIdentity& organization, const OrganizationId& organizationId) {
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetPtr picture;
    // The draft takes the place of the stored logo in the preview, so the user sees what a save
    // would send.
    if (draft_) {
      picture = kit::ui::keyed<kit::ui::SizedBox>(
          kit::ui::Key("logo-draft"), 220, 100,
          make<kit::ui::ImageFromBytes>(
              draft_, kit::ui::ImageOptions{.width = 220,
                                            .height = 100,
                                            .fit = kit::ui::BoxFit::contain,
                                            .fallback = make<kit::ui::Center>(make<kit::ui::Icon>(
                                                "business", kit::ui::IconOptions{.size = 50}))}));
    } else {
      picture = kit::ui::keyed<OrganizationLogoView>(
          kit::ui::Key("logo-stored"), OrganizationLogoViewOptions{.organizationId = organizationId,
                                                                   .name = organization.organizationName,
                                                                   .logo = organization.logo,
                                                                   .size = 100});
    }
    // The button callbacks copy the version of this build, so a write names the version the user
    // was looking at. If version 3 was shown and the stored one is now 4, the request still says 3
    // and can be refused as a conflict.
    const std::int64_t version = organization.logoVersion;
    WidgetList buttons{
        kit::ui::keyed<material::OutlinedButton>(
            kit::ui::Key("logo-choose"), std::string(strings.text("logoChoose")),
            material::ButtonOptions{
                .onPressed = saving_ ? std::function<void()>() : [this] { kit::spawn(choose()); },
                .icon = make<kit::ui::Icon>("add_photo_alternate", kit::ui::IconOptions{.size = 18})}),
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key("logo-save"), std::string(strings.text("logoSave")),
            material::ButtonOptions{.onPressed = draft_ && !saving_ ? std::function<void()>([this, version] {
                                      kit::spawn(write(false, version));
                                    })
                                                                    : std::function<void()>()})};
    // Removing depends on a stored logo, not on the draft; with only a draft there is nothing to
    // remove.
    if (organization.logo) {
      buttons.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("logo-remove"), std::string(strings.text("logoRemove")),
          material::ButtonOptions{.onPressed = saving_ ? std::function<void()>() : [this, version] {
            kit::spawn(write(true, version));
          }}));
    }
    kit::ui::TextStyle titleStyle = theme.textTheme.titleLarge;
    WidgetList column{
        make<kit::ui::Text>(std::string(strings.text("logo")), kit::ui::TextOptions{.style = titleStyle}),
        kit::ui::SizedBox::ofHeight(8),
        make<kit::ui::Text>(std::string(strings.text("logoRequirements")),
                            kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
        kit::ui::SizedBox::ofHeight(16),
        make<kit::ui::Align>(std::move(picture), kit::ui::Alignment::centerLeft()),
        kit::ui::SizedBox::ofHeight(16)};
    if (saving_) {
      column.push_back(kit::ui::keyed<material::LinearProgressIndicator>(kit::ui::Key("logo-saving")));
      column.push_back(kit::ui::SizedBox::ofHeight(12));
    }
    column.push_back(make<kit::ui::Wrap>(
        std::move(buttons),
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
    if (messageKey_) {
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("logo-message"),
                                                     std::string(strings.textOrKey(*messageKey_))));
      // Only a conflict gets this button. It reloads the options and sends nothing: the draft
      // stays, and the rebuild gives the save button the new version.
      if (*messageKey_ == "logoConflict") {
        kit::ProviderContainer* container = &ref().container();
        column.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("logo-conflict-retry"), std::string(strings.text("retry")),
            material::ButtonOptions{.onPressed = [container] {
              container->invalidate(currentActiveOrganizationSelectorOptionsProvider);
            }}));
      }
    }
    return make<kit::ui::Column>(
        std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  kit::Future<void> choose() {
    auto self = retain();
    const Captured captured = capture();
    // The codec is looked up before the first wait, while the context is known to be in the tree.
    // Without a scope it is null, and a picked file is then refused.
    const auto* scope = context().dependOnInheritedWidgetOfExactType<kit::ui::ImageCodecScope>();
    kit::media::ImageCodec* codec = scope ? scope->codec : nullptr;
    bool failed = false;
    std::optional<std::string> bytes;
    // Errors from the picker, from reading and from the checks all end in the same failure
    // message.
    try {
      std::shared_ptr<kit::FilePicker> picker = ref().read(appFilePickerProvider);
      kit::OpenFileOptions open;
      open.title = std::string(OrganizationSettingsTexts::ofScope(context()).text("logoChoose"));
      open.filters = {kit::FileTypeFilter{"PNG, JPEG, WebP", {"png", "jpg", "jpeg", "webp"}}};
      std::optional<kit::PickedFile> file = co_await picker->pickFileToOpen(std::move(open));
      // A cancelled dialog returns without a state change, so an earlier draft and message remain.
      if (!file || !stillCurrent(self, captured)) co_return;
      kit::Future<std::optional<std::string>> reading = readLogoFile(*file);
      bytes = co_await reading;
      // The order matters: the missing bytes and the missing codec are ruled out before both are
      // dereferenced for the check of name and content.
      failed =
          !bytes || codec == nullptr || organizationLogoFileProblem(*codec, file->name, *bytes).has_value();
    } catch (...) {
      failed = true;
    }
    // Checked again because reading the file was a second wait, and because the catch block
    // arrives here without any check.
    if (!stillCurrent(self, captured)) co_return;
    // A refused file changes only the message; a draft chosen earlier stays and can still be
    // saved. An accepted file replaces the draft and clears the old message.
    setState([this, failed, &bytes] {
      if (failed) {
        messageKey_ = "logoFailure";
      } else {
        draft_ = std::make_shared<const std::string>(std::move(*bytes));
        messageKey_.reset();
      }
    });
  }

  // Saving and removing share this path, so they exclude each other through the same flag and
  // report their outcome in the same way.
  kit::Future<void> write(bool remove, std::int64_t expectedVersion) {
    auto self = retain();
    const Captured captured = capture();
    // The buttons reflect the last build, so a second tap can arrive before they are redrawn; the
    // flag stops it here. The owner check also guarantees the fingerprint read below.
    if (saving_ || !logoEditorShownFor(captured.snapshot) || (!remove && !draft_)) co_return;
    setState([this] { saving_ = true; });
    // Taken from the captured snapshot, so the request names the organization the action began
    // under, even if the active one changes during the wait.
    const OrganizationId organizationId = captured.snapshot.fingerprint->organizationId;
    // The error is kept and only interpreted after the context check, so a failure from an earlier
    // context leaves no message in the new one.
    std::exception_ptr failure;
    try {
      std::shared_ptr<OrganizationLogoSource> source = ref().read(organizationLogoSourceProvider);
      if (remove) {
        co_await source->remove(organizationId, expectedVersion);
      } else {
        // A copy, because the draft may be reset by a context change while the upload is still
        // running.
        std::string bytes = *draft_;
        (void)co_await source->upload(organizationId, expectedVersion, std::move(bytes));
      }
    } catch (...) {
      failure = std::current_exception();
    }
    // Returning with the flag untouched is fine: a context change has already cleared it in
    // resetForNewContext(), and an unmounted state is not drawn.
    if (!stillCurrent(self, captured)) co_return;
    // After a failure the draft stays for another attempt. Success drops it, also when the stored
    // logo was removed, and both successes show the same text.
    setState([this, &failure] {
      if (failure) {
        messageKey_ = organizationLogoFailureKey(failure);
      } else {
        draft_.reset();
        messageKey_ = "logoSaved";
      }
      saving_ = false;
    });
  }

  kit::Future<void> discard() {
    auto self = retain();
    if (!draft_ || saving_) co_return;
    const Captured captured = capture();
    // All texts are resolved before the dialog opens and copied into the builder, which then needs
    // neither this state nor its context.
    const OrganizationSettingsTexts strings = OrganizationSettingsTexts::ofScope(context());
    const std::string title(strings.text("logoDraftTitle"));
    const std::string message(strings.text("logoDraftHint"));
    const std::string confirm(strings.text("logoDiscard"));
    const std::string cancel(strings.text("cancel"));
    material::DialogOptions dialogOptions;
    dialogOptions.settings.name = "organization-logo-discard";
    material::Route::Builder builder = [=](kit::ui::BuildContext&) -> WidgetPtr {
      return kit::ui::keyed<shared::dialogs::AppConfirmDialog>(
          kit::ui::Key("logo-discard-dialog"),
          shared::dialogs::AppConfirmDialogOptions{
              .title = title, .message = message, .confirmLabel = confirm, .cancelLabel = cancel});
    };
    std::optional<bool> answer;
    try {
      kit::Future<std::optional<bool>> asked =
          material::showDialog<bool>(context(), std::move(builder), std::move(dialogOptions));
      answer = co_await asked;
    } catch (...) {
      answer.reset();
    }
    if (answer != true || !stillCurrent(self, captured)) co_return;
    // The pop has to wait for the next frame. PopScope still holds canPop = false from the last
    // build; only the rebuild without a draft lets the page go.
    setState([this] { draft_.reset(); });
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback(
        [weak = std::weak_ptr<kit::ui::StateBase>(self), this, captured](kit::Duration) {
          auto alive = weak.lock();
          // A frame has passed since the last check, so the context is compared once more before
          // the page is popped.
          if (!stillCurrent(alive, captured)) return;
          if (material::NavigatorState* navigator = material::Navigator::maybeOf(context())) {
            navigator->maybePop();
          }
        });
  }

  // Shared and immutable, so the preview can hold the same bytes while the state moves on to
  // another draft; null means there is none.
  std::shared_ptr<const std::string> draft_;
  bool saving_ = false;
  // A text key rather than the text, so the message is resolved in the language of each build;
  // none means no message line.
  std::optional<std::string> messageKey_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OrganizationLogoEditor::createState() const {
  return std::make_unique<OrganizationLogoEditorState>();
}

}  // namespace talvaris::organization_settings
