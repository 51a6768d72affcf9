// Offscreen screenshots of the shared controls in the light and the dark theme, written into the build
// folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <map>
#include <set>

#include "kit/json/document.h"
#include "kit/qt/qt_image_codec.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/image.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/app/app_theme.h"
#include "src/app/download_page.h"
#include "src/shared/address/postal_address_draft.h"
#include "src/shared/address/postal_address_fields.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_logo.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/app_update_notice.h"
#include "src/shared/controls/organization_logo.h"
#include "src/shared/controls/organization_module_configuration_list.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/inputs/app_text_field.h"
#include "src/shared/update/app_update_providers.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::shared::controls {
namespace {

using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Draws panels of shared controls filled with fixed Polish sample data, checks that expected texts
// show, and saves a picture for the light and the dark theme. The panel functions return widget
// trees. controlsPage sets four of them in two columns, dialogsPage sets the dialogs in one row,
// and themedPage wraps either page in the codec, locale and app scopes. The download page goes
// through themedApp instead. The manifest built here stands in for the latest release in the
// controls and download tests, so neither depends on a published one.
std::optional<AppReleaseManifest> screenshotManifest() {
  // The host passed as the second argument has to match the download address, and the file name
  // has to carry the version 1.2.0. If either differed, the manifest would still parse but its
  // windowsUpdate would be empty. The android entry may be null, but leaving the key out would
  // reject the whole manifest.
  return AppReleaseManifest::tryParse(
      kit::json::parseStrict(
          R"({"version":"1.2.0","releasedAt":"2026-03-01T10:00:00Z","releaseNotes":"Szybsze raporty serwisowe.",)"
          R"("downloads":{"windows":"https://host.test/downloads/Talvaris-Setup-1.2.0.exe","android":null},)"
          R"("updates":{"windows":{"version":"1.2.0","buildNumber":7,"sha256":")" +
              std::string(64, 'a') + R"(","sizeBytes":10}}})",
          "screenshot manifest"),
      "https://host.test");
}

// Takes the list by value so that it can be moved through withVerticalGaps. The gap of 12 applies
// unless a panel passes its own, such as 16 between cards or 0 between info rows.
WidgetPtr column(WidgetList children, double gap = 12) {
  WidgetList spaced = kit::ui::withVerticalGaps(std::move(children), gap);
  return make<kit::ui::Column>(
      std::move(spaced), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = kit::ui::MainAxisSize::min});
}

// Crosses three variants with three sizes and ends each row with a button that has no handler,
// which makes twelve buttons. A full-width button and a back button follow.
WidgetPtr buttonsPanel() {
  WidgetList rows;
  for (AppButtonVariant variant :
       {AppButtonVariant::primary, AppButtonVariant::secondary, AppButtonVariant::ghost}) {
    WidgetList row;
    for (AppButtonSize size : {AppButtonSize::small, AppButtonSize::medium, AppButtonSize::large}) {
      row.push_back(make<AppButton>(
          "Zapisz", AppButtonOptions{.onPressed = [] {}, .icon = "save", .variant = variant, .size = size}));
    }
    // Leaving onPressed unset is what makes this the disabled sample. The variant is still passed,
    // so the state is drawn once for each variant.
    row.push_back(make<AppButton>("Wyłączony", AppButtonOptions{.variant = variant}));
    rows.push_back(make<kit::ui::Wrap>(
        std::move(row),
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
  }
  // The controls test searches for this label, so a change here has to be made there too.
  rows.push_back(make<AppButton>("Na całą szerokość", AppButtonOptions{.onPressed = [] {}, .expand = true}));
  // The Row stands between the back button and the stretching column, so the stretch reaches the
  // Row and not the button itself.
  rows.push_back(
      make<kit::ui::Row>(WidgetList{make<AppBackButton>(AppBackButtonOptions{.fallbackLocation = "/"})}));
  return make<AppSection>(
      AppSectionOptions{
          .title = "Przyciski", .subtitle = "Warianty, rozmiary i stany", .icon = "smart_button"},
      column(std::move(rows)));
}

// Shows the input controls in filled, hinted and empty states. The controller and the address
// draft are shared pointers handed to the widgets, so they do not end with this function.
WidgetPtr fieldsPanel() {
  // The controls test looks for this text, which reaches the picture through the controller and
  // not through a label.
  auto filled = std::make_shared<kit::ui::TextEditingController>("Serwis Północ sp. z o.o.");
  // The draft holds five values, but the field list below names four. The unit number "3" is
  // therefore in the data without being asked for.
  auto draft =
      std::make_shared<PostalAddressDraft>(PostalAddress::fromJson(kit::Json{{"street", "Długa"},
                                                                             {"buildingNumber", "5"},
                                                                             {"unitNumber", "3"},
                                                                             {"postalCode", "80-831"},
                                                                             {"city", "Gdańsk"}}));
  // Two different classes named AppTextField appear here: the unqualified one belongs to this
  // namespace, the other to inputs. The dropdown's initial value 2 is the key of the item
  // "Wysoki", not its position in the list.
  return make<AppSection>(
      AppSectionOptions{.title = "Pola", .icon = "edit_note"},
      column(
          {make<AppTextField>(
               AppTextFieldOptions{.controller = filled, .label = "Nazwa firmy", .prefixIcon = "business"}),
           make<AppTextField>(
               AppTextFieldOptions{.label = "Opis", .hint = "Krótki opis zlecenia", .maxLines = 3}),
           make<inputs::AppTextField>("Pole formularza", std::make_shared<kit::ui::TextEditingController>()),
           make<AppSearchField>("Szukaj klientów", [](const std::string&) {}),
           make<AppDropdown<int>>(AppDropdownOptions<int>{.label = "Priorytet",
                                                          .items = {{1, "Niski"}, {2, "Wysoki"}},
                                                          .initialValue = 2,
                                                          .onChanged = [](const int&) {}}),
           make<PostalAddressFields>(PostalAddressFieldsOptions{
               .draft = draft,
               .fields = std::vector<std::string>{"street", "buildingNumber", "postalCode", "city"}})}));
}

// Makes one cell for each text, in the given order. Callers pass as many texts as the table has
// columns, six here.
material::DataRow tableRow(const std::vector<std::string>& texts) {
  material::DataRow row;
  for (const std::string& t : texts) row.cells.push_back(make<kit::ui::Text>(t));
  return row;
}

WidgetPtr surfacesPanel() {
  // Several controls come in contrasting states: a page header with a handler and one with an
  // empty function, an info row with a value and one with an empty text, and the logo in three
  // sizes, once without its name.
  return column(
      {make<PageHeader>("Klienci", "Dodaj klienta", [] {}),
       make<PageHeader>("Urządzenia", "Dodaj urządzenie", std::function<void()>{}),
       make<SectionCard>("Dane firmy", "apartment",
                         column({make<InfoRow>("NIP", "584-000-11-22"), make<InfoRow>("REGON", "")}, 0),
                         std::vector<WidgetPtr>{
                             make<AppButton>("Edytuj", AppButtonOptions{.onPressed = [] {},
                                                                        .variant = AppButtonVariant::ghost,
                                                                        .size = AppButtonSize::small})}),
       make<ReadOnlyNotice>("Masz dostęp tylko do odczytu. Zmiany zapisuje właściciel organizacji."),
       make<AppCard>(make<kit::ui::Row>(
           WidgetList{make<AppLogo>(AppLogoOptions{.size = 48}), kit::ui::SizedBox::ofWidth(24),
                      make<AppLogo>(AppLogoOptions{.size = 22, .showName = false}),
                      kit::ui::SizedBox::ofWidth(24), make<AppLogo>(AppLogoOptions{.size = 58})})),
       make<AppScrollableTable>(make<material::DataTable>(material::DataTableOptions{
           .columns = {{.label = "Nazwa"},
                       {.label = "Miasto"},
                       {.label = "Urządzenia"},
                       {.label = "Opiekun"},
                       {.label = "Ostatnia wizyta"},
                       {.label = "Status"}},
           .rows = {tableRow({"Serwis Północ", "Gdańsk", "12", "Anna Nowak", "2026-02-14", "Aktywny"}),
                    tableRow({"Hydro-Tech", "Poznań", "4", "Jan Kowalski", "2026-01-30", "Zawieszony"})}}))},
      16);
}

// A logo drawn for the screenshot: a blue square with an orange bar, as PNG bytes.
std::shared_ptr<const std::string> screenshotLogoPng() {
  // The bar spans x from 12 to 83 and y from 60 to 75, so it is 72 by 16 pixels with 12 pixels of
  // blue on either side.
  QImage picture(96, 96, QImage::Format_ARGB32);
  picture.fill(QColor(30, 90, 200));
  for (int y = 60; y < 76; ++y) {
    for (int x = 12; x < 84; ++x) picture.setPixelColor(x, y, QColor(240, 150, 40));
  }
  QByteArray png;
  // The buffer writes into png through a pointer. The array is declared first so that it outlives
  // the buffer, and the buffer has to be open before the image can be saved to it.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file extension from which Qt could derive it.
  picture.save(&buffer, "PNG");
  // The size is passed explicitly because PNG data contains zero bytes; a string built from the
  // pointer alone would end at the first one.
  return std::make_shared<const std::string>(png.constData(), static_cast<std::size_t>(png.size()));
}

// Uses the key as the display name key as well, so the panel's name lookup works with the same
// short keys. Each module gets "calendar" as its optional integration, and the calendar module
// itself is no exception.
OrganizationModuleConfigurationListItem screenshotModule(std::string key, bool preference, bool value,
                                                         std::set<std::string> needs) {
  return OrganizationModuleConfigurationListItem{.moduleKey = key,
                                                 .displayNameKey = key,
                                                 .hasPreference = preference,
                                                 .preferenceValue = value,
                                                 .canChangePreference = true,
                                                 .mandatoryDependencies = std::move(needs),
                                                 .optionalIntegrations = {"calendar"}};
}

WidgetPtr organizationPanel() {
  // Has to hold each key used by the modules below, including those in their dependencies and
  // integrations, because the lookup uses at(), which throws for a missing key.
  const std::map<std::string, std::string> names = {
      {"customers", "Klienci"}, {"devices", "Urządzenia"}, {"calendar", "Kalendarz"}};
  // The three logos cover an organization without image bytes, one with a valid PNG, and one whose
  // bytes begin like a PNG but cannot be decoded. The hex escape in the last one ends before the
  // P, which is not a hexadecimal digit.
  WidgetPtr logos = make<kit::ui::Row>(WidgetList{
      make<OrganizationLogo>(OrganizationLogoOptions{.organizationName = "Serwis Północ", .size = 48}),
      kit::ui::SizedBox::ofWidth(16),
      make<OrganizationLogo>(OrganizationLogoOptions{
          .organizationName = "Hydro-Tech", .logoBytes = screenshotLogoPng(), .size = 52}),
      kit::ui::SizedBox::ofWidth(16),
      make<OrganizationLogo>(
          OrganizationLogoOptions{.organizationName = "Zepsute logo",
                                  .logoBytes = std::make_shared<const std::string>("\x89PNG broken"),
                                  .size = 100})});
  // The name callback keeps its own copy of the map, so it stays usable after this function
  // returns. The status text depends on preferenceValue alone: devices reads "Włączony", while
  // customers and calendar read "Dostępny". The change handler returns a finished future, since
  // nothing is stored.
  WidgetPtr modules = make<OrganizationModuleConfigurationList>(OrganizationModuleConfigurationListOptions{
      .items = {screenshotModule("customers", false, false, {}),
                screenshotModule("devices", true, true, {"customers"}),
                screenshotModule("calendar", true, false, {"customers", "devices"})},
      .displayName = [names](const std::string& key) { return names.at(key); },
      .requiresLabel = "Wymaga",
      .canWorkWithLabel = "Może współpracować",
      .noneText = "brak",
      .statusLabel = [](const auto& item) { return item.preferenceValue ? "Włączony" : "Dostępny"; },
      .reasonLabel = [](const auto&) { return std::string("W planie organizacji"); },
      .preferencesEditable = true,
      .onPreferenceChanged = [](const auto&, bool) { return kit::Future<void>::ready(); }});
  return make<AppSection>(AppSectionOptions{.title = "Organizacja", .icon = "apartment"},
                          column({logos, modules}, 16));
}

// Returns a list and not one widget, because dialogsPage gives each entry its own part of the row.
// The first two dialogs are separate classes of the same name, one from this namespace and one
// from dialogs. The dialogs test searches for the three titles.
WidgetList dialogsPanel() {
  return WidgetList{
      make<AppDialog>(AppDialogOptions{
          .title = "Szczegóły zlecenia",
          .content =
              make<kit::ui::Text>("Zlecenie ZS/2026/014 czeka na części. Termin realizacji: 14 marca."),
          .actions = {make<AppButton>(
                          "Anuluj", AppButtonOptions{.onPressed = [] {}, .variant = AppButtonVariant::ghost}),
                      make<AppButton>("Zapisz", AppButtonOptions{.onPressed = [] {}})},
          .icon = "assignment"}),
      make<dialogs::AppDialog>(dialogs::AppDialogOptions{
          .title = "Nowa lokalizacja",
          .child = make<kit::ui::Text>("Treść okna dialogowego z formularzem."),
          .actions = {make<AppButton>(
              "Zamknij", AppButtonOptions{.onPressed = [] {}, .variant = AppButtonVariant::secondary})},
          .icon = "place"}),
      make<dialogs::AppConfirmDialog>(dialogs::AppConfirmDialogOptions{
          .title = "Usunąć urządzenie?", .message = "Tej operacji nie można cofnąć."})};
}

// Each dialog centred in its own part of the window, as a dialog route places it.
WidgetPtr dialogsPage() {
  WidgetList parts;
  // A dialog added to dialogsPanel gets a part here without further changes, but it then shares
  // the fixed window width that the dialogs test sets.
  for (const WidgetPtr& dialog : dialogsPanel())
    parts.push_back(make<kit::ui::Expanded>(make<kit::ui::Center>(dialog)));
  return make<kit::ui::Row>(std::move(parts));
}

// Gives both the light and the dark slot the same theme, so the result does not depend on which of
// the two the app picks. The home callback captures the page by value and can be called after this
// function has returned.
WidgetPtr themedPage(const material::ThemeData& theme, WidgetPtr page) {
  // The scope receives only the codec's address. Being static, the codec outlives each widget tree
  // built here.
  static kit::qt::QtImageCodec codec;
  return make<kit::ui::ImageCodecScope>(
      &codec,
      make<kit::ui::LocaleScope>(
          "pl", make<material::MaterialApp>(material::MaterialAppOptions{
                    .theme = theme, .darkTheme = theme, .home = [page](kit::ui::BuildContext&) -> WidgetPtr {
                      return make<AppUpdateNotice>(
                          make<material::Scaffold>(material::ScaffoldOptions{.body = page}));
                    }})));
}

// Puts buttons and fields on the left, surfaces and the organization on the right, both starting
// at the top. The padding of 24 also keeps the window's corner free of controls, which the
// background check in the controls test relies on.
WidgetPtr controlsPage(const material::ThemeData& theme) {
  return themedPage(
      theme, make<kit::ui::Padding>(
                 kit::ui::EdgeInsets::all(24),
                 make<kit::ui::Row>(
                     WidgetList{make<kit::ui::Expanded>(column({buttonsPanel(), fieldsPanel()}, 16)),
                                kit::ui::SizedBox::ofWidth(24),
                                make<kit::ui::Expanded>(column({surfacesPanel(), organizationPanel()}, 16))},
                     kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start})));
}

// Adds nothing to its base; it gives the three tests below a common suite name.
class SharedControlsScreenshots : public talvaris::testing::ScreenshotTest {};

// Renders and saves in two steps, because the background colour is checked on the image in
// between.
TEST_F(SharedControlsScreenshots, DrawsEveryControlInTheLightAndTheDarkTheme) {
  // Keeps the theme beside the file name, since the loop needs it twice: to build the page and to
  // know the expected background.
  struct Row {
    const char* file;
    material::ThemeData theme;
  };
  for (const Row& row : {Row{"shared-controls-light.png", AppTheme::lightTheme()},
                         Row{"shared-controls-dark.png", AppTheme::darkTheme()}}) {
    // Both themes run through the same assertions, so the file name in the trace tells which one
    // failed.
    SCOPED_TRACE(row.file);
    // The five texts cover all four panels: one each from the buttons, the fields and the
    // organization, and two from the surfaces. The last joins canWorkWithLabel with the calendar's
    // display name.
    const kit::qt::testing::Picture picture = kit::qt::testing::renderPicture(
        controlsPage(row.theme),
        {find::text("Na całą szerokość"), find::text("Serwis Północ sp. z o.o."), find::text("584-000-11-22"),
         find::text("Jan Kowalski"), find::text("Może współpracować: Kalendarz")},
        {.size = {1200, 1360},
         .overrides = {latestAppReleaseProvider.overrideWithValue(screenshotManifest())}});
    // The pixel compared below lies 4 pixels in from the lower right corner, inside the page's
    // padding. Both colours get full alpha first, so only red, green and blue count.
    const QImage& image = picture.image;
    // A null image has no pixels to read, so this ends the test, including any theme still to
    // come.
    ASSERT_FALSE(image.isNull());
    // The page background is the theme's.
    EXPECT_EQ(image.pixelColor(image.width() - 4, image.height() - 4).rgba() | 0xFF000000u,
              row.theme.scaffoldBackgroundColor.argb | 0xFF000000u);
    // A failure here is recorded without stopping the loop, so the other theme is still drawn.
    EXPECT_TRUE(kit::qt::testing::savedShowing(picture, path(row.file)));
  }
}

// Needs no look at the image itself, so one call renders, checks the titles and saves. The wide,
// low window leaves room for three dialogs side by side.
TEST_F(SharedControlsScreenshots, DrawsTheDialogsWhereTheirRoutesPlaceThem) {
  for (bool dark : {false, true}) {
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        themedPage(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(), dialogsPage()),
        path(dark ? "shared-dialogs-dark.png" : "shared-dialogs-light.png"),
        {find::text("Szczegóły zlecenia"), find::text("Nowa lokalizacja"), find::text("Usunąć urządzenie?")},
        {.size = {1600, 500}}));
  }
}

// Draws the page with the sample manifest in place of the latest release. The release notes are
// the manifest's own text, so finding them shows that the override reached the page.
TEST_F(SharedControlsScreenshots, DrawsTheDownloadPage) {
  for (bool dark : {false, true}) {
    // themedApp takes a function that builds the page, unlike themedPage, which takes a finished
    // widget.
    WidgetPtr page = talvaris::testing::themedApp(dark, []() -> WidgetPtr { return make<DownloadPage>(); });
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        page, path(dark ? "download-page-dark.png" : "download-page-light.png"),
        {find::text("Szybsze raporty serwisowe."), find::text("Wersja testowa w przygotowaniu")},
        {.size = {1100, 900},
         .overrides = {latestAppReleaseProvider.overrideWithValue(screenshotManifest())}}));
  }
}

}  // namespace
}  // namespace talvaris::shared::controls
