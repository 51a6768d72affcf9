/*
 * Builds the page that shows either the tool catalogue with its search or one selected tool, and
 * supplies the catalogue's search profiles, guide addresses and sign-in link. Each build watches
 * the registry and all tools' services, packs them with the navigation callbacks into a host
 * factory, and stacks the language bar, an optional header, a guide button and the content in a
 * column. The free functions take their settings as arguments and return no address when one
 * cannot be formed. A language choice takes effect on the device first and is then saved to the
 * account if a session is signed in.
 */
#include "src/tools/platform/catalogue/talvaris_tools_catalog_page.h"

#include <algorithm>
#include <map>
#include <set>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/language.h"
#include "kit/os/url_launcher.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/core/web_address.h"
#include "src/l10n/public_locale_controller.h"
#include "src/tools/platform/catalogue/personal_tools_strings.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/catalogue/tools_catalog_categories.h"
#include "src/tools/platform/catalogue/tools_theme.h"
#include "src/tools/platform/discovery/tools_catalog_search.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/personal_backend/ui_language.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_registry.h"
#include "src/tools/platform/sdk/tool_session_port.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris {

namespace {

using namespace screen_names;

// One tool's fixed search data. Key and keywords point at string literals, so a row owns no text
// of its own apart from the formats.
struct ProfileRow {
  const char* key;
  const char* keywords;
  // Source format to the target formats the tool can produce: {"heic", {"jpg", "png"}} stands for
  // heic to jpg and heic to png. An empty map leaves the tool to be found by its words alone.
  std::map<std::string, std::set<std::string>> conversions;
};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<ProfileRow>& fixedProfileRows() {
  static const std::vector<ProfileRow> rows = {
      {"pdf_compress",
       "zmniejsz kompresja rozmiar waga dokument plik compress reduce shrink verkleinern komprimieren",
       {{"pdf", {"pdf"}}}},
      {"heic_converter",
       "iphone apple zdjecie konwertuj convert photo foto umwandeln",
       {{"heic", {"jpg", "png"}}}},
      {"pdf_text",
       "wyciagnij wydobadz skopiuj tekst kopiowanie extract copy text extrahieren kopieren",
       {{"pdf", {"txt"}}}},
      {"pdf_stamp",
       "numeruj numerowanie paginacja znak wodny watermark page numbers seitenzahlen wasserzeichen",
       {{"pdf", {"pdf"}}}},
      {"svg_image", "grafika wektor ikona obraz convert vector icon bild vektor", {{"svg", {"png", "jpg"}}}},
      {"qr_reader",
       "odczyt czytaj dekoduj skan kod link wifi decode read scan lesen",
       {{"png", {"txt"}}, {"jpg", {"txt"}}, {"webp", {"txt"}}}},
      {"image_ocr",
       "odczytaj tekst zdjecie skan ocr recognize extract text foto texterkennung",
       {{"png", {"txt"}}, {"jpg", {"txt"}}, {"webp", {"txt"}}}},
      {"background_remove",
       "wytnij usun tlo przezroczyste przezroczystosc produkt portret remove background transparent "
       "freistellen "
       "hintergrund",
       {{"png", {"png"}}, {"jpg", {"png"}}, {"webp", {"png"}}}},
      {"csv_to_json",
       "tabela dane konwertuj zamien csv json excel convert tabelle umwandeln",
       {{"csv", {"json"}}}},
      {"json_formatter",
       "formatuj formater sprawdz popraw skladnia json minifikuj pretty validate format beautify minify json "
       "syntax "
       "formatieren prüfen",
       {}},
      {"pdf_docx",
       "pdf word docx edytowalny dokument zamiana konwertuj editable convert bearbeitbar umwandeln",
       {{"pdf", {"docx"}}}},
      {"csv_xml",
       "xml csv zamien konwertuj tabela plaski rekord convert umwandeln",
       {{"csv", {"xml"}}, {"xml", {"csv"}}}},
      {"csv_merge",
       "scal polacz zlacz kilka csv pliki dolacz wiersze naglowki merge combine zusammenfuhren",
       {{"csv", {"csv"}}}},
      {"csv_excel",
       "csv xlsx excel konwertuj zamien arkusz skoroszyt convert umwandeln arbeitsmappe",
       {{"csv", {"xlsx"}}, {"xlsx", {"csv"}}}},
      {"csv_filter",
       "filtruj filtrowanie csv warunki kolumny wybierz wiersze zawiera pasuje filter zeilen spalten",
       {}},
      {"csv_split",
       "podziel dzielenie csv rozdziel potnij podzial wiersze czesci paczki limit split chunks teilen "
       "aufteilen",
       {}},
      {"csv_dedupe",
       "usun duplikaty powtorzenia powielone rekordy wiersze csv kolumny dedupe duplicate remove entfernen",
       {}},
  };
  return rows;
}

// Taken from the locale scope around the widget, while the dropdown shows the locale provider's
// value. Links, the guide address and the guide label all use this one.
std::string languageOf(kit::ui::BuildContext& context) {
  return kit::intl::canonicalLanguageSubtag(kit::ui::LocaleScope::of(context));
}

class TalvarisToolsCatalogPageState final : public kit::ui::ConsumerState<TalvarisToolsCatalogPage> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    kit::ui::WidgetRef& r = ref();
    const auto& options = widget().options;
    std::shared_ptr<TalvarisPersonalToolsAdapter> adapter = r.watch(talvarisPersonalToolsAdapterProvider);
    std::shared_ptr<const ToolRegistry> registry = r.watch(talvarisToolsHistoryRegistryProvider);
    const SupportedAppLocale locale = r.watch(publicLocaleProvider);
    const std::string language = languageOf(context);
    // True when neither a tool nor the not-found state is requested; it decides on the header and
    // the search.
    const bool catalogue = !options.toolKey && !options.notFound;

    // Services are watched here, during the build, because the host asks for them later through a
    // plain callback. A change in any tool's services therefore rebuilds the page. The map is
    // shared, so a callback from an earlier build still has its own map to read.
    auto services = std::make_shared<std::map<ToolKey, ToolHostServices>>();
    for (const auto& tool : registry->tools()) {
      const ToolKey key = tool->manifest().key();
      services->emplace(key, r.watch(talvarisToolServicesProvider(key)));
    }
    const std::string publicSite = r.watch(publicSiteUrlProvider);
    const std::string webAppHost = r.watch(webAppHostProvider);

    // The callbacks capture the addresses and the language by value, so they match the build that
    // made them. With no site or host configured they do nothing.
    ToolPublicLinks links{.website =
                              [this, publicSite, language] {
                                if (!publicSite.empty())
                                  openAddress(withUiLanguage(publicSite, language),
                                              kit::LaunchTarget::sameWindow);
                              },
                          .account =
                              [this, webAppHost, language] {
                                if (webAppHost.empty()) return;
                                openAddress(withUiLanguage(httpsAddress(webAppHost, "/account"), language),
                                            kit::LaunchTarget::sameWindow);
                              }};

    // The caller's action wins. Otherwise the tool opens as a new route holding this same page
    // with toolKey set, which in turn gets the default back action below.
    std::function<void(const ToolKey&)> open = options.onOpenTool;
    if (!open) {
      open = [this](const ToolKey& key) {
        if (!mounted()) return;
        kit::spawn(
            material::Navigator::of(this->context()).push(material::pageRoute([key](kit::ui::BuildContext&) {
              return make<TalvarisToolsCatalogPage>(TalvarisToolsCatalogPageOptions{.toolKey = key});
            })));
      };
    }
    // Stays empty on the catalogue itself when the caller gives none, since there is no tool to go
    // back from.
    std::function<void()> back = options.onBack;
    if (!back && options.toolKey) {
      back = [this] {
        if (!mounted()) return;
        // Pops only when there is a route underneath; on a page that is the navigator's first
        // route, or outside a navigator, back does nothing.
        if (material::NavigatorState* navigator = material::Navigator::maybeOf(this->context());
            navigator && navigator->canPop())
          navigator->pop();
      };
    }

    // Captures by copy, including a copy of the options that the local reference names, because
    // the search widget may call it after this build has returned. The registry is a parameter so
    // that the caller can pass a narrower one than the full registry.
    auto host = [=](std::shared_ptr<const ToolRegistry> shown) -> WidgetPtr {
      return make<TalvarisToolsHost>(
          TalvarisToolsHostOptions{.registry = std::move(shown),
                                   .servicesFor =
                                       [services](const TalvarisTool& tool) {
                                         // A tool outside the watched registry gets a default
                                         // bundle instead of a failed lookup.
                                         auto it = services->find(tool.manifest().key());
                                         return it == services->end() ? ToolHostServices{} : it->second;
                                       },
                                   .selectedKey = options.toolKey,
                                   .notFound = options.notFound,
                                   .openTool = open,
                                   .back = back,
                                   .publicLinks = links});
    };

    // The bar gets the provider's locale, so a new choice shows at once through the watch above.
    WidgetList column{languageBar(context, std::string(locale.languageCode()), adapter)};
    if (catalogue) {
      // The builder is an empty function by default, and even a bound one may return null; in both
      // cases the column gets no header and no padding.
      if (const ToolsCatalogHeaderBuilder header = r.watch(talvarisToolsCatalogHeaderProvider)) {
        // Left empty when no web host is configured, so a header builder has to check the action
        // before offering it. On the catalogue toolKey is empty, so the link returns to "/tools".
        std::function<void()> openAccount;
        if (std::optional<std::string> link = toolsAccountLink(webAppHost, options.toolKey, language)) {
          openAccount = [this, url = *link] { openAddress(url, kit::LaunchTarget::sameWindow); };
        }
        if (WidgetPtr panel = header(std::move(openAccount))) {
          column.push_back(kit::ui::keyed<kit::ui::Padding>(kit::ui::Key("personal-commerce"),
                                                            kit::ui::EdgeInsets::only(16, 8, 16, 0), panel));
        }
      }
    }
    // Gives nothing without a selected tool or in the not-found state, so the button belongs to
    // tool pages whose guide address can be formed.
    if (std::optional<std::string> guide =
            toolGuideUri(registry ? *registry : ToolRegistry(), options.toolKey, options.notFound, publicSite,
                         r.watch(toolGuidePathsProvider), language)) {
      column.push_back(make<kit::ui::Align>(
          make<material::TextButton>(
              language == "pl"   ? "Poradnik"
              : language == "de" ? "Anleitung"
                                 : "Guide",
              material::ButtonOptions{
                  .onPressed = [this, url = *guide] { openAddress(url, kit::LaunchTarget::newWindow); },
                  .icon = make<kit::ui::Icon>("help_outline"),
                  .semanticsIdentifier = "tools-guide"}),
          kit::ui::Alignment::centerRight()));
    }
    // Expanded gives the content the height left under the bars. In the catalogue the search calls
    // host with the tools to show; a selected tool or the not-found state goes straight to the
    // host with the whole registry.
    if (catalogue) {
      column.push_back(make<kit::ui::Expanded>(make<ToolsCatalogCategories>(make<ToolsCatalogSearch>(
          registry, talvarisToolsSearchProfiles(r.watch(itUtilitySearchAliasesProvider)), host))));
    } else {
      column.push_back(make<kit::ui::Expanded>(host(registry)));
    }
    // Derived from the surrounding theme and placed inside this widget, so it applies to the
    // children and not to lookups made with this build's own context.
    const material::ThemeData theme = personalToolsWebTheme(material::Theme::of(context));
    return make<material::Theme>(
        theme, make<kit::ui::Container>(
                   kit::ui::ContainerOptions{.color = theme.scaffoldBackgroundColor},
                   make<kit::ui::Column>(
                       std::move(column),
                       kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch})));
  }

 private:
  // Through the platform's launcher when one is bound; a failing launch is not reported.
  void openAddress(const std::string& url, kit::LaunchTarget target) {
    if (!mounted() || url.empty()) return;
    // Both the provider read and the launch call may throw before there is a future to spawn; the
    // catch keeps such an error out of the button handlers.
    try {
      std::shared_ptr<kit::UrlLauncher> launcher = ref().read(appUrlLauncherProvider);
      if (launcher) kit::spawn(launcher->launch(url, target));
    } catch (...) {
    }
  }

  WidgetPtr languageBar(kit::ui::BuildContext& context, const std::string& code,
                        const std::shared_ptr<TalvarisPersonalToolsAdapter>& adapter) {
    const PersonalToolsStrings strings = PersonalToolsStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    // The context here lies above the theme that build wraps around the column, so the web theme
    // is derived again to get the matching surface colour.
    return make<kit::ui::Container>(
        kit::ui::ContainerOptions{.padding = kit::ui::EdgeInsets::symmetric(12, 4),
                                  .color = personalToolsWebTheme(theme).colorScheme.surface},
        make<kit::ui::Row>(
            WidgetList{make<kit::ui::Spacer>(),
                       make<material::DropdownButton<std::string>>(
                           material::DropdownOptions<std::string>{
                               .items = {{"pl", "Polski"}, {"en", "English"}, {"de", "Deutsch"}},
                               .value = code,
                               .onChanged =
                                   [this, adapter](const std::string& chosen) {
                                     // The save may outlast the page, so the coroutine gets a weak
                                     // reference to the state instead of this. The adapter is
                                     // captured as a shared pointer and stays alive until the save
                                     // ends.
                                     if (!chosen.empty())
                                       kit::spawn(chooseLanguage(weak_.get(), adapter, chosen));
                                   },
                               .hint = std::string(strings.text("language")),
                               .semanticsIdentifier = "tools-ui-language"})}));
  }

  // Static, so no hidden this is kept across the suspension, and parameters are taken by value so
  // the coroutine frame owns them. The choice is applied locally, then saved for a signed-in
  // session; a failed save leaves the local choice in place and leads at most to a notice.
  static kit::Future<void> chooseLanguage(kit::WeakRef<TalvarisToolsCatalogPageState> weak,
                                          std::shared_ptr<TalvarisPersonalToolsAdapter> adapter,
                                          std::string code) {
    TalvarisToolsCatalogPageState* self = weak.get();
    if (!self || !self->mounted()) co_return;
    std::shared_ptr<PublicLocaleController> controller = self->ref().read(publicLocaleProvider.notifier());
    // The code goes through the locale type and back, so what is saved is the code of the locale
    // actually selected.
    const SupportedAppLocale locale = SupportedAppLocale::fromLanguageCode(code);
    const std::string chosen(locale.languageCode());
    // Selected before any request, so the interface changes without waiting for the backend and
    // also for signed-out users.
    controller->select(locale);
    // Read after select, so it stands for this choice; a different value later means the user has
    // chosen again.
    const std::int64_t counter = controller->choiceCounter();
    // Without an adapter or a session the choice stays on the device and no notice is shown, since
    // no save was attempted.
    if (!adapter || !adapter->sessionPort()) co_return;
    // A copy, so the session that made the choice can be compared with the current one after the
    // wait.
    const ToolSessionSnapshot snapshot = adapter->sessionPort()->current();
    if (snapshot.status != ToolSessionStatus::signedIn) co_return;
    bool failed = false;
    try {
      co_await adapter->saveMyUiLanguage(chosen);
    } catch (...) {
      failed = true;
    }
    if (!failed) co_return;
    // The state may have been destroyed during the save, so the earlier pointer is not reused; it
    // is fetched again and checked for null first.
    self = weak.get();
    if (!self || !self->mounted()) co_return;
    // A notice about an older choice would mislead: if the user picks "de" and then "pl" while
    // "de" is still being saved, a failure of the first save stays silent.
    if (controller->choiceCounter() != counter) co_return;
    // The same for the session: after a sign-out or a change of account the failure no longer
    // concerns the person at the screen.
    if (adapter->sessionPort()->current().fingerprint() != snapshot.fingerprint()) co_return;
    // Null when no messenger surrounds the page; the notice is then left out.
    auto* messenger = self->context().findAncestorStateOfType<material::ScaffoldMessengerState>();
    if (!messenger) co_return;
    const PersonalToolsStrings strings = PersonalToolsStrings::of(self->context());
    kit::spawn(messenger->showSnackBar({.content = std::string(strings.text("languageDeviceOnly"))}));
  }

  kit::WeakFactory<TalvarisToolsCatalogPageState> weak_{this};  // last member, so it dies first
};

}  // namespace

// Reduces the tools to key, name and anonymous access, in the order given. Names are localised to
// Polish whatever the interface language, and a tool counts as anonymous as soon as that mode is
// among its access modes, even beside others.
TalvarisToolsCatalog projectTalvarisToolsCatalog(
    const std::vector<std::shared_ptr<const TalvarisTool>>& tools) {
  std::vector<TalvarisToolsCatalogItem> items;
  items.reserve(tools.size());
  for (const auto& tool : tools) {
    // Held in a local because modes below is a reference that must stay valid for the whole
    // iteration.
    const ToolManifest manifest = tool->manifest();
    const auto& modes = manifest.accessModes();
    items.push_back(
        {.key = manifest.key(),
         .name = tool->presentation()->localize(manifest.nameKey(), "pl"),
         .anonymous = std::find(modes.begin(), modes.end(), ToolAccessMode::anonymous) != modes.end()});
  }
  // The list is shared and const, so copies of the catalogue can use one vector without any of
  // them changing it.
  return TalvarisToolsCatalog{
      std::make_shared<const std::vector<TalvarisToolsCatalogItem>>(std::move(items))};
}

// An empty catalogue unless a container overrides it.
const kit::Provider<TalvarisToolsCatalog> talvarisToolsCatalogProvider =
    kit::Provider<TalvarisToolsCatalog>([](kit::Ref&) {
      return TalvarisToolsCatalog{};
    }).named("talvarisToolsCatalogProvider");

// Pairs of tool key and search keywords. Empty by default, which leaves the fixed profiles as they
// are.
const kit::Provider<std::vector<std::pair<std::string, std::string>>> itUtilitySearchAliasesProvider =
    kit::Provider<std::vector<std::pair<std::string, std::string>>>([](kit::Ref&) {
      return std::vector<std::pair<std::string, std::string>>{};
    }).named("itUtilitySearchAliasesProvider");

const kit::Provider<ToolGuidePaths> toolGuidePathsProvider =
    kit::Provider<ToolGuidePaths>([](kit::Ref&) { return ToolGuidePaths{}; }).named("toolGuidePathsProvider");

// Builds the profiles in layers, and a later assignment replaces the whole entry for its key, so
// the order of the steps decides who wins.
ToolSearchProfiles talvarisToolsSearchProfiles(
    const std::vector<std::pair<std::string, std::string>>& aliases) {
  ToolSearchProfiles profiles;
  for (const auto& row : fixedProfileRows()) profiles[row.key] = {row.keywords, row.conversions};
  profiles["dxf_step_preflight"] = {
      "sprawdz dxf step stp blacha ciecie laser kontrola zgodnosci obrys otwory compare laser cut preflight "
      "outline "
      "holes toleranz laserschneiden kontur",
      {}};
  // An alias replaces keywords and conversions together: one for "csv_merge" would drop its csv to
  // csv conversion along with the fixed words. Of two aliases with the same key the last one
  // stays.
  for (const auto& [key, keywords] : aliases) profiles[key] = {keywords, {}};
  // Assigned after the aliases, so an alias for this key has no effect, unlike one for
  // "dxf_step_preflight" above.
  profiles["csv_columns"] = {
      "edytuj zmien nazwy przestaw usun kolumny csv naglowki reorder rename remove spalten umbenennen", {}};
  return profiles;
}

namespace {

// Each row holds the tool key and its Polish, English and German paths. The "/en" and "/de"
// prefixes are already part of the paths, and the slugs differ by language, so one path cannot be
// derived from another.
constexpr ToolGuidePage kBrowserToolGuidePages[] = {
    {"pdf_compress", "/narzedzia/kompresja-pdf", "/en/narzedzia/compress-pdf",
     "/de/narzedzia/pdf-komprimieren"},
    {"heic_converter", "/narzedzia/heic-do-jpg", "/en/narzedzia/heic-to-jpg", "/de/narzedzia/heic-in-jpg"},
    {"pdf_text", "/narzedzia/pdf-na-tekst", "/en/narzedzia/pdf-to-text", "/de/narzedzia/pdf-in-text"},
    {"pdf_stamp", "/narzedzia/numerowanie-znak-wodny-pdf", "/en/narzedzia/pdf-page-numbers-watermark",
     "/de/narzedzia/pdf-seitenzahlen-wasserzeichen"},
    {"svg_image", "/narzedzia/svg-do-png", "/en/narzedzia/svg-to-png", "/de/narzedzia/svg-in-png"},
    {"qr_reader", "/narzedzia/czytnik-kodow-qr", "/en/narzedzia/read-qr-code", "/de/narzedzia/qr-code-lesen"},
    {"image_ocr", "/narzedzia/tekst-ze-zdjecia", "/en/narzedzia/image-to-text", "/de/narzedzia/bild-in-text"},
    {"csv_compare", "/narzedzia/porownaj-pliki-csv", "/en/narzedzia/compare-csv-files",
     "/de/narzedzia/csv-dateien-vergleichen"},
    {"pdf_extract_images", "/narzedzia/wyciagnij-obrazy-z-pdf", "/en/narzedzia/extract-images-from-pdf",
     "/de/narzedzia/bilder-aus-pdf-extrahieren"},
    {"background_remove", "/narzedzia/usuwanie-tla", "/en/narzedzia/remove-background",
     "/de/narzedzia/hintergrund-entfernen"},
    {"pdf_docx", "/narzedzia/pdf-do-worda", "/en/narzedzia/pdf-to-word", "/de/narzedzia/pdf-in-word"},
    {"csv_to_json", "/narzedzia/csv-do-json", "/en/narzedzia/csv-to-json", "/de/narzedzia/csv-in-json"},
    {"json_formatter", "/narzedzia/formater-json", "/en/narzedzia/json-formatter",
     "/de/narzedzia/json-formatierer"},
    {"csv_xml", "/narzedzia/csv-do-xml-i-xml-do-csv", "/en/narzedzia/csv-to-xml-and-xml-to-csv",
     "/de/narzedzia/csv-in-xml-und-xml-in-csv"},
    {"csv_merge", "/narzedzia/scal-pliki-csv", "/en/narzedzia/merge-csv-files",
     "/de/narzedzia/csv-dateien-zusammenfuehren"},
    {"csv_excel", "/narzedzia/csv-do-excela-i-excel-do-csv", "/en/narzedzia/csv-to-excel-and-excel-to-csv",
     "/de/narzedzia/csv-in-excel-und-excel-in-csv"},
    {"csv_dedupe", "/narzedzia/usun-duplikaty-z-csv", "/en/narzedzia/remove-csv-duplicates",
     "/de/narzedzia/csv-duplikate-entfernen"},
    {"csv_filter", "/narzedzia/filtruj-csv-wedlug-kolumn", "/en/narzedzia/filter-csv-by-columns",
     "/de/narzedzia/csv-nach-spalten-filtern"},
    {"csv_split", "/narzedzia/podziel-csv-wedlug-wierszy", "/en/narzedzia/split-csv-by-rows",
     "/de/narzedzia/csv-nach-zeilen-teilen"},
};

}  // namespace

// A view of a constant array with static lifetime, so callers may keep it.
std::span<const ToolGuidePage> browserToolGuidePages() {
  return kBrowserToolGuidePages;
}

// Looks the key up in the whole table, so it also answers for tools that toolGuideUri below does
// not pass on.
std::optional<std::string> browserToolGuideUri(std::string_view key, std::string_view publicSiteUrl,
                                               std::string_view language) {
  return toolGuideAddress(kBrowserToolGuidePages, key, publicSiteUrl, language);
}

// Chooses in order: nothing without a selected, existing tool; then the tool's own guide; then the
// browser table for three named tools. A registered "pdf_text" without a guide of its own gets
// none here, although the table has a row for it.
std::optional<std::string> toolGuideUri(const ToolRegistry& registry, const std::optional<ToolKey>& key,
                                        bool notFound, std::string_view publicSiteUrl,
                                        const ToolGuidePaths& paths, std::string_view language) {
  (void)paths;
  if (notFound || !key) return std::nullopt;
  // A key the registry does not know skips the tool's own guide but still reaches the fallback
  // below.
  if (std::shared_ptr<const TalvarisTool> tool = registry.find(*key)) {
    if (std::optional<std::string> own = tool->guideUri(publicSiteUrl, language)) return own;
  }
  const std::string& k = key->value();
  if (k == "csv_to_json" || k == "json_formatter" || k == "pdf_docx")
    return browserToolGuideUri(k, publicSiteUrl, language);
  return std::nullopt;
}

// Builds the sign-in address that brings the user back to where they were: key "sheet_metal" gives
// the returnTo value "/tools/sheet_metal?", no key gives "/tools?". The language is added to the
// finished login address, not to returnTo.
std::optional<std::string> toolsAccountLink(std::string_view webAppHost, const std::optional<ToolKey>& key,
                                            std::string_view language) {
  // No host means no link, and the page then passes the header an empty action.
  if (webAppHost.empty()) return std::nullopt;
  const std::string returnTo = (key ? "/tools/" + key->value() : std::string("/tools")) + "?";
  return withUiLanguage(httpsAddress(webAppHost, "/login", {{"returnTo", returnTo}}),
                        kit::intl::canonicalLanguageSubtag(language));
}

std::unique_ptr<kit::ui::StateBase> TalvarisToolsCatalogPage::createState() const {
  return std::make_unique<TalvarisToolsCatalogPageState>();
}

}  // namespace talvaris
