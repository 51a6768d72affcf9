// The signed-out frame and its back link.
#include "src/app/auth/auth_screen_scaffold.h"

#include "kit/async/helpers.h"
#include "kit/os/url_launcher.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "src/app/auth/texts/auth_keyed_texts.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/localization_scope.h"
#include "src/l10n/public_locale_controller.h"
#include "src/tools/platform/personal_backend/ui_language.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

// Draws the frame around the signed-out screens and handles its two controls. The back link reads
// its language from the localisation scope around it, while the selector shows and changes the
// value of publicLocaleProvider; the two meet only through whatever scope is placed above the
// frame. AuthScreenScaffold builds the link as a child widget, so the link does its own provider
// lookups.
WidgetPtr AuthSiteBackLink::build(BuildContext& context, WidgetRef& ref) const {
  const std::string label(AuthTexts::ofScope(context).text("backWebsite"));
  const std::string site = ref.watch(publicSiteUrlProvider);
  const std::string language = canonicalLanguageCode(LocaleScope::of(context));
  // Stays empty when no public site is configured; the button is still drawn, but without an
  // action.
  std::function<void()> open;
  if (!site.empty()) {
    std::shared_ptr<kit::UrlLauncher> launcher = ref.read(appUrlLauncherProvider);
    // The launcher and the finished address are captured by value because the callback runs after
    // build() has returned. The language is therefore the one of this build, and a later language
    // reaches the link only through a rebuild.
    open = [launcher, url = withUiLanguage(site, language)] {
      // An address that cannot be launched makes the tap do nothing. The launch is spawned because
      // a button callback cannot await it.
      if (kit::isLaunchableUrl(url)) kit::spawn(launcher->launch(url, kit::LaunchTarget::newWindow));
    };
  }
  return keyed<TextButton>(
      Key("auth-back-to-site"), label,
      ButtonOptions{
          .onPressed = open, .icon = make<Icon>("arrow_back", IconOptions{.size = 18}), .tooltip = label});
}

WidgetPtr AuthScreenScaffold::build(BuildContext& context, WidgetRef& ref) const {
  const ThemeData& theme = Theme::of(context);
  // The locale is watched so that a new selection rebuilds the frame and the selector shows it;
  // the controller below is only needed for calling select().
  const SupportedAppLocale current = ref.watch(publicLocaleProvider);
  std::shared_ptr<PublicLocaleController> controller = ref.read(publicLocaleProvider.notifier());
  std::vector<DropdownMenuItem<int>> items;
  for (SupportedAppLocale::Value value : SupportedAppLocale::supportedLocales()) {
    std::string code(SupportedAppLocale(value).languageCode());
    // Shifts lowercase ASCII letters to capitals: 'p' is 112 - 97 + 65 = 80, which is 'P'. Other
    // characters would come out wrong, so the language codes must consist of a to z only.
    for (char& c : code) c = static_cast<char>(c - 'a' + 'A');
    // The enum's number serves as the item value; the selected value and the cast in the change
    // callback must use the same numbering.
    items.push_back({.value = static_cast<int>(value), .label = code});
  }
  auto languages = keyed<DropdownButton<int>>(
      Key("public-language"), DropdownOptions<int>{.items = std::move(items),
                                                   .value = static_cast<int>(current.value()),
                                                   .onChanged =
                                                       [controller](const int& value) {
                                                         // Casting back is valid because the menu holds only
                                                         // numbers taken from supportedLocales().
                                                         controller->select(SupportedAppLocale(
                                                             static_cast<SupportedAppLocale::Value>(value)));
                                                       },
                                                   .semanticsIdentifier = "public-language"});
  // The expanded link cell takes the spare width, which pushes the selector to the far end of the
  // row.
  auto topRow = make<Padding>(
      EdgeInsets::symmetric(8, 16),
      make<Row>(WidgetList{make<Expanded>(make<Align>(make<AuthSiteBackLink>(), Alignment::centerLeft())),
                           languages}));
  auto body = make<Container>(
      ContainerOptions{
          .decoration =
              BoxDecoration{.gradient = LinearGradient{.begin = Alignment::topLeft(),
                                                       .end = Alignment::bottomRight(),
                                                       .colors = {theme.scaffoldBackgroundColor,
                                                                  theme.colorScheme.primary.withAlpha(20)},
                                                       .stops = {}}}},
      make<Column>(WidgetList{topRow, make<Expanded>(make<Center>(make<SingleChildScrollView>(
                                          make<Padding>(EdgeInsets::all(24), make<Center>(child)))))},
                   FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch}));
  return make<Scaffold>(ScaffoldOptions{.body = body});
}

}  // namespace talvaris
