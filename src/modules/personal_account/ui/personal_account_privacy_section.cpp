// The privacy section: the notice follows the session (epoch and user); a ticked acknowledgement belongs
// to one epoch and one notice version.
#include "src/modules/personal_account/ui/personal_account_privacy_section.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/state/list_load.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "src/app/legal/legal_markdown_preview.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/personal_account/data/privacy_notice.h"
#include "src/modules/personal_account/ui/data_lifecycle_dialog.h"
#include "src/modules/personal_account/ui/personal_account_ports.h"

#include "src/l10n/localization_scope.h"
#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::personal_account {

using namespace kit::ui;
using namespace kit::ui::material;

// Shows the signed-in person's privacy notice with its acknowledgement, next to buttons for the
// cookie policy and data requests. Building compares the session epoch and user with the pair last
// loaded for and starts a load when they differ; the load is a coroutine that writes its result
// back if it is still the newest. A tick enables saving, and a save is followed by another load,
// so the acknowledged state on screen comes from the backend and not from the local tick.
std::string cookiePolicyUrl(std::string_view publicSiteUrl, std::string_view languageCode) {
  std::string_view rest = publicSiteUrl;
  if (const std::size_t scheme = rest.find("://"); scheme != std::string_view::npos)
    rest.remove_prefix(scheme + 3);
  // The host ends at the first slash, question mark or hash. With none of them the search gives
  // npos and substr keeps the whole rest; a port stays part of the host.
  const std::string host(rest.substr(0, rest.find_first_of("/?#")));
  const std::string prefix = languageCode == "pl" ? "" : languageCode == "de" ? "/de" : "/en";
  return "https://" + host + prefix + "/polityka-cookies";
}

namespace {

class PrivacySectionState final : public ConsumerState<PersonalAccountPrivacySection> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const int epoch = ref().watch(sessionAuthEpochProvider);
    const std::optional<AppUser> user = ref().watch(currentUserProvider);
    const std::string userKey = user ? user->id.value() : std::string();
    if (!loadedFor_ || loadedFor_->first != epoch || loadedFor_->second != userKey) {
      // Stored before reload(), which reads the user from this pair; it also stops the next build
      // from loading again. reload() sets the fields directly, without setState, and the lines
      // below already see the new phase.
      loadedFor_ = {epoch, userKey};
      reload();
    }
    const AccountScreensTexts strings = AccountScreensTexts::of(context);
    WidgetList children{
        keyed<TextButton>(Key("privacy-cookies"), std::string(strings.text("privacyReadCookies")),
                          ButtonOptions{.onPressed = [this] { openCookies(); }}),
        make<DataLifecycleSettingsButton>()};
    if (load_ == kit::LoadPhase::loading) {
      children.push_back(make<LinearProgressIndicator>());
    } else if (load_ == kit::LoadPhase::failure) {
      children.push_back(
          keyed<TextButton>(Key("privacy-reload"), std::string(strings.text("privacyReload")),
                            ButtonOptions{.onPressed = [this] { setState([&] { reload(); }); }}));
    } else if (!notice_) {
      children.push_back(make<Text>(std::string(strings.text("privacyNoPublishedNotice"))));
    } else {
      const std::string version =
          fillPlaceholder(strings.text("privacyNoticeVersion"), "version", notice_->label);
      children.push_back(make<Text>(version));
      children.push_back(
          keyed<TextButton>(Key("privacy-read-notice"), std::string(strings.text("privacyReadNotice")),
                            ButtonOptions{.onPressed = [this, version] { showNotice(version); }}));
      if (notice_->acknowledged) {
        children.push_back(
            keyed<Text>(Key("privacy-acknowledged"), std::string(strings.text("privacyNoticeAcknowledged"))));
      } else {
        // A tick counts just for the epoch and notice it was made for. Ticked in epoch 0 for v-1
        // it is (0, v-1); once the epoch is 1 the comparison fails and the box shows empty, though
        // nothing has cleared ticked_.
        const bool ticked = ticked_ && ticked_->first == epoch && ticked_->second == notice_->id;
        // Copied so that the callbacks carry the version on screen when they were built, even if
        // notice_ is replaced before the tap.
        const LegalDocumentVersionId noticeId = notice_->id;
        // Stays empty during a save, so the tick being saved can't be changed.
        std::function<void(std::optional<bool>)> onChanged;
        if (!saving_) {
          onChanged = [this, epoch, noticeId](std::optional<bool> value) {
            setState([&] {
              if (value.value_or(false)) {
                ticked_ = std::make_pair(epoch, noticeId);
              } else {
                ticked_.reset();
              }
            });
          };
        }
        children.push_back(make<Row>(WidgetList{
            keyed<Checkbox>(Key("privacy-acknowledge-box"),
                            CheckboxOptions{.value = ticked, .onChanged = onChanged}),
            make<Expanded>(make<Text>(std::string(strings.text("privacyAcknowledgementLabel"))))}));
        children.push_back(keyed<FilledButton>(
            Key("privacy-save-acknowledgement"), std::string(strings.text("privacySaveAcknowledgement")),
            ButtonOptions{.onPressed = (ticked && !saving_) ? std::function<void()>([this, epoch, noticeId] {
                            acknowledge(noticeId, epoch);
                          })
                                                            : std::function<void()>{}}));
      }
    }
    WidgetList spaced = kit::ui::withVerticalGaps(std::move(children), 8);
    return make<shared::controls::AppSection>(
        shared::controls::AppSectionOptions{.title = std::string(strings.text("privacySection")),
                                            .icon = "privacy_tip"},
        make<Column>(std::move(spaced), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                    .mainAxisSize = MainAxisSize::min}));
  }

 private:
  using Self = std::shared_ptr<PrivacySectionState>;
  // Coroutines hold this pointer across their awaits, so the state object outlives its place in
  // the tree; hence their mounted() checks.
  Self self() { return std::static_pointer_cast<PrivacySectionState>(retain()); }

  void reload() {
    // Begun before the signed-out return, so signing out also outdates a load in flight, whose
    // late answer would otherwise bring back the former user's notice.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    load_ = kit::LoadPhase::loading;
    // An empty user key means nobody is signed in: no request goes out and the section shows the
    // text for a missing notice.
    const bool signedIn = loadedFor_ && !loadedFor_->second.empty();
    if (!signedIn) {
      notice_.reset();
      load_ = kit::LoadPhase::ready;
      return;
    }
    kit::spawn(loadNotice(self(), generation, ref().read(backendClientProvider)));
  }

  // Static, with parameters by value: they live in the coroutine's frame, while a member coroutine
  // would keep a bare this pointer.
  static kit::Future<void> loadNotice(Self self, kit::RequestClock<>::Ticket generation,
                                      std::shared_ptr<kit::backend::Client> client) {
    std::optional<PrivacyNotice> notice;
    bool failed = false;
    try {
      notice = co_await getMyPrivacyNotice(client);
    } catch (...) {
      failed = true;
    }
    if (!self->mounted() || !self->clock_.isLatest(generation)) co_return;
    self->setState([&] {
      // After a failure this stores an empty value, so no earlier notice stays behind the reload
      // button.
      self->notice_ = std::move(notice);
      self->load_ = failed ? kit::LoadPhase::failure : kit::LoadPhase::ready;
    });
  }

  void acknowledge(const LegalDocumentVersionId& noticeId, int epoch) {
    // Checked again at tap time, because the callback was built earlier: the session may have
    // changed since, or a load may be running or have brought another version, and the record
    // would then name a text the person did not tick.
    if (saving_ || !sessionEpochIsCurrent(ref(), epoch)) return;
    if (load_ != kit::LoadPhase::ready || !notice_ || notice_->id != noticeId) return;
    setState([&] { saving_ = true; });
    kit::spawn(saveAcknowledgement(self(), noticeId, epoch, ref().read(backendClientProvider)));
  }

  static kit::Future<void> saveAcknowledgement(Self self, LegalDocumentVersionId noticeId, int epoch,
                                               std::shared_ptr<kit::backend::Client> client) {
    bool failed = false;
    try {
      co_await acknowledgeMyPrivacyNotice(client, noticeId);
    } catch (...) {
      failed = true;
    }
    if (!self->mounted()) co_return;
    const bool sameEpoch = sessionEpochIsCurrent(self->ref(), epoch);
    self->setState([&] {
      if (sameEpoch) {
        self->ticked_.reset();
        // Loads after a failed save as well; the tick is gone either way, so another try needs a
        // new one.
        self->reload();
      }
      // Cleared whatever the epoch, or a session change during the save would leave the controls
      // disabled in the new session.
      self->saving_ = false;
    });
    // A failure from an ended session stays silent, as its message would appear in the next one.
    if (failed && sameEpoch) {
      ScaffoldMessenger::of(self->context())
          .showSnackBar(
              {.content = std::string(AccountScreensTexts::of(self->context()).text("privacySaveFailed"))});
    }
  }

  void openCookies() {
    const std::string language =
        canonicalLanguageCode(requiredScopeLanguageCode(context(), "PrivacySection"));
    const std::string url = cookiePolicyUrl(ref().read(appSettingsProvider).publicSiteUrl, language);
    if (PersonalAccountExternalUriOpener open = ref().read(personalAccountExternalUriOpenerProvider))
      kit::spawn(open(url));
  }

  void showNotice(std::string title) {
    // Copied, so the dialog keeps the text it opened with while the section loads again behind it.
    const std::string markdown = notice_ ? notice_->markdown : std::string();
    const std::string close(AccountScreensTexts::ofScope(context()).text("close"));
    const int epoch = ref().read(sessionAuthEpochProvider);
    kit::spawn(showDialog<bool>(
        context(), [title, markdown, close, epoch](BuildContext& dialogContext) -> WidgetPtr {
          // The notice read in one session closes when another begins.
          shared::dialogs::DialogContextGuardOptions guard{
              .contextMatches = [epoch](WidgetRef& ref) { return watchSessionEpochIs(ref, epoch); }};
          return make<shared::dialogs::DialogContextGuard>(
              make<AlertDialog>(AlertDialogOptions{
                  .title = title,
                  .content = make<SizedBox>(640, -1, make<LegalMarkdownPreview>(markdown)),
                  .actions = {make<TextButton>(
                      close,
                      ButtonOptions{.onPressed = [&dialogContext] { Navigator::of(dialogContext).pop(); }})},
                  .scrollable = true}),
              std::move(guard));
        }));
  }

  // Epoch and user id of the last load; empty before the first build, which therefore loads.
  std::optional<std::pair<int, std::string>> loadedFor_;
  kit::RequestClock<> clock_;
  kit::LoadPhase load_ = kit::LoadPhase::loading;
  std::optional<PrivacyNotice> notice_;
  std::optional<std::pair<int, LegalDocumentVersionId>> ticked_;
  bool saving_ = false;
};

}  // namespace

std::unique_ptr<StateBase> PersonalAccountPrivacySection::createState() const {
  return std::make_unique<PrivacySectionState>();
}

}  // namespace talvaris::personal_account
