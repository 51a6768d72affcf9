// The sign-in presentation and the legal links.
#include "src/app/auth/login_presentation.h"

#include <string_view>
#include <utility>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/os/url_launcher.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/app/auth/google_auth_strings.h"
#include "src/app/auth/texts/auth_keyed_texts.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/core/web_address.h"
#include "src/l10n/localization_scope.h"
#include "src/shared/controls/app_logo.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;
using shared::controls::AppLogo;
using shared::controls::AppLogoOptions;

namespace {

// The login copy's keys and their rows in AuthTexts.
constexpr std::pair<std::string_view, std::string_view> kLoginCopyRows[] = {
    {"welcome", "loginCopyWelcome"},   {"email", "loginCopyEmail"}, {"account", "loginCopyAccount"},
    {"headline", "loginCopyHeadline"}, {"intro", "loginCopyIntro"}, {"identity", "loginCopyIdentity"},
};

}  // namespace

// Resolves a short key in two steps: kLoginCopyRows gives the AuthTexts row, so "intro" becomes
// "loginCopyIntro", and the text is then read in the canonical form of the scope's language. A new
// key needs a line in that table as well as its row in the texts.
std::string loginCopy(BuildContext& context, std::string_view key) {
  const std::string language = canonicalLanguageCode(LocaleScope::of(context));
  for (const auto& [known, row] : kLoginCopyRows) {
    if (key == known) return std::string(AuthTexts(language).text(row));
  }
  // Falling out of the loop means the key is not in the table. Throwing during build makes a
  // misspelt key show at once, so callers should pass one of the listed literals.
  throw kit::ArgumentError("LoginCopy has no key " + std::string(key));
}

WidgetPtr LoginPresentation::build(BuildContext&) const {
  // The builder lambda can run after this call has returned, so it owns copies of the content and
  // the title and does not hold `this`.
  WidgetPtr body = content;
  return make<LayoutBuilder>([body, title = title](BuildContext& context, const BoxConstraints& constraints) {
    // An unbounded parent reports no usable maximum. Without the window's width as a substitute,
    // the comparison below would see an unlimited width and choose two columns even in a narrow
    // window.
    const double width =
        constraints.hasBoundedWidth() ? constraints.maxWidth : MediaQuery::of(context).size.width;
    // The breakpoint applies to the width this widget is given, not to the window, so surrounding
    // padding counts. At 959 the content stands alone, capped at 440; at 960 the panel appears.
    if (width < 960) return make<ConstrainedBox>(BoxConstraints{.maxWidth = 440}, body);
    const ThemeData& theme = Theme::of(context);
    WidgetList side{make<Align>(make<AppLogo>(AppLogoOptions{.size = 44}), Alignment::centerLeft()),
                    make<SizedBox>(-1, 28)};
    // A title replaces the headline, the introduction and the identity panel together, leaving the
    // logo, a gap and the title in the column.
    if (title) {
      side.push_back(make<Text>(*title, TextOptions{.style = theme.textTheme.titleLarge}));
    } else {
      // A copy of the theme's style, so the heavier weight stays local to this headline.
      TextStyle headline = theme.textTheme.displaySmall;
      headline.fontWeight = 700;
      side.push_back(
          keyed<Text>(Key("login-headline"), loginCopy(context, "headline"), TextOptions{.style = headline}));
      side.push_back(make<SizedBox>(-1, 16));
      side.push_back(
          make<Text>(loginCopy(context, "intro"), TextOptions{.style = theme.textTheme.bodyLarge}));
      side.push_back(make<SizedBox>(-1, 28));
      side.push_back(keyed<Container>(
          Key("login-identity-panel"),
          ContainerOptions{.padding = EdgeInsets::all(16),
                           .decoration = BoxDecoration{.color = theme.colorScheme.primary.withAlpha(20),
                                                       .borderRadius = BorderRadius::circular(14)}},
          make<Row>(
              WidgetList{make<Icon>("person", IconOptions{.size = 22, .color = theme.colorScheme.primary}),
                         make<SizedBox>(12, -1), make<Expanded>(make<Text>(loginCopy(context, "identity")))},
              FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start})));
    }
    // The content keeps a fixed 440 and the panel takes the rest: 520 at a row width of 960, 620
    // at the cap of 1060, less the 72 of padding. The column is only as tall as its children,
    // which lets the row centre it beside the content.
    auto row = make<Row>(
        WidgetList{
            make<Expanded>(make<Padding>(
                EdgeInsets::only(0, 0, 72, 0),
                make<Column>(std::move(side), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                          .mainAxisSize = MainAxisSize::min}))),
            make<SizedBox>(440, -1, body)},
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::center});
    return make<ConstrainedBox>(BoxConstraints{.maxWidth = 1060}, row);
  });
}

ButtonStyle compactAuthLinkStyle(const ThemeData& theme, double horizontalPadding) {
  // Copied before the weight is changed, because the theme is shared and passed as const.
  TextStyle label = theme.textTheme.bodySmall;
  label.fontWeight = 600;
  return ButtonStyle{
      .minimumSize = {0, 32}, .padding = EdgeInsets::symmetric(horizontalPadding, 0), .textStyle = label};
}

std::optional<std::string> authLegalDocumentAddress(const std::string& webAppHost, std::string_view path,
                                                    std::string_view language) {
  // Without a host no address can be formed, and AuthLegalLinks then leaves its buttons without an
  // action.
  if (webAppHost.empty()) return std::nullopt;
  // An unsupported language such as "fr" yields no value here and falls back to "en", so the
  // address always carries `lang`.
  std::optional<std::string> lang = supportedLanguageParameter(std::string(language));
  return httpsAddress(webAppHost, path, {{"lang", lang.value_or("en")}});
}

WidgetPtr AuthLegalLinks::build(BuildContext& context, WidgetRef& ref) const {
  // Watched rather than read, so the links are rebuilt with new addresses when the host changes.
  const std::string host = ref.watch(webAppHostProvider);
  const GoogleAuthStrings strings(GoogleAuthStrings::languageOf(context), host);
  auto link = [&](const char* key, const char* textKey, std::string_view path) {
    // Stays empty when the widget is disabled or there is no address; the label is still shown,
    // but pressing it starts nothing.
    std::function<void()> open;
    std::optional<std::string> address = authLegalDocumentAddress(host, path, strings.languageCode());
    if (enabled && address) {
      std::shared_ptr<kit::UrlLauncher> launcher = ref.read(appUrlLauncherProvider);
      // The click comes after build has ended, so the closure owns the launcher and a copy of the
      // address, while the outer lambda may use references because it runs only during build.
      open = [launcher, url = *address] { kit::spawn(launcher->launch(url, kit::LaunchTarget::newWindow)); };
    }
    return keyed<TextButton>(
        Key(key), strings.text(textKey),
        ButtonOptions{.onPressed = open, .style = compactAuthLinkStyle(Theme::of(context))});
  };
  return make<Wrap>(WidgetList{make<Text>(strings.text("legal"),
                                          TextOptions{.style = Theme::of(context).textTheme.bodySmall}),
                               link("auth-legal-terms", "terms", "/regulamin"),
                               link("auth-legal-privacy", "privacy", "/polityka-prywatnosci")},
                    WrapOptions{.spacing = 0,
                                .alignment = WrapAlignment::center,
                                .crossAxisAlignment = WrapCrossAlignment::center});
}

}  // namespace talvaris
