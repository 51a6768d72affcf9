// The privacy and cookies statement.
#include "src/modules/platform_admin/ui/privacy_cookies_section.h"

#include "kit/async/helpers.h"
#include "kit/os/url_launcher.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/core/platform_port_providers.h"
#include "src/legal/platform_settings_store.h"
#include "src/modules/platform_admin/logic/cookie_inventory.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris::platform_admin {

using namespace kit::ui::widget_names;

// Works on a copy, so the settings keep their slashes. The loop drops every trailing slash: a
// setting ending in "site//" takes two passes to end in "site". The empty check must come first,
// because back() on an empty string is undefined; an empty or all-slash setting therefore yields
// the public path alone.
std::string cookiePolicyAddress(const AppSettings& settings) {
  std::string site = settings.publicSiteUrl;
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site + std::string(PlatformLegalDocumentKeyRpc::publicPath(PlatformLegalDocumentKey::cookiePolicy));
}

namespace {

// The launch's outcome is not shown: the address is the maker's own.
kit::Future<void> openCookiePolicy(std::shared_ptr<kit::UrlLauncher> launcher, std::string address) {
  // The try covers both the call to launch and the wait for its result, so a failure in either
  // ends here. The button spawns this coroutine without awaiting it, which leaves no caller to
  // handle an exception.
  try {
    kit::Future<bool> opening = launcher->launch(address);
    co_await std::move(opening);
  } catch (...) {
  }
}

}  // namespace

WidgetPtr PrivacyCookiesSection::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const WorkspaceTexts texts = WorkspaceTexts::of(context);
  // Holds texts by reference, so it is usable only during this build; the press handler below must
  // not capture it.
  const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle title = theme.textTheme.titleSmall;
  title.fontWeight = 700;
  WidgetList column{
      make<kit::ui::Text>(t("consentBannerNeedsVerification")), kit::ui::SizedBox::ofHeight(8),
      make<kit::ui::Text>(t("consentManagerNoImplementation")), kit::ui::SizedBox::ofHeight(8),
      make<kit::ui::Text>(t("editingCookiePolicyDoes")),        kit::ui::SizedBox::ofHeight(16)};
  // The introduction already ends in its own 16 gap, so the first card adds none. Three items
  // would get two gaps of 12.
  bool first = true;
  for (const CookieStorageItem& item : cookieStorageInventory()) {
    if (!first) column.push_back(kit::ui::SizedBox::ofHeight(12));
    first = false;
    // The item's name makes the key and is also looked up as a text key, so inventory names have
    // to be unique and have a text.
    column.push_back(kit::ui::keyed<material::Card>(
        Key(std::string("privacy-item-") + item.name),
        make<kit::ui::Column>(
            WidgetList{make<kit::ui::Text>(t(cookieStorageCategoryKey(item.category)) + " • " + t(item.name),
                                           kit::ui::TextOptions{.style = title}),
                       kit::ui::SizedBox::ofHeight(8), make<kit::ui::Text>(t(item.description)),
                       kit::ui::SizedBox::ofHeight(8),
                       make<kit::ui::Text>(t(cookieStorageDetectionKey(item.detection)))},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                 .mainAxisSize = kit::ui::MainAxisSize::min}),
        material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)}));
  }
  // The launcher is only read, while the settings are watched: a changed site address rebuilds the
  // section and gives the button a new address.
  const std::shared_ptr<kit::UrlLauncher> launcher = ref.read(appUrlLauncherProvider);
  const std::string address = cookiePolicyAddress(ref.watch(appSettingsProvider));
  column.push_back(kit::ui::SizedBox::ofHeight(8));
  // The column stretches its children, so the Align is what keeps the button at its own width on
  // the left.
  column.push_back(make<kit::ui::Align>(
      kit::ui::keyed<material::TextButton>(
          Key("privacy-open-cookie-policy"), t("openCookiePolicy"),
          material::ButtonOptions{.onPressed =
                                      [launcher, address] {
                                        // Without a launcher the press does nothing. The captured
                                        // copies keep the launcher and address usable whatever
                                        // happens to this build's locals.
                                        if (launcher) kit::spawn(openCookiePolicy(launcher, address));
                                      },
                                  .icon = make<kit::ui::Icon>("open_in_new")}),
      kit::ui::Alignment::centerLeft()));
  return kit::ui::keyed<kit::ui::Column>(
      Key("privacy-cookies"), std::move(column),
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::platform_admin
