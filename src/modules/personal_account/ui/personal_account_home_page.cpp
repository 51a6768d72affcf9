// The personal account's home page: the projection of the person's organizations and the page with its
// enter, invite and create actions.
#include "src/modules/personal_account/ui/personal_account_home_page.h"

#include "kit/async/helpers.h"
#include "kit/state/list_load.h"
#include "kit/state/provider_container.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/acting_context_options.h"
#include "src/commerce/texts/public_offer_strings.h"
#include "src/identity/current_platform_identity_provider.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/personal_account/ui/personal_account_ports.h"
#include "src/modules/personal_account/ui/personal_account_shell.h"

#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/request_ids.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/organization_logo.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::personal_account {

using namespace kit::ui;
using namespace kit::ui::material;

// Turns the directory of organizations a person belongs to into two lists of cards and draws them,
// with actions to enter, invite and create. The plain functions at the top do the filtering and
// splitting from their arguments alone, and HomePageState::build calls them on each pass over the
// watched providers. A tap on enter goes straight to the acting context coordinator. Invite and
// create run as coroutines that note who is signed in before they wait, then check that again
// afterwards, because the session, the directory or the page itself may have changed meanwhile.
// The create dialog keeps its own state and hands back only the new organization's id.
PersonalAccountOrganizationCard personalAccountCardFromOption(
    const ActiveOrganizationSelectorOption& option) {
  PersonalAccountOrganizationCard card{.organizationId = option.organization.organizationId,
                                       .organizationName = option.organization.organizationName,
                                       .membershipRole = option.membership.role,
                                       .logo = option.organization.logo};
  // Availability is tested first, so an unavailable organization shows that status whatever its
  // membership says. projectPersonalAccountHub skips inactive memberships before it calls here, so
  // its cards carry only the other two statuses.
  if (!option.organization.isAvailable) {
    card.statusKey = "organizationUnavailable";
  } else if (!option.membership.isActive) {
    card.statusKey = "Nieaktywna";
  } else {
    card.statusKey = "Aktywna";
  }
  // This must stay the same condition that personalAccountSelectableIds applies without ownerOnly.
  // If they drift apart, a card could offer an enter button for an id that is missing from the set
  // given to the coordinator.
  card.canEnter = option.organization.isAvailable && option.membership.isActive;
  return card;
}

// Trimming the joined name also covers missing parts: an empty first name with "Nowak" gives
// "Nowak", and two empty names give an empty string, for which the header draws no name line.
PersonalAccountHubProjection projectPersonalAccountHub(
    const PlatformIdentity& identity, const std::vector<ActiveOrganizationSelectorOption>& options) {
  PersonalAccountHubProjection projection{
      .displayName = std::string(kit::text::trim(identity.firstName + " " + identity.lastName)),
      .email = identity.email};
  for (const ActiveOrganizationSelectorOption& option : options) {
    // An inactive membership gets no card, while an active one in an unavailable organization
    // still gets a card, only without a way in.
    if (!option.membership.isActive) continue;
    PersonalAccountOrganizationCard card = personalAccountCardFromOption(option);
    (option.membership.role == MembershipRole::owner ? projection.ownedCards : projection.otherCards)
        .push_back(std::move(card));
  }
  return projection;
}

// Stricter than the projection, since unavailable organizations drop out too. With an owned o1, a
// member's o2 and an owned but unavailable o4, the result is o1 and o2, or just o1 with ownerOnly.
// The order of the options is kept.
std::vector<OrganizationId> personalAccountSelectableIds(
    const std::vector<ActiveOrganizationSelectorOption>& options, bool ownerOnly) {
  std::vector<OrganizationId> ids;
  for (const ActiveOrganizationSelectorOption& option : options) {
    if (!option.organization.isAvailable || !option.membership.isActive) continue;
    if (ownerOnly && option.membership.role != MembershipRole::owner) continue;
    ids.push_back(option.organization.organizationId);
  }
  return ids;
}

namespace {

// The coordinator takes a set, so order and duplicates are given up here.
std::set<OrganizationId> asSet(const std::vector<OrganizationId>& ids) {
  return {ids.begin(), ids.end()};
}

// Tries three sources in order: the resolved platform context, the platform identity provider,
// then the signed-in user. The later ones let the page show a name while the context is still
// loading or has failed. It watches what it reads, so it belongs in build; nullopt means that none
// of the three knows a person.
std::optional<PlatformIdentity> identityForAccount(WidgetRef& ref) {
  const ResolvedPlatformContextState& state = ref.watch(platformContextResolutionStateProvider);
  if (const auto* resolved = std::get_if<PlatformContextResolved>(&state))
    return resolved->context.identity();
  const kit::AsyncValue<std::optional<PlatformIdentity>>& platform =
      ref.watch(currentPlatformIdentityProvider);
  // Two levels are checked: the pointer is null while there is no value, and the value itself can
  // be an empty optional. Both cases fall through to the signed-in user.
  if (const auto* value = platform.valueOrNull(); value && *value) return **value;
  const std::optional<AppUser> user = ref.watch(currentUserProvider);
  if (!user) return std::nullopt;
  return PlatformIdentity{user->id, user->firstName, user->lastName, user->email, {}};
}

// A newer message replaces the one shown (a failure's, once the retry went through).
void showHomeBrief(BuildContext& context, std::string text) {
  ScaffoldMessengerState& messenger = ScaffoldMessenger::of(context);
  messenger.removeCurrentSnackBar();
  kit::spawn(messenger.showSnackBar({.content = std::move(text)}));
}

// The create-organization dialog: one request id for the whole dialog; after a failure the name stays
// locked, so a retry sends the same name with the same id.
struct CreateOrganizationDialogOptions {
  // Set once by runCreate when the dialog opens and sent with each attempt. Opening the dialog
  // again makes a new id.
  std::string requestId;
  std::shared_ptr<OwnedOrganizationCreator> creator;
  // Asked before each send and again before a failure message. When it returns false, confirm does
  // nothing and the dialog stays as it is; closing it is the job of the guard around it.
  std::function<bool()> isCurrent;
};

class CreateOrganizationDialog final : public StatefulWidget {
 public:
  explicit CreateOrganizationDialog(CreateOrganizationDialogOptions options) : options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const CreateOrganizationDialogOptions options;
};

// Moves through three states: editable, then busy and locked while a request runs, then, after a
// failure, locked but free to retry or cancel. It pops with the new id on success and with no
// result on cancel.
class CreateOrganizationDialogState final : public State<CreateOrganizationDialog> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const AccountScreensTexts strings = AccountScreensTexts::ofScope(context);
    const std::string create(PublicOfferStrings::of(context).text("createOrganization"));
    // The keyboard's submit leads to the same confirm as the button. Since it does not pass
    // through the button's own busy check, confirm has to test busy_ itself.
    WidgetPtr field = keyed<TextField>(
        Key("create-organization-name"),
        TextFieldOptions{.controller = name_,
                         .decoration = {.labelText = std::string(strings.text("organizationName"))},
                         .readOnly = locked_,
                         .enabled = !locked_,
                         .maxLength = kOrganizationNameMaxLength,
                         .onSubmitted = [this](const std::string&) { confirm(); }});
    // While a request runs the dialog cannot be left: both buttons get an empty callback and
    // canPop is false. Leaving at that moment would lose the id of an organization that may just
    // have been created.
    return make<PopScope>(
        make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
            .title = create,
            .content = std::move(field),
            .actions = {keyed<TextButton>(
                            Key("cancel-create-organization"), std::string(strings.text("cancel")),
                            ButtonOptions{.onPressed =
                                              busy_ ? std::function<void()>()
                                                    : [this] { Navigator::of(this->context()).pop(); }}),
                        keyed<FilledButton>(Key("confirm-create-organization"),
                                            busy_ ? std::string(strings.text("working")) : create,
                                            ButtonOptions{.onPressed = busy_ ? std::function<void()>()
                                                                             : [this] { confirm(); }})},
            .icon = "add_business"}),
        PopScope::Options{.canPop = !busy_});
  }

 private:
  using Self = std::shared_ptr<CreateOrganizationDialogState>;

  void confirm() {
    // Stops a second request while the first is still under way.
    if (busy_) return;
    const std::string name(kit::text::trim(name_->text()));
    // A blank name returns before anything is locked, so the person can go on typing. The trimmed
    // name is what is sent: "  Nowa Firma " becomes "Nowa Firma".
    if (name.empty() || !widget().options.isCurrent()) return;
    // The flags go up before the request starts. Set afterwards, they could overwrite the reset
    // that create makes if the reply is there at once, and the dialog would stay busy.
    setState([&] {
      busy_ = true;
      locked_ = true;
    });
    kit::spawn(create(std::static_pointer_cast<CreateOrganizationDialogState>(retain()), name));
  }

  // Static, with self and name taken by value, so the coroutine frame owns both for as long as the
  // request takes and nothing depends on a bare this.
  static kit::Future<void> create(Self self, std::string name) {
    // Copied before the wait, so the code after it does not go back to the widget for its options.
    const CreateOrganizationDialogOptions options = self->widget().options;
    OwnedOrganizationDraft draft{.name = std::move(name), .requestId = options.requestId};
    // Declared outside the try block so that a failure of any kind simply leaves it empty; the
    // code below tells success from failure by that alone.
    std::optional<OrganizationId> id;
    try {
      id = co_await options.creator->createForCurrentIdentity(std::move(draft));
    } catch (...) {
    }
    // The guard may have closed the dialog during the request. Then there is no state to update
    // and no route to pop, so the outcome is dropped.
    if (!self->mounted()) co_return;
    if (id) {
      // The reset comes before the pop, because the pop can take this state out of the tree and a
      // setState after it would come too late.
      self->setState([&] { self->busy_ = false; });
      Navigator::of(self->context()).pop(*id);
      co_return;
    }
    // Only busy_ goes down. locked_ stays up, so the next confirm reads the same text and sends it
    // under the same request id.
    self->setState([&] { self->busy_ = false; });
    // After a change of person or context the failure no longer concerns whoever is looking, so no
    // message appears.
    if (options.isCurrent())
      showHomeBrief(self->context(),
                    std::string(AccountScreensTexts::of(self->context()).text("organizationCouldNot")));
  }

  std::shared_ptr<TextEditingController> name_ = std::make_shared<TextEditingController>();
  bool busy_ = false;
  // Goes up with the first send and is never lowered again in this dialog. A different name needs
  // a new dialog, and with it a new request id.
  bool locked_ = false;
};

std::unique_ptr<StateBase> CreateOrganizationDialog::createState() const {
  return std::make_unique<CreateOrganizationDialogState>();
}

// What one section may do. An unset function is itself the signal to leave the button out, so
// there are no separate flags; enter and retry are set for both sections.
struct SectionActions {
  std::function<void(const OrganizationId& id)> enter{};
  std::function<void(const PersonalAccountOrganizationCard&)> invite{};  // unset: no invite buttons
  std::function<void()> create{};                                        // unset: no create button
  std::function<void()> retry{};
};

// Holds no data of its own: build derives everything from providers, and the actions work on what
// build captured or read again themselves.
class HomePageState final : public ConsumerState<PersonalAccountHomePage> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const AccountScreensTexts strings = AccountScreensTexts::ofScope(context);
    const std::optional<PlatformIdentity> identity = identityForAccount(ref());
    // Returns before the directory is watched, so without a person there is no shell, no section
    // and no create button.
    if (!identity) {
      return keyed<Center>(Key("personal-account-inactive"),
                           make<Text>(std::string(strings.text("rootInactiveAccount"))));
    }
    const kit::AsyncValue<std::vector<ActiveOrganizationSelectorOption>>& directory =
        ref().watch(currentActiveOrganizationSelectorOptionsProvider);
    const ResolvedPlatformContextState& platform = ref().watch(platformContextResolutionStateProvider);
    // A directory error counts as a failure only once no reload is running, so a press on retry
    // can show the progress ring instead of the old error.
    const bool failed = (directory.hasError() && !directory.isLoading()) ||
                        std::holds_alternative<PlatformContextFailure>(platform);
    const bool loading = std::holds_alternative<PlatformContextLoading>(platform) || directory.isLoading();
    std::vector<ActiveOrganizationSelectorOption> options;
    // Filled only when both sources have settled. Until then the projection runs over an empty
    // list, which still gives the header its name and address.
    if (!failed && !loading && directory.valueOrNull()) options = *directory.valueOrNull();
    // Loading wins over failure. If the platform context has failed while the directory is still
    // loading, the sections show progress first and the failure after the directory settles.
    const kit::LoadPhase read = loading  ? kit::LoadPhase::loading
                                : failed ? kit::LoadPhase::failure
                                         : kit::LoadPhase::ready;
    const PersonalAccountHubProjection projection = projectPersonalAccountHub(*identity, options);
    const ProfileId profileId = identity->id;
    // Captured by value in the enter action, so a tap hands the coordinator the set that belongs
    // to the cards on screen.
    const std::set<OrganizationId> selectable = asSet(personalAccountSelectableIds(options));

    SectionActions owned{
        .enter = [this, profileId,
                  selectable](const OrganizationId& id) { enter(id, profileId, selectable); },
        .retry = [this] { ref().read(invalidateActiveOrganizationContextSourcesProvider)(); }};
    // Watched rather than read, so binding or unbinding the invite dialog rebuilds the cards with
    // or without their invite buttons.
    if (ref().watch(personalAccountInvitePersonProvider))
      owned.invite = [this](const PersonalAccountOrganizationCard& card) { invite(card); };
    owned.create = [this] { openCreateDialog(); };
    // Takes neither invite nor create, so the create button appears once on the page, under the
    // owned organizations.
    SectionActions other{.enter = owned.enter, .retry = owned.retry};

    WidgetList children;
    if (identity->systemRoleKeys.count("platform_owner")) {
      const PersonalAccountHostedPages pages = ref().watch(personalAccountHostedPagesProvider);
      // The notice is supplied from elsewhere and may be unset, so it is tested before the call.
      if (pages.platformServiceNotice) children.push_back(pages.platformServiceNotice(identity->id));
    }
    children.push_back(header(context, strings, projection));
    WidgetPtr first = section(context, strings, "owned", "retry-operated-organizations",
                              projection.ownedCards, read, owned);
    WidgetPtr second =
        section(context, strings, "other", "retry-other-organizations", projection.otherCards, read, other);
    // Both sections are built once, outside the builder, and captured by value. The builder can
    // therefore run again for a new width and only arrange them anew.
    children.push_back(
        make<LayoutBuilder>([first, second](BuildContext&, const BoxConstraints& constraints) -> WidgetPtr {
          // The width is the one offered to this part of the page, not the window's. At 900 the
          // sections stand side by side, at 899 they are stacked.
          if (constraints.maxWidth >= 900) {
            return make<Row>(WidgetList{make<Expanded>(first), SizedBox::ofWidth(16), make<Expanded>(second)},
                             FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start});
          }
          return make<Column>(WidgetList{first, SizedBox::ofHeight(16), second},
                              FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                          .mainAxisSize = MainAxisSize::min});
        }));
    // Gaps go only between children: header and sections make three entries, and with the notice
    // in front there are five.
    WidgetList spacedChildren;
    for (WidgetPtr& child : children) {
      if (!spacedChildren.empty()) spacedChildren.push_back(SizedBox::ofHeight(16));
      spacedChildren.push_back(std::move(child));
    }
    return make<PersonalAccountShell>(
        keyed<PersonalAccountScrollBody>(
            Key("personal-account-home"),
            make<Column>(std::move(spacedChildren),
                         FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                     .mainAxisSize = MainAxisSize::min}),
            1180),
        PersonalDestination::organizations);
  }

 private:
  using Self = std::shared_ptr<HomePageState>;

  // Empty parts are left out along with their gap, so a person without a name sees no blank line.
  static WidgetPtr header(BuildContext& context, const AccountScreensTexts& strings,
                          const PersonalAccountHubProjection& p) {
    const ThemeData& theme = Theme::of(context);
    TextStyle heading = theme.textTheme.headlineSmall;
    heading.fontWeight = 700;
    WidgetList lines{make<Text>(std::string(strings.text("organizations")), TextOptions{.style = heading})};
    if (!p.displayName.empty()) {
      lines.push_back(SizedBox::ofHeight(6));
      lines.push_back(keyed<Text>(Key("personal-account-name"), p.displayName,
                                  TextOptions{.style = theme.textTheme.titleMedium}));
    }
    if (!p.email.empty())
      lines.push_back(make<Text>(p.email, TextOptions{.style = theme.textTheme.bodyMedium}));
    return keyed<shared::controls::AppCard>(
        Key("personal-account-header"),
        make<Column>(std::move(lines), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                   .mainAxisSize = MainAxisSize::min}),
        EdgeInsets::all(20));
  }

  // Shows exactly one of four bodies: progress, failure with retry, the empty text, or the cards.
  // The empty text needs a finished read, so a directory that is still loading is not presented as
  // having no organizations.
  static WidgetPtr section(BuildContext& context, const AccountScreensTexts& strings, const char* titleKey,
                           const std::string& retryKey,
                           const std::vector<PersonalAccountOrganizationCard>& cards, kit::LoadPhase read,
                           const SectionActions& actions) {
    TextStyle title = Theme::of(context).textTheme.titleMedium;
    title.fontWeight = 700;
    WidgetList children{make<Text>(std::string(strings.textOrKey(titleKey)), TextOptions{.style = title}),
                        SizedBox::ofHeight(12)};
    if (read == kit::LoadPhase::loading) {
      children.push_back(make<Center>(make<CircularProgressIndicator>()));
    } else if (read == kit::LoadPhase::failure) {
      children.push_back(make<Text>(std::string(strings.text("loadFailed"))));
      children.push_back(make<Align>(keyed<TextButton>(Key(retryKey), std::string(strings.text("retry")),
                                                       ButtonOptions{.onPressed = actions.retry}),
                                     Alignment::centerLeft()));
    } else if (cards.empty()) {
      children.push_back(make<Text>(std::string(strings.text("empty"))));
    } else {
      bool firstCard = true;
      for (const PersonalAccountOrganizationCard& card : cards) {
        if (!firstCard) children.push_back(SizedBox::ofHeight(10));
        firstCard = false;
        children.push_back(cardItem(context, strings, card, actions));
      }
    }
    // Outside the chain above on purpose of availability: creating an organization does not need
    // the list, so the button stays through loading and failure.
    if (actions.create) {
      children.push_back(SizedBox::ofHeight(16));
      children.push_back(make<Align>(
          keyed<OutlinedButton>(
              Key("create-organization"),
              std::string(PublicOfferStrings::of(context).text("createOrganization")),
              ButtonOptions{.onPressed = actions.create, .icon = make<Icon>("add", IconOptions{.size = 18})}),
          Alignment::centerLeft()));
    }
    return make<shared::controls::AppCard>(
        make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min}),
        EdgeInsets::all(20));
  }

  static WidgetPtr cardItem(BuildContext& context, const AccountScreensTexts& strings,
                            const PersonalAccountOrganizationCard& card, const SectionActions& actions) {
    const ThemeData& theme = Theme::of(context);
    TextStyle nameStyle = theme.textTheme.titleSmall;
    nameStyle.fontWeight = 700;
    const std::string line = std::string(strings.textOrKey(membershipRoleWire(card.membershipRole))) + " • " +
                             std::string(strings.textOrKey(card.statusKey));
    WidgetList body{make<Row>(WidgetList{
        make<shared::controls::OrganizationLogo>(
            shared::controls::OrganizationLogoOptions{.organizationName = card.organizationName, .size = 48}),
        SizedBox::ofWidth(12),
        make<Expanded>(
            make<Column>(WidgetList{make<Text>(card.organizationName, TextOptions{.style = nameStyle}),
                                    SizedBox::ofHeight(2),
                                    make<Text>(line, TextOptions{.style = theme.textTheme.bodySmall})},
                         FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                     .mainAxisSize = MainAxisSize::min}))})};
    body.push_back(SizedBox::ofHeight(10));
    // A card that cannot be entered gets an explanation in place of its buttons, the invite button
    // included, because inviting ends in entering the organization.
    if (!card.canEnter) {
      body.push_back(make<Text>(std::string(strings.text("unsupportedRole")),
                                TextOptions{.style = theme.textTheme.bodySmall}));
    } else {
      WidgetList buttons;
      const OrganizationId id = card.organizationId;
      // The role is checked here as well as by the split into sections, so a card without the
      // owner role offers no invite even if its section is given the action.
      if (actions.invite && card.membershipRole == MembershipRole::owner) {
        // The callback copies the card and the action. The card parameter refers into the
        // projection, a local of build that is gone by the time anyone taps.
        buttons.push_back(
            keyed<TextButton>(Key("invite-person-" + id.value()), std::string(strings.text("invitePerson")),
                              ButtonOptions{.onPressed = [invite = actions.invite, card] { invite(card); },
                                            .icon = make<Icon>("person_add", IconOptions{.size = 18})}));
      }
      buttons.push_back(
          keyed<FilledButton>(Key("enter-organization-" + id.value()), std::string(strings.text("enter")),
                              ButtonOptions{.onPressed = [enter = actions.enter, id] { enter(id); }}));
      body.push_back(make<Align>(make<Wrap>(std::move(buttons), WrapOptions{.spacing = 8, .runSpacing = 8}),
                                 Alignment::centerRight()));
    }
    // Stays empty for a card that cannot be entered. Otherwise a tap anywhere on the card does the
    // same as its enter button.
    std::function<void()> onTap;
    if (card.canEnter) onTap = [enter = actions.enter, id = card.organizationId] { enter(id); };
    GestureDetector::Callbacks callbacks;
    callbacks.onTap = onTap;
    return keyed<GestureDetector>(
        Key("open-organization-" + card.organizationId.value()), std::move(callbacks),
        make<Container>(
            ContainerOptions{
                .padding = EdgeInsets::all(12),
                .decoration = BoxDecoration{.color = theme.colorScheme.surface,
                                            .border = BorderSide{.color = theme.colorScheme.outlineVariant},
                                            .borderRadius = BorderRadius::circular(12)}},
            make<Column>(std::move(body), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min})),
        HitTestBehavior::opaque);
  }

  // Only asks the coordinator for the switch and ignores the answer; there is no navigation here,
  // unlike after an invite or a creation.
  void enter(const OrganizationId& organizationId, const ProfileId& profileId,
             const std::set<OrganizationId>& selectable) {
    (void)ref()
        .read(actingContextCoordinatorProvider)
        ->selectOrganization(organizationId, profileId, selectable);
  }

  void invite(const PersonalAccountOrganizationCard& card) {
    kit::spawn(runInvite(std::static_pointer_cast<HomePageState>(retain()), card));
  }

  // Opens the invite dialog, then enters the organization at its people settings. Each condition
  // that no longer holds after the dialog ends the flow quietly, without a selection.
  static kit::Future<void> runInvite(Self self, PersonalAccountOrganizationCard card) {
    kit::ProviderContainer& container = self->ref().container();
    const std::optional<AppUser> user = container.read(currentUserProvider);
    PersonalAccountInvitePerson invitePerson = container.read(personalAccountInvitePersonProvider);
    // Read again at the tap, as the binding or the user may be gone since the card was drawn.
    if (!user || !invitePerson) co_return;
    const ProfileId profileId = user->id;
    // Captured before the dialog opens, so the dialog receives the organization context in force
    // at the tap.
    const ActiveOrganizationContextSnapshot snapshot =
        container.read(activeOrganizationContextSnapshotProvider.notifier())->capture();
    std::optional<std::string> recipient =
        co_await invitePerson(self->context(), card.organizationId, card.organizationName, snapshot);
    // Mounted is tested first because everything below uses the page's ref. The recipient's text
    // is not used here; an empty result just means there is nothing to follow up.
    if (!self->mounted() || !recipient) co_return;
    const std::optional<AppUser> now = self->ref().read(currentUserProvider);
    // Someone else may have signed in while the dialog was open, and the selection must not be
    // made in their name.
    if (!now || now->id != profileId) co_return;
    const kit::AsyncValue<std::vector<ActiveOrganizationSelectorOption>>& directory =
        self->ref().read(currentActiveOrganizationSelectorOptionsProvider);
    // The set captured by build could be out of date by now, so the directory is read again, and
    // only a settled value counts.
    if (directory.isLoading() || directory.hasError() || !directory.valueOrNull()) co_return;
    const std::set<OrganizationId> ids = asSet(personalAccountSelectableIds(*directory.valueOrNull()));
    // If o1 became unavailable or its membership inactive during the dialog, it is missing from
    // this set and the flow stops.
    if (!ids.contains(card.organizationId)) co_return;
    // The page is checked again after the selection, since the switch itself may remove it and the
    // next line needs its ref.
    if (self->ref()
            .read(actingContextCoordinatorProvider)
            ->selectOrganization(card.organizationId, profileId, ids) &&
        self->mounted()) {
      if (auto navigate = self->ref().read(appNavigateToLocationProvider))
        navigate("/settings?section=people");
    }
  }

  void openCreateDialog() { kit::spawn(runCreate(std::static_pointer_cast<HomePageState>(retain()))); }

  // Runs the whole creation: note the current context, show the dialog, refresh the directory,
  // then enter the new organization. From the dialog's result on, each step depends on isCurrent.
  static kit::Future<void> runCreate(Self self) {
    // Kept as a pointer so that isCurrent can copy it; isCurrent makes sure the page is still
    // mounted before it touches the container.
    kit::ProviderContainer* container = &self->ref().container();
    const std::optional<AppUser> user = container->read(currentUserProvider);
    if (!user) co_return;
    std::shared_ptr<ActingContextCoordinator> coordinator = container->read(actingContextCoordinatorProvider);
    // Revision, session epoch and user id together fix the moment of opening. A switch of context
    // moves the first, a new session the second, a different person the third.
    const std::int64_t revision = coordinator->revision();
    const int epoch = container->read(sessionAuthEpochProvider);
    const std::string userId = user->id.value();
    // Copies of isCurrent travel into the dialog's options, and a weak pointer lets them exist
    // without keeping the page alive.
    std::weak_ptr<HomePageState> weak = self;
    auto isCurrent = [weak, container, coordinator, revision, epoch, userId] {
      std::shared_ptr<HomePageState> page = weak.lock();
      if (!page || !page->mounted()) return false;
      const std::optional<AppUser> current = container->read(currentUserProvider);
      return coordinator->revision() == revision && sessionEpochIsCurrent(*container, epoch) && current &&
             current->id.value() == userId;
    };
    CreateOrganizationDialogOptions dialog{.requestId = randomRequestId(),
                                           .creator = container->read(ownedOrganizationCreatorProvider),
                                           .isCurrent = isCurrent};
    DialogOptions options;
    // A tap beside the dialog must not close it, as that would bypass the busy state that holds it
    // open during a request.
    options.barrierDismissible = false;
    // Shown before the await: the builder and the defaulted arguments stay out of the awaited expression.
    kit::Future<std::optional<OrganizationId>> shown = showDialog<OrganizationId>(
        self->context(),
        [dialog, epoch, userId](BuildContext&) -> WidgetPtr {
          // Closed when the session or the person changes while it is open.
          shared::dialogs::DialogContextGuardOptions guard{
              .contextMatches =
                  [epoch, userId](WidgetRef& ref) {
                    // Watched in its own statement, ahead of the && chain, so a change of user is
                    // noticed even while the epoch test is false. The revision is not part of this
                    // test: a plain context switch leaves the dialog open and only makes confirm
                    // do nothing.
                    const std::optional<AppUser> current = ref.watch(currentUserProvider);
                    return watchSessionEpochIs(ref, epoch) && current && current->id.value() == userId;
                  },
              .closeResult = std::any()};
          return make<shared::dialogs::DialogContextGuard>(make<CreateOrganizationDialog>(dialog),
                                                           std::move(guard));
        },
        std::move(options));
    std::optional<OrganizationId> created = co_await std::move(shown);
    // Empty after a cancel and after the guard has closed the dialog.
    if (!created || !isCurrent()) co_return;
    bool selected = false;
    try {
      // Both invalidations come before the read below. Without them the future could deliver the
      // list from before the creation, in which the new id is absent.
      container->invalidate(currentOrganizationMembershipsProvider);
      container->read(invalidateActiveOrganizationContextSourcesProvider)();
      const std::vector<ActiveOrganizationSelectorOption> fresh =
          co_await container->read(currentActiveOrganizationSelectorOptionsProvider.future());
      // The refresh was another wait, so the context is checked once more before anything is
      // selected.
      if (isCurrent()) {
        // Owned organizations only. If the fresh directory has just o1 and the new id is o9, the
        // selection is refused and the message below tells the person where to look.
        const std::set<OrganizationId> ownedIds = asSet(personalAccountSelectableIds(fresh, true));
        selected = coordinator->selectOrganization(*created, user->id, ownedIds);
        // Returning here keeps the message away after a successful entry. Should navigate throw,
        // selected is already true and the message stays away as well.
        if (selected) {
          if (auto navigate = container->read(appNavigateToLocationProvider)) navigate("/build-system");
          co_return;
        }
      }
    } catch (...) {
    }
    // Reached when the refresh failed or the new organization could not be selected yet. It does
    // exist by now, so the text points to it instead of reporting a failed creation. isCurrent
    // also guarantees a mounted page for the context used here.
    if (!selected && isCurrent())
      showHomeBrief(self->context(),
                    std::string(AccountScreensTexts::of(self->context()).text("organizationYoursFind")));
  }
};

}  // namespace

std::unique_ptr<StateBase> PersonalAccountHomePage::createState() const {
  return std::make_unique<HomePageState>();
}

}  // namespace talvaris::personal_account
