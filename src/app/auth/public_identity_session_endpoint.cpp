// The public identity-session endpoint.
#include "src/app/auth/public_identity_session_endpoint.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/backend/auth_client.h"
#include "kit/backend/client.h"
#include "kit/core/weak_ref.h"
#include "kit/os/url_launcher.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/app/auth/entry_address.h"
#include "src/app/auth/texts/auth_keyed_texts.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/core/web_address.h"
#include "src/identity/session_providers.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

// Decides which web origins may talk to the embedded session page, runs that page and draws its
// account badge. After its first frame the page state hands the bridge the origins and a confirm
// hook. When the bridge calls the hook, the state notes the current epoch and user and rebuilds,
// and build shows the badge only while that note still matches. A new epoch or a changed user
// sends the page back to loading until the next confirmation. The detach function that the bridge
// returned runs on disposal.
PublicSessionBridgeAttach placeholderPublicSessionBridge() {
  // The hooks are dropped, so confirmSession is never called through this bridge. The returned
  // function does nothing but is not empty, so it can be called.
  return [](PublicSessionBridgeHooks) { return std::function<void()>([] {}); };
}

// Site origins come first, then the configured entries in their order. Configured entries are only
// trimmed, not parsed or checked for duplicates.
std::vector<std::string> publicSessionAllowedOrigins(const std::string& publicSiteUrl,
                                                     const std::string& configured) {
  std::vector<std::string> origins;
  std::optional<WebAddress> site = WebAddress::parse(publicSiteUrl);
  if (site && site->hasAuthority && !site->host.empty()) {
    std::string host = site->host;
    if (host.rfind("www.", 0) == 0) host = host.substr(4);
    origins.push_back("https://" + host);
    origins.push_back("https://www." + host);
    origins.push_back("https://tools." + host);
  }
  std::size_t start = 0;
  // The bound is inclusive so that the piece after the last comma is visited too. For "a," the
  // second round starts at 2, the length, takes an empty piece and skips it; start then becomes 3
  // and the loop ends.
  while (start <= configured.size()) {
    std::size_t comma = configured.find(',', start);
    if (comma == std::string::npos) comma = configured.size();
    std::string_view entry = kit::text::trim(std::string_view(configured).substr(start, comma - start));
    if (!entry.empty()) origins.emplace_back(entry);
    start = comma + 1;
  }
  return origins;
}

WidgetPtr PublicAccountBadge::build(BuildContext& context) const {
  const ThemeData& theme = Theme::of(context);
  TextStyle strong = theme.textTheme.bodyMedium;
  strong.fontWeight = 600;
  auto body = make<Container>(
      ContainerOptions{.padding = EdgeInsets::symmetric(6, 10),
                       .decoration = BoxDecoration{.borderRadius = BorderRadius::circular(10)}},
      make<Row>(
          WidgetList{
              make<Icon>("account_circle", IconOptions{.size = 22, .color = theme.colorScheme.primary}),
              make<SizedBox>(8, -1),
              make<Flexible>(make<Column>(
                  WidgetList{make<Text>(label, TextOptions{.style = theme.textTheme.bodySmall,
                                                           .maxLines = 1,
                                                           .ellipsis = true}),
                             make<Text>(name.value_or(label),
                                        TextOptions{.style = strong, .maxLines = 1, .ellipsis = true})},
                  FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                              .mainAxisSize = MainAxisSize::min}))},
          FlexOptions{.mainAxisSize = MainAxisSize::min}));
  GestureDetector::Callbacks callbacks;
  callbacks.onTap = onTap;
  return keyed<GestureDetector>(Key("public-account-badge"), std::move(callbacks), body,
                                HitTestBehavior::opaque);
}

namespace {

class PublicIdentitySessionEndpointState final : public ConsumerState<PublicIdentitySessionEndpoint> {
 public:
  void initState() override {
    kit::WeakRef<PublicIdentitySessionEndpointState> self = weak_.get();
    // The callback may run after the page has gone, so it holds a weak reference and attaches only
    // if the state is still mounted.
    frameSchedulerOf(context()).addPostFrameCallback([self](kit::Duration) {
      if (auto* state = self.get(); state != nullptr && state->mounted()) state->attach();
    });
  }

  void dispose() override {
    clock_.invalidate();
    // Empty when the page is disposed before attach() has run.
    if (detach_) detach_();
    State::dispose();
  }

  WidgetPtr build(BuildContext& context) override {
    // Returns before any provider is read. The bridge is attached all the same, as that does not
    // depend on showAccount.
    if (!widget().options.showAccount) return make<SizedBox>(0, 0);
    WidgetRef& r = ref();
    const int epoch = r.watch(sessionAuthEpochProvider);
    const std::optional<AppUser> user = r.watch(currentUserProvider);
    const std::optional<std::string> userId =
        user ? std::optional<std::string>(user->id.value()) : std::nullopt;
    // A first user appearing (seenUser_ still empty) is no reset by itself; a switch from one user
    // to another, or to none, is. On the first build seenEpoch_ is empty, so reset() runs and
    // changes nothing that matters.
    if (epoch != seenEpoch_ || (seenUser_ && userId != seenUser_)) reset();
    seenEpoch_ = epoch;
    seenUser_ = userId;
    if (state_ != PublicIdentitySessionState::signedIn || confirmedEpoch_ != epoch)
      return make<SizedBox>(0, 0);
    std::optional<std::string> name;
    std::optional<kit::backend::User> held = r.read(backendClientProvider)->auth().currentUser();
    // The name needs three sources to agree on one id: the current user, the user noted at
    // confirmation and the user the backend client holds. Otherwise the badge still shows, but
    // with the label in place of the name.
    if (user && userId == confirmedUser_ && held && held->id == *userId) {
      std::string first(kit::text::trim(user->firstName));
      std::string last(kit::text::trim(user->lastName));
      // " Ala " and "Nowak" give "Ala Nowak"; with one part blank the other stands alone, without
      // a stray space.
      std::string joined = first.empty() ? last : last.empty() ? first : first + " " + last;
      if (!joined.empty()) name = joined;
    }
    std::function<void()> open;
    if (std::optional<WebAddress> entry = WebAddress::parse(r.read(appEntryAddressProvider))) {
      entry->path = "/";
      entry->query.reset();
      entry->fragment.reset();
      std::shared_ptr<kit::UrlLauncher> launcher = r.read(appUrlLauncherProvider);
      open = [launcher, url = entry->toString()] {
        kit::spawn(launcher->launch(url, kit::LaunchTarget::sameWindow));
      };
    }
    return make<PublicAccountBadge>(name, std::string(AuthTexts::ofScope(context).text("account")), open);
  }

 private:
  // Runs once per state, so the origins are those of the site address at that moment.
  void attach() {
    const std::string site = ref().read(publicSiteUrlProvider);
    kit::WeakRef<PublicIdentitySessionEndpointState> self = weak_.get();
    PublicSessionBridgeHooks hooks{.allowedOrigins = publicSessionAllowedOrigins(site, ""),
                                   .confirmSession = [self] {
                                     if (auto* state = self.get(); state != nullptr && state->mounted()) {
                                       state->confirm();
                                     }
                                   }};
    detach_ = widget().options.attach(std::move(hooks));
  }

  void confirm() {
    const std::optional<AppUser> user = ref().read(currentUserProvider);
    // The closure holds user by reference, so it must run before confirm() returns.
    setState([this, &user] {
      state_ = PublicIdentitySessionState::signedIn;
      confirmedEpoch_ = ref().read(sessionAuthEpochProvider);
      confirmedUser_ = user ? std::optional<std::string>(user->id.value()) : std::nullopt;
    });
  }

  // Called from build, so it sets the fields directly and not through setState; the same build
  // then goes on to return the empty box.
  void reset() {
    clock_.invalidate();
    confirmedEpoch_.reset();
    confirmedUser_.reset();
    state_ = PublicIdentitySessionState::loading;
  }

  std::function<void()> detach_;
  PublicIdentitySessionState state_ = PublicIdentitySessionState::loading;
  std::optional<int> confirmedEpoch_;
  std::optional<std::string> confirmedUser_;
  std::optional<int> seenEpoch_;
  std::optional<std::string> seenUser_;
  kit::RequestClock<> clock_;
  kit::WeakFactory<PublicIdentitySessionEndpointState> weak_{this};
};

}  // namespace

std::unique_ptr<StateBase> PublicIdentitySessionEndpoint::createState() const {
  return std::make_unique<PublicIdentitySessionEndpointState>();
}

}  // namespace talvaris
