// The public offer entry page: the availability check, the organization chooser and the commerce page.
#include "src/modules/commerce/ui/public_offer_entry.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/os/url_launcher.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/acting_context_session_binders.h"
#include "src/commerce/texts/public_offer_strings.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/localization_scope.h"
#include "src/modules/commerce/logic/public_offer_providers.h"
#include "src/modules/commerce/logic/public_system_page.h"
#include "src/modules/commerce/ui/commerce_ui_parts.h"
#include "src/modules/commerce/ui/organization_commerce_page.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/platform/membership_role.h"

namespace talvaris::commerce {
namespace {

using namespace kit::ui::widget_names;

// What was true at the moment an organization was picked. build compares these values with the
// current ones, and a difference sends the user back to the chooser. A choice that no longer
// matches is ignored rather than erased; choose replaces it and reset removes it.
struct Choice {
  OrganizationId organizationId;
  std::int64_t revision = 0;
  int authEpoch = 0;
  ProfileId userId;
  // Left empty by choose, because the context snapshot may not show the new organization yet.
  // build fills it from the first snapshot that does.
  std::optional<std::int64_t> contextEpoch;
};

// Used both when the cards are drawn and when one is tapped, so the two steps follow one rule. All
// three conditions are needed: an owner with an inactive membership is left out just like a member
// who is not an owner.
bool eligible(const ActiveOrganizationSelectorOption& option) {
  return option.membership.role == MembershipRole::owner && option.membership.isActive &&
         option.organization.isAvailable;
}

// build decides what to show from the watched values and choice_. A tap on a card runs choose,
// which switches the acting context and stores a Choice, and the following builds open the
// commerce page once the snapshot agrees with that Choice.
class PublicOfferEntryState final : public kit::ui::ConsumerState<PublicOfferEntry> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PublicOfferStrings strings(canonicalLanguageCode(kit::ui::LocaleScope::of(context)));
    const std::optional<AppUser> user = ref().watch(currentUserProvider);
    const int epoch = ref().watch(sessionAuthEpochProvider);
    (void)ref().watch(authenticatedUiSelectionSessionBinderProvider);
    // choose compares these two with the values at the time of the tap, so a card drawn for an
    // earlier user or session does nothing.
    lastUserId_ = user ? std::optional(user->id) : std::nullopt;
    lastEpoch_ = epoch;
    const std::optional<PublicOfferSelection>& selection = widget().options.publicOfferSelection;
    // This return comes before the pair is made, because the pair is read out of the selection. No
    // retry is passed, since repeating a request would supply neither a selection nor a user.
    if (!selection || !user) return page(context, strings, message(context, strings, "unavailable", {}));

    // The same pair serves as the provider's argument here and in the retry below, so the retry
    // renews exactly the check that this page watches.
    const PublicOfferPair pair{.preset = selection->presetVersionId, .price = selection->priceVersionId};
    const kit::AsyncValue<bool>& availability = ref().watch(publicOfferAvailabilityProvider(pair));
    const auto& options = ref().watch(currentActiveOrganizationSelectorOptionsProvider);
    const ActiveOrganizationContextSnapshot snapshot = ref().watch(activeOrganizationContextSnapshotProvider);
    std::shared_ptr<ActingContextCoordinator> coordinator = ref().read(actingContextCoordinatorProvider);

    // A value held from before a reload does not count while the reload runs. hasValue has to come
    // first, because the last term dereferences the value.
    const bool available = availability.hasValue() && !availability.isReloading() &&
                           !availability.hasError() && *availability.valueOrNull();
    // The order of the terms matters: choice_ and the fingerprint are each tested before they are
    // dereferenced. A missing fingerprint, another organization or a role other than owner leads
    // on to the chooser code below.
    if (available && choice_ && choice_->revision == coordinator->revision() && choice_->authEpoch == epoch &&
        choice_->userId == lastUserId_ && snapshot.fingerprint &&
        snapshot.fingerprint->organizationId == choice_->organizationId &&
        snapshot.fingerprint->membershipRole == MembershipRole::owner) {
      // The first matching snapshot fixes the epoch. If the choice is made at epoch 7 and the
      // organization appears at epoch 8, 8 is stored; a later build at epoch 9 fails the next test
      // even for the same organization, and the chooser stays until a card is tapped again. No
      // setState is needed, because this same build uses the value.
      if (!choice_->contextEpoch) choice_->contextEpoch = snapshot.epoch;
      if (*choice_->contextEpoch == snapshot.epoch) {
        // The title stays empty when the options have no value or do not list the organization.
        // The commerce page opens all the same, so a missing list does not close a page that is
        // already in use.
        std::optional<std::string> title;
        if (options.hasValue()) {
          for (const ActiveOrganizationSelectorOption& option : *options.valueOrNull()) {
            if (option.organization.organizationId == choice_->organizationId)
              title = option.organization.organizationName;
          }
        }
        // The key joins organization, context epoch and session epoch, as in "org-a:8:3". A change
        // in any of the three gives the page a new identity, so state built up for one combination
        // is not carried over to another.
        return kit::ui::keyed<OrganizationCommercePage>(
            Key(choice_->organizationId.value() + ":" + std::to_string(snapshot.epoch) + ":" +
                std::to_string(epoch)),
            OrganizationCommercePageOptions{.publicOfferSelection = selection,
                                            .onBack = [this] { reset(); },
                                            .organizationTitle = title,
                                            .buildSystemMode = true,
                                            .onActivated = widget().options.onActivated});
      }
    }

    WidgetPtr body;
    // Covers a repeated check, even if it still holds an old value, and a first check that has
    // neither value nor error yet. The branches below can therefore take what they find as a
    // finished answer.
    const bool checking = availability.isReloading() ||
                          (availability.isLoading() && !availability.hasValue() && !availability.hasError());
    if (checking) {
      body = progress("public-offer-checking");
    } else if (availability.hasError()) {
      // The pair is captured by value because the callback runs after this build has returned. The
      // mounted test covers a tap that arrives after the page has gone.
      body = message(context, strings, "error", [this, pair] {
        if (mounted()) ref().invalidate(publicOfferAvailabilityProvider(pair));
      });
    } else if (!availability.hasValue() || !*availability.valueOrNull()) {
      body = message(context, strings, "unavailable", {});
    } else if (options.isLoading()) {
      // Loading is asked before the value, so no cards are shown while the list loads, even if an
      // earlier one is held. choose refuses in the same state.
      body = progress("public-offer-organizations-loading");
    } else if (options.hasError() || !options.hasValue()) {
      // Renews the organization list alone; the availability answer was positive to get here and
      // is kept.
      body = message(context, strings, "error", [this] {
        if (mounted()) ref().invalidate(currentActiveOrganizationSelectorOptionsProvider);
      });
    } else {
      // Reached with a positive availability and a loaded list. This is also what shows while a
      // fresh choice waits for a snapshot of its organization.
      body = chooser(context, strings, *options.valueOrNull());
    }
    return page(context, strings, body);
  }

 private:
  static WidgetPtr progress(const char* key) {
    return make<kit::ui::Center>(kit::ui::keyed<material::CircularProgressIndicator>(Key(key), std::nullopt));
  }

  // The frame around every state except the commerce page, which build returns without it. In a
  // window 1280 wide the padding leaves 1280 - 2 * 24 = 1232, and the box then limits the body to
  // 720 in the centre.
  WidgetPtr page(kit::ui::BuildContext&, const PublicOfferStrings& strings, WidgetPtr body) {
    std::function<void()> account = widget().options.onOpenAccount;
    return make<material::Scaffold>(material::ScaffoldOptions{
        .appBar = make<material::AppBar>(material::AppBarOptions{
            .title = std::string(strings.text("title")),
            .actions = {kit::ui::keyed<material::TextButton>(Key("public-offer-account"),
                                                             std::string(strings.text("account")),
                                                             material::ButtonOptions{.onPressed = account})},
            .automaticallyImplyLeading = false}),
        .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(24), make<kit::ui::Center>(make<kit::ui::ConstrainedBox>(
                                              kit::ui::BoxConstraints{.maxWidth = 720}, body))))});
  }

  // One key selects both the text and the widget key: "error" shows the text "error" under
  // "public-offer-error". An empty retry function leaves out the retry button, while the button to
  // the systems page is there in each case.
  WidgetPtr message(kit::ui::BuildContext&, const PublicOfferStrings& strings, const char* key,
                    std::function<void()> retry) {
    WidgetList children{kit::ui::keyed<kit::ui::Text>(Key(std::string("public-offer-") + key),
                                                      std::string(strings.text(key)))};
    if (retry) {
      children.push_back(
          kit::ui::keyed<material::TextButton>(Key("public-offer-retry"), std::string(strings.text("retry")),
                                               material::ButtonOptions{.onPressed = std::move(retry)}));
    }
    children.push_back(kit::ui::keyed<material::TextButton>(
        Key("public-offer-systems"), std::string(strings.text("systems")),
        material::ButtonOptions{.onPressed = [this] { website(); }}));
    return make<kit::ui::Column>(
        kit::ui::withVerticalGaps(std::move(children), 12),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  WidgetPtr chooser(kit::ui::BuildContext& context, const PublicOfferStrings& strings,
                    const std::vector<ActiveOrganizationSelectorOption>& options) {
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList children;
    bool any = false;
    for (const ActiveOrganizationSelectorOption& option : options) {
      if (!eligible(option)) continue;
      // The heading and the hint are added with the first eligible organization, so a list without
      // one starts directly with the owner message below.
      if (!any) {
        children.push_back(make<kit::ui::Text>(std::string(strings.text("choose")),
                                               kit::ui::TextOptions{.style = theme.textTheme.headlineSmall}));
        children.push_back(make<kit::ui::Text>(std::string(strings.text("hint"))));
      }
      any = true;
      // Copied for the tap callback, which runs after the loop and must not depend on an element
      // of the provider's list.
      const OrganizationId id = option.organization.organizationId;
      children.push_back(
          kit::ui::keyed<material::Card>(Key("public-offer-organization-" + id.value()),
                                         make<material::ListTile>(material::ListTileOptions{
                                             .title = option.organization.organizationName,
                                             .subtitle = std::string(strings.text("continue")),
                                             .trailing = make<kit::ui::Icon>("arrow_forward"),
                                             .onTap = [this, id] { choose(id); }}),
                                         material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)}));
    }
    // Covers an empty list as well as one where each entry fails eligible, for example a single
    // owned organization that is not available.
    if (!any) {
      children.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("public-offer-owner"), std::string(strings.text("owner"))));
      // The column stretches its children to the full width; Align takes up that width and lets
      // the button keep its own size on the left.
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::FilledButton>(
              Key("public-offer-create-organization"), std::string(strings.text("createOrganization")),
              material::ButtonOptions{.onPressed = widget().options.onOpenAccount}),
          kit::ui::Alignment::centerLeft()));
    }
    return make<kit::ui::Column>(
        kit::ui::withVerticalGaps(std::move(children), 12),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  // Checks everything again at the time of the tap, since user, session and memberships may have
  // changed after the card was drawn. The coordinator is switched first and the choice is stored
  // after that, so a refused switch leaves choice_ as it was.
  void choose(const OrganizationId& organizationId) {
    if (!mounted()) return;
    const std::optional<AppUser> user = ref().read(currentUserProvider);
    // An empty lastUserId_ differs from any id, so this comparison also refuses when the last
    // build had no user.
    if (!user || user->id != lastUserId_ || !sessionEpochIsCurrent(ref(), lastEpoch_)) return;
    const auto& options = ref().read(currentActiveOrganizationSelectorOptionsProvider);
    if (options.isLoading() || options.hasError() || !options.hasValue()) return;
    // Collected from the list as it is now, not from the one the card was drawn from. An
    // organization listed twice counts once.
    std::set<OrganizationId> ids;
    for (const ActiveOrganizationSelectorOption& option : *options.valueOrNull()) {
      if (eligible(option)) ids.insert(option.organization.organizationId);
    }
    std::shared_ptr<ActingContextCoordinator> coordinator = ref().read(actingContextCoordinatorProvider);
    if (!coordinator->selectOrganization(organizationId, user->id, ids)) return;
    setState([&] {
      // The revision is read after selectOrganization so that it includes a change made by the
      // selection itself. A number read before it could differ from the one build sees, and the
      // commerce page would then not open.
      choice_ = Choice{.organizationId = organizationId,
                       .revision = coordinator->revision(),
                       .authEpoch = lastEpoch_,
                       .userId = user->id};
    });
  }

  // Forgets the choice in this page and nothing more: the coordinator keeps the organization that
  // was selected. The next build shows the chooser again.
  void reset() {
    if (mounted()) setState([this] { choice_.reset(); });
  }

  // The address is worked out at the time of the tap, from the language in use then. Without an
  // address the tap has no effect.
  void website() {
    if (!mounted()) return;
    const std::optional<std::string> address =
        publicSystemPageAddress(ref().read(publicSiteUrlProvider), ref().read(publicSystemPageProvider),
                                kit::ui::LocaleScope::of(context()));
    if (!address) return;
    std::shared_ptr<kit::UrlLauncher> launcher = ref().read(appUrlLauncherProvider);
    kit::spawn(launchIgnoringResult(launcher, *address));
  }

  // Static and with parameters by value, so the coroutine owns the launcher and the address and
  // can finish after this state is destroyed.
  static kit::Future<void> launchIgnoringResult(std::shared_ptr<kit::UrlLauncher> launcher,
                                                std::string address) {
    (void)co_await launcher->launch(address, kit::LaunchTarget::sameWindow);
  }

  std::optional<Choice> choice_;
  std::optional<ProfileId> lastUserId_;
  int lastEpoch_ = 0;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> PublicOfferEntry::createState() const {
  return std::make_unique<PublicOfferEntryState>();
}

}  // namespace talvaris::commerce
