// The download page.
#include "src/app/download_page.h"

#include "kit/async/helpers.h"
#include "kit/os/url_launcher.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/app/texts/app_shell_keyed_texts.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/b5_formats.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_logo.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/update/app_update_providers.h"

namespace talvaris {

namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Turns the latest release's manifest into a scrolling page: a fixed head, one card per edition
// and a panel with the release's version, date and notes. DownloadPage::build watches the release
// provider and reduces its value to one manifest pointer, null when there is nothing to show. A
// spinner takes the place of cards and panel until a first value or a failure arrives. Each card's
// data passes through this struct to downloadCard, which gives a card without an address a
// disabled button. A press reads the launcher from the provider container and hands it the
// address.
struct DownloadCardContent {
  std::string key;
  std::string title;
  std::string icon;
  std::string description;
  // Empty both when there is no manifest at all and when the manifest lacks an address for this
  // edition; the card looks the same in either case.
  std::optional<std::string> url;
  // Shown on the button only while `url` is empty; with an address the button carries the
  // translated "download" text.
  std::string unavailableLabel;
};

// `card.key` names the card and, with a suffix, its button for semantics: "download-android" gives
// "download-android-button".
WidgetPtr downloadCard(kit::ui::BuildContext& context, const DownloadCardContent& card) {
  const material::ThemeData& theme = material::Theme::of(context);
  AppShellTexts strings = AppShellTexts::of(context);
  // Stays empty without an address, and an empty `onPressed` is what disables the button.
  std::function<void()> open;
  if (card.url) {
    kit::ui::BuildContext* page = &context;  // the page's element, alive while its buttons are shown
    // The address is copied into the closure because `card` refers to a temporary of the build,
    // which is gone by the time the button is pressed.
    open = [page, url = *card.url] {
      // Read at the press rather than watched, so the launcher in use is the one provided at that
      // moment.
      std::shared_ptr<kit::UrlLauncher> launcher =
          kit::ui::providerContainerOf(*page).read(appUrlLauncherProvider);
      // The launch is asynchronous: the press handler returns at once and the page makes no use of
      // the outcome.
      kit::spawn(launcher->launch(url, kit::LaunchTarget::newWindow));
    };
  }
  kit::ui::TextStyle title = theme.textTheme.titleMedium;
  title.fontWeight = 700;
  kit::ui::TextStyle description = theme.textTheme.bodyMedium;
  description.color = theme.colorScheme.onSurfaceVariant;
  // The key sits on the outermost box, so a search below it finds this card's texts and button and
  // not those of the other card.
  return kit::ui::keyed<kit::ui::SizedBox>(
      kit::ui::Key(card.key), 430, -1,
      make<controls::AppCard>(
          make<kit::ui::Column>(
              WidgetList{make<kit::ui::Icon>(
                             card.icon, kit::ui::IconOptions{.size = 36, .color = theme.colorScheme.primary}),
                         kit::ui::SizedBox::ofHeight(12),
                         make<kit::ui::Text>(card.title, kit::ui::TextOptions{.style = title}),
                         kit::ui::SizedBox::ofHeight(6),
                         make<kit::ui::Text>(card.description, kit::ui::TextOptions{.style = description}),
                         kit::ui::SizedBox::ofHeight(16),
                         make<controls::AppButton>(
                             card.url ? std::string(strings.text("download")) : card.unavailableLabel,
                             controls::AppButtonOptions{.onPressed = open,
                                                        .icon = "download",
                                                        .variant = controls::AppButtonVariant::primary,
                                                        .semanticsIdentifier = card.key + "-button"})},
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
          kit::ui::EdgeInsets::all(20)));
}

}  // namespace

WidgetPtr DownloadPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const material::ThemeData& theme = material::Theme::of(context);
  AppShellTexts strings = AppShellTexts::of(context);
  const auto& latest = ref.watch(latestAppReleaseProvider);
  // Two kinds of absence meet here: a null pointer means the provider holds no value, an empty
  // optional means it answered without a manifest.
  const std::optional<AppReleaseManifest>* loaded = latest.valueOrNull();
  // A reload that still has its earlier value keeps the cards on screen. A failure without a value
  // is not loading either, so it leads to the cards without addresses.
  const bool loading = latest.isLoading() && !loaded;
  // Folds both absences into null. The pointer refers to the value behind `latest` and is used
  // during this build only; the button closures keep their own copies.
  const AppReleaseManifest* manifest = loaded && *loaded ? &**loaded : nullptr;

  kit::ui::TextStyle headline = theme.textTheme.headlineSmall;
  kit::ui::TextStyle lead = theme.textTheme.bodyLarge;
  lead.color = theme.colorScheme.onSurfaceVariant;
  // This head is the same in every state; what follows is appended below it.
  WidgetList column{
      make<kit::ui::Center>(make<controls::AppLogo>(controls::AppLogoOptions{.size = 58})),
      kit::ui::SizedBox::ofHeight(20),
      make<kit::ui::Text>(std::string(strings.text("talvarisYourDevice")),
                          kit::ui::TextOptions{.style = headline, .align = kit::ui::TextAlign::center}),
      kit::ui::SizedBox::ofHeight(8),
      make<kit::ui::Text>(std::string(strings.text("webVersionNeedsNoInstallation")),
                          kit::ui::TextOptions{.style = lead, .align = kit::ui::TextAlign::center}),
      kit::ui::SizedBox::ofHeight(24),
  };
  if (loading) {
    column.push_back(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
  } else {
    // Two cards of 430 with a gap of 16 need 876, which fits the column's limit of 900. In a
    // narrower column the second card moves to the next row.
    column.push_back(make<kit::ui::Wrap>(
        WidgetList{
            downloadCard(context, {.key = "download-windows",
                                   .title = std::string(strings.text("talvarisWindows")),
                                   .icon = "desktop_windows",
                                   .description = std::string(strings.text("downloadRunInstaller")),
                                   .url = manifest ? manifest->windowsDownloadUrl : std::nullopt,
                                   .unavailableLabel = "Instalator w przygotowaniu"}),
            downloadCard(context, {.key = "download-android",
                                   .title = std::string(strings.text("talvarisAndroid")),
                                   .icon = "android",
                                   .description = std::string(strings.text("downloadAppAndroidDevices")),
                                   .url = manifest ? manifest->androidDownloadUrl : std::nullopt,
                                   .unavailableLabel = "Wersja testowa w przygotowaniu"})},
        kit::ui::WrapOptions{.spacing = 16, .runSpacing = 16, .alignment = kit::ui::WrapAlignment::center}));
    column.push_back(kit::ui::SizedBox::ofHeight(24));
    kit::ui::TextStyle heading = theme.textTheme.titleMedium;
    heading.fontWeight = 700;
    WidgetList info{make<kit::ui::Text>(std::string(strings.text("releaseInformation")),
                                        kit::ui::TextOptions{.style = heading}),
                    kit::ui::SizedBox::ofHeight(8)};
    // The panel stays without a manifest and says that the information is unavailable, so a failed
    // read is visible to the reader.
    if (!manifest) {
      info.push_back(make<kit::ui::Text>(std::string(strings.text("releaseInformationCurrently"))));
    } else {
      info.push_back(
          make<kit::ui::Text>(fillPlaceholder(strings.text("downloadVersion"), "value", manifest->version)));
      // The date is given in the local time zone, so a release late in the UTC evening can carry
      // the next day's date.
      info.push_back(make<kit::ui::Text>(fillPlaceholder(strings.text("downloadDate"), "value",
                                                         B5Formats::of(context).date(manifest->releasedAt))));
      info.push_back(kit::ui::SizedBox::ofHeight(8));
      // The notes appear as the manifest gives them, in whatever language they were written. Empty
      // notes still add the keyed text, so the key exists whenever a manifest does.
      info.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("download-release-notes"), manifest->releaseNotes));
    }
    column.push_back(kit::ui::keyed<controls::AppCard>(
        kit::ui::Key("download-release-information"),
        make<kit::ui::Column>(std::move(info),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
        kit::ui::EdgeInsets::all(20)));
  }
  // The width limit sits inside the centring, so in a wide window the column stays at 900 in the
  // middle.
  return make<material::Scaffold>(material::ScaffoldOptions{
      .appBar = make<material::AppBar>(
          material::AppBarOptions{.title = std::string(strings.text("downloadTalvaris"))}),
      .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::all(24),
          make<kit::ui::Center>(make<kit::ui::ConstrainedBox>(
              kit::ui::BoxConstraints{.maxWidth = 900},
              make<kit::ui::Column>(
                  std::move(column),
                  kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                       .mainAxisSize = kit::ui::MainAxisSize::min})))))});
}

}  // namespace talvaris
