// The gallery page and its panels.
#include "kit/ui/material/gallery.h"

#include <set>

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/autocomplete.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/image.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/popup_menu.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/tabs.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/tooltip.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"

namespace kit::ui::material {

namespace {

// Shows the controls in two independent columns. Gallery::build settles the two themes and places
// a GalleryPanel under each; every panel gets its own GalleryPanelState, so a click in one column
// leaves the other unchanged. The state's build lists the sections from top to bottom and passes
// its fields in as the controls' current values. A control's callback writes the new value inside
// setState, and the rebuild that follows shows it. Tabs, scrolling and the expansion tile are
// instead driven by controllers that the state holds for its whole life.
class GalleryPanelState final : public State<GalleryPanel> {
  // Puts a heading above `body`, styled from the theme found at `context`, so it follows the
  // panel's theme and not the app's. The bottom inset is 0 because the next section brings its own
  // 16 at the top. The column takes its minimum height since the whole page sits in a scroll view,
  // and it stretches its children to the panel's width.
  WidgetPtr section(BuildContext& context, const std::string& title, WidgetPtr body) {
    TextStyle style = Theme::of(context).textTheme.titleMedium;
    return make<Padding>(
        EdgeInsets::only(16, 16, 16, 0),
        make<Column>(WidgetList{make<Text>(title, TextOptions{.style = style}), SizedBox::ofHeight(8), body},
                     FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                 .mainAxisSize = MainAxisSize::min}));
  }

  // Runs again after every setState, so whatever must survive a rebuild belongs in the fields
  // below and not in locals here. The order of the push_back calls is the order on screen.
  WidgetPtr build(BuildContext& context) override {
    const ThemeData& t = Theme::of(context);
    // Lets small controls flow onto further lines when the panel is narrow, with a gap of 8 both
    // between neighbours and between lines.
    auto wrap = [](WidgetList children) {
      return make<Wrap>(std::move(children), WrapOptions{.spacing = 8, .runSpacing = 8});
    };
    // One counter serves many controls: buttons, chips and the list tile all add 1 to it, and the
    // badge in the Panels section shows the total. That makes it visible that a press arrived,
    // whichever control it came from.
    auto press = [this] { setState([&] { ++presses_; }); };
    WidgetList body;
    body.push_back(make<AppBar>(AppBarOptions{.title = widget().name}));
    // "Disabled" differs from the first button by having no onPressed. "Loading" does have one, so
    // what sets it apart is the loading flag and not a missing callback.
    body.push_back(section(
        context, "Buttons",
        wrap({make<FilledButton>("Filled", ButtonOptions{.onPressed = press}),
              make<FilledTonalButton>("Tonal", ButtonOptions{.onPressed = press}),
              make<OutlinedButton>("Outlined", ButtonOptions{.onPressed = press, .icon = make<Icon>("add")}),
              make<TextButton>("Text", ButtonOptions{.onPressed = press}),
              make<ElevatedButton>("Elevated", ButtonOptions{.onPressed = press}),
              make<FilledButton>("Disabled", ButtonOptions{}),
              make<FilledButton>("Loading", ButtonOptions{.onPressed = press, .loading = true}),
              make<IconButton>("delete", IconButtonOptions{.onPressed = press, .tooltip = "Delete"}),
              make<IconButton>("edit",
                               IconButtonOptions{.onPressed = press, .variant = IconButtonVariant::filled}),
              make<FloatingActionButton>(FloatingActionButtonOptions{.onPressed = press, .icon = "add"}),
              make<FloatingActionButton>(
                  FloatingActionButtonOptions{.onPressed = press, .icon = "add", .label = "Extended"})})));
    // One field per look: decorated with a length limit, in error, obscured, disabled, multi-line
    // and read-only. Of these just the read-only one is given a controller, because it has to show
    // a preset text; what is typed into the others is not held by this state.
    body.push_back(section(
        context, "Text fields",
        make<Column>(
            WidgetList{
                make<TextField>(TextFieldOptions{.decoration = {.labelText = "Label",
                                                                .hintText = "Hint",
                                                                .helperText = "Helper",
                                                                .prefixIcon = "search"},
                                                 .maxLength = 20}),
                SizedBox::ofHeight(8),
                make<TextField>(
                    TextFieldOptions{.decoration = {.labelText = "Error", .errorText = "Error text"}}),
                SizedBox::ofHeight(8),
                make<TextField>(
                    TextFieldOptions{.decoration = {.labelText = "Password"}, .obscureText = true}),
                SizedBox::ofHeight(8),
                make<TextField>(TextFieldOptions{.decoration = {.labelText = "Disabled"}, .enabled = false}),
                SizedBox::ofHeight(8),
                make<TextField>(
                    TextFieldOptions{.decoration = {.labelText = "Notes"}, .maxLines = 4, .minLines = 3}),
                SizedBox::ofHeight(8),
                make<TextField>(TextFieldOptions{.controller = amount_,
                                                 .decoration = {.labelText = "Read-only",
                                                                .counterText = "counter",
                                                                .suffixIcon = make<Icon>("lock"),
                                                                .prefixText = "PLN",
                                                                .suffixText = "net"},
                                                 .keyboardType = TextInputType::decimal,
                                                 .readOnly = true}),
                SizedBox::ofHeight(8),
                make<Autocomplete>(
                    AutocompleteOptions{.optionsBuilder =
                                            [](const std::string& typed) {
                                              // A plain prefix match on bytes, so case and accents
                                              // count. "Gd" offers Gdańsk and Gdynia, "Gdy" only
                                              // Gdynia, while "gd" and "Gdan" offer nothing.
                                              std::vector<std::string> out;
                                              for (const char* c : {"Gdańsk", "Gdynia", "Kraków", "Poznań"}) {
                                                // Every string starts with the empty one, so without
                                                // the first test an untouched field would offer all
                                                // four cities.
                                                if (!typed.empty() && std::string(c).starts_with(typed))
                                                  out.push_back(c);
                                              }
                                              return out;
                                            },
                                        .field = {.decoration = {.labelText = "Autocomplete"}}})},
            FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                        .mainAxisSize = MainAxisSize::min})));
    // The tiles are live: each takes its value from a field and writes it back. The two radio
    // tiles share radio_, so choosing one clears the other on the next build. The loose controls
    // underneath stand still, as their callbacks do nothing or are absent. The radio with value 3
    // stays unselected because the tiles set radio_ to 1 or 2 and nothing else.
    body.push_back(section(
        context, "Toggles",
        make<Column>(
            WidgetList{
                make<CheckboxListTile>("Checkbox", CheckboxOptions{.value = checked_,
                                                                   .onChanged =
                                                                       [this](std::optional<bool> v) {
                                                                         // With tristate on, `v` may be null; it is stored as
                                                                         // it comes, so the third state survives the rebuild.
                                                                         setState([&] { checked_ = v; });
                                                                       },
                                                                   .tristate = true}),
                make<SwitchListTile>(
                    "Switch",
                    SwitchOptions{.value = switched_,
                                  .onChanged = [this](bool v) { setState([&] { switched_ = v; }); }}),
                make<RadioListTile<int>>(
                    "Radio 1", 1,
                    RadioOptions<int>{.groupValue = radio_,
                                      .onChanged = [this](const int& v) { setState([&] { radio_ = v; }); }}),
                make<RadioListTile<int>>(
                    "Radio 2", 2,
                    RadioOptions<int>{.groupValue = radio_,
                                      .onChanged = [this](const int& v) { setState([&] { radio_ = v; }); }}),
                wrap({make<Checkbox>(CheckboxOptions{
                          .value = std::nullopt, .onChanged = [](std::optional<bool>) {}, .tristate = true}),
                      make<Switch>(SwitchOptions{.value = false, .onChanged = [](bool) {}}),
                      make<Radio<int>>(
                          3, RadioOptions<int>{.groupValue = radio_, .onChanged = [](const int&) {}}),
                      make<Checkbox>(CheckboxOptions{.value = true})})},
            FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                        .mainAxisSize = MainAxisSize::min})));
    // The segmented button works on a set, while the state keeps a single int: segment_ goes in as
    // a set of one, and the handler takes the first element back out, which requires a set that is
    // not empty. A set {1} makes segment_ 1, and Week is selected on the next build. "Choice"
    // stays selected because its callback does nothing, and deleting "Input" just counts as a
    // press, so the chip remains.
    body.push_back(section(
        context, "Selection",
        make<Column>(
            WidgetList{
                make<SegmentedButton<int>>(SegmentedOptions<int>{
                    .segments = {{0, "Day"}, {1, "Week"}, {2, "Month"}},
                    .selected = {segment_},
                    .onSelectionChanged =
                        [this](const std::set<int>& s) { setState([&] { segment_ = *s.begin(); }); }}),
                SizedBox::ofHeight(8),
                wrap({make<Chip>("Chip"),
                      make<FilterChip>(
                          "Filter",
                          ChipOptions{.selected = filter_,
                                      .onSelected = [this](bool v) { setState([&] { filter_ = v; }); }}),
                      make<ChoiceChip>("Choice", ChipOptions{.selected = true, .onSelected = [](bool) {}}),
                      make<ActionChip>("Action", ChipOptions{.onPressed = press, .avatarIcon = "refresh"}),
                      make<InputChip>("Input", ChipOptions{.onDeleted = press})}),
                SizedBox::ofHeight(8),
                make<DropdownButton<int>>(DropdownOptions<int>{
                    .items = {{1, "One"}, {2, "Two"}, {3, "Three"}},
                    .value = dropdown_,
                    .onChanged = [this](const int& v) { setState([&] { dropdown_ = v; }); },
                    .decoration = InputDecoration{.labelText = "Dropdown"}}),
                SizedBox::ofHeight(8),
                make<Form>(make<DropdownButtonFormField<int>>(DropdownFormFieldOptions<int>{
                    .dropdown = {.items = {{1, "One"}, {2, "Two"}},
                                 .onChanged = [](const int&) {},
                                 .decoration = InputDecoration{.labelText = "Dropdown form field"}},
                    .validator = [](const std::optional<int>&) -> std::optional<std::string> {
                      // Accepts any choice, none included, so this field never shows an error. The
                      // Form around it is given no controller and makes its own.
                      return std::nullopt;
                    }}))},
            FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                        .mainAxisSize = MainAxisSize::min})));
    // Parts that must move together share a controller: the tab bar and its view use tabs_, the
    // scroll view and its scrollbar use listScroll_. The tab view, the scrolled lines and the
    // nested scaffold get fixed heights (40, 96 and 240), because the page column itself sets no
    // limit on height. Each table row has four cells to match the four columns, and its selection
    // stays as written since the callbacks do nothing. Progress indicators appear both with a
    // value and without one.
    body.push_back(section(
        context, "Panels",
        make<Column>(
            WidgetList{
                make<Card>(make<ListTile>(
                    ListTileOptions{.leading = make<Icon>("person"),
                                    .title = "List tile in a card",
                                    .subtitle = "Subtitle",
                                    .trailing = Badge::count(presses_, make<Icon>("notifications")),
                                    .onTap = press})),
                make<Divider>(),
                make<ExpansionTile>("Expansion tile", WidgetList{make<Text>("Hidden content")}),
                make<ExpansionTile>("Expansion tile with a controller",
                                    WidgetList{make<Text>("Kept content")},
                                    ExpansionTileOptions{.controller = expansion_, .maintainState = true}),
                make<TabBar>(std::vector<Tab>{{"First"}, {"Second"}}, tabs_),
                make<SizedBox>(
                    -1, 40,
                    make<TabBarView>(WidgetList{make<Text>("First tab"), make<Text>("Second tab")}, tabs_)),
                make<LinearProgressIndicator>(0.6), SizedBox::ofHeight(8), make<LinearProgressIndicator>(),
                SizedBox::ofHeight(8),
                wrap({make<CircularProgressIndicator>(0.3), make<CircularProgressIndicator>(),
                      make<Tooltip>("Tooltip text", make<Icon>("info"))}),
                make<DataTable>(DataTableOptions{.columns = {{.label = "Name"},
                                                             {.label = "Amount", .numeric = true},
                                                             {.label = "A long column that scrolls sideways"},
                                                             {.label = "Another long column"}},
                                                 .rows = {{.cells = {make<Text>("Anna"), make<Text>("12.50"),
                                                                     make<Text>("-"), make<Icon>("check")},
                                                           .selected = true,
                                                           .onSelectChanged = [](bool) {}},
                                                          {.cells = {make<Text>("Bartek"), make<Text>("7.00"),
                                                                     make<Text>("-"), make<Icon>("close")},
                                                           .onSelectChanged = [](bool) {}}},
                                                 .horizontalController = tableScroll_,
                                                 .scrollbar = ScrollbarOptions{.thumbVisibility = true}}),
                SizedBox::ofHeight(8),
                make<SizedBox>(-1, 96,
                               make<Scrollbar>(
                                   make<SingleChildScrollView>(
                                       make<Column>(WidgetList{
                                           make<Text>("Scrolled line 1"), make<Text>("Scrolled line 2"),
                                           make<Text>("Scrolled line 3"), make<Text>("Scrolled line 4"),
                                           make<Text>("Scrolled line 5"), make<Text>("Scrolled line 6"),
                                           make<Text>("Scrolled line 7")}),
                                       ScrollOptions{.controller = listScroll_}),
                                   listScroll_, ScrollbarOptions{.thumbVisibility = true})),
                make<SelectableText>("Selectable text"),
                wrap({make<ImageFromBytes>(std::make_shared<const std::string>(),
                                           ImageOptions{.width = 48, .height = 48, .semanticLabel = "Image"}),
                      make<Icon>("home"), make<Icon>("settings")}),
                make<SizedBox>(
                    -1, 240,
                    make<Scaffold>(ScaffoldOptions{
                        .appBar = make<AppBar>(AppBarOptions{.title = "Scaffold"}),
                        .body = make<Center>(make<Text>("Scaffold body")),
                        .floatingActionButton = make<FloatingActionButton>(
                            FloatingActionButtonOptions{.onPressed = press, .icon = "add"}),
                        .drawer = make<Drawer>(make<ListTile>(ListTileOptions{.title = "Drawer item"})),
                        .bottomNavigationBar = make<Container>(
                            ContainerOptions{.padding = EdgeInsets::all(8)}, make<Text>("Bottom area"))}))},
            FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                        .mainAxisSize = MainAxisSize::min})));
    // Nothing here opens until a button is pressed. The callbacks ask for this->context() at that
    // moment; the explicit `this` is needed because build's parameter of the same name hides the
    // member function.
    body.push_back(section(
        context, "Overlays",
        wrap(
            {make<OutlinedButton>("Dialog",
                                  ButtonOptions{.onPressed =
                                                    [this] {
                                                      // The bool is the type of the dialog's result; Close
                                                      // pops without a value and nothing here reads the
                                                      // result.
                                                      showDialog<bool>(
                                                          this->context(), [](BuildContext& c) -> WidgetPtr {
                                                            return make<AlertDialog>(AlertDialogOptions{
                                                                .title = "Dialog",
                                                                .contentText = "Dialog content",
                                                                .actions = {make<TextButton>(
                                                                    "Close", ButtonOptions{.onPressed = [&c] {
                                                                      // Looks the navigator up from the dialog's own
                                                                      // context, so the route that is popped is the dialog
                                                                      // and not the page beneath it.
                                                                      Navigator::of(c).pop();
                                                                    }})}});
                                                          });
                                                    }}),
             make<OutlinedButton>(
                 "Snack bar", ButtonOptions{.onPressed =
                                                [this] {
                                                  // The lookup starts at the panel, above the small
                                                  // scaffold in the Panels section. The Undo action
                                                  // has an empty handler: it is there for its look.
                                                  ScaffoldMessenger::of(this->context())
                                                      .showSnackBar({.content = "Snack bar",
                                                                     .action = SnackBarAction{"Undo", {}}});
                                                }}),
             make<OutlinedButton>("Date picker", ButtonOptions{.onPressed =
                                                                   [this] {
                                                                     // All three dates are fixed, with the initial one
                                                                     // inside the range, so the picker opens on the same
                                                                     // month whatever the day. The choice is not kept.
                                                                     showDatePicker(
                                                                         this->context(),
                                                                         {.initialDate = {2026, 3, 14},
                                                                          .firstDate = {2026, 1, 1},
                                                                          .lastDate = {2026, 12, 31}});
                                                                   }}),
             make<OutlinedButton>(
                 "Time picker", ButtonOptions{.onPressed =
                                                  [this] {
                                                    showTimePicker(this->context(), {.initialTime = {9, 30}});
                                                  }}),
             make<PopupMenuButton<int>>(
                 PopupMenuOptions<int>{.items = {{1, "Edit", "edit"}, {2, "Delete", "delete"}},
                                       .onSelected = [](const int&) {},
                                       .tooltip = "Menu"})})));
    // Sections have no bottom inset, so the last one needs this space below it.
    body.push_back(SizedBox::ofHeight(24));
    // The panel has no scaffold of its own around it, so it paints the theme's page background
    // itself; otherwise the dark column would show whatever lies behind it.
    BoxDecoration bg;
    bg.color = t.scaffoldBackgroundColor;
    // The panel's own text style: under a bare Theme the app's (light) default would stay, dark on dark.
    return make<DefaultTextStyle>(
        t.textTheme.bodyMedium,
        make<DecoratedBox>(bg,
                           make<SingleChildScrollView>(make<Column>(
                               std::move(body), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                            .mainAxisSize = MainAxisSize::min}))));
  }

  int presses_ = 0;
  // Optional because the checkbox has three states: false at the start, and null for the third.
  std::optional<bool> checked_ = false;
  bool switched_ = true;
  int radio_ = 1;
  int segment_ = 0;
  bool filter_ = true;
  // Matches a key in the dropdown's items, so "Two" is shown at first.
  std::optional<int> dropdown_ = 2;
  // The 2 must agree with the number of tabs and of tab views in build. Like the controllers
  // below, it is created once with the state, so a setState does not send the panel back to its
  // first tab.
  std::shared_ptr<TabController> tabs_ = std::make_shared<TabController>(2);
  std::shared_ptr<TextEditingController> amount_ = std::make_shared<TextEditingController>("1 250,00");
  std::shared_ptr<ExpansionTileController> expansion_ = std::make_shared<ExpansionTileController>();
  // The table and the list scroll independently, so each has its own controller.
  std::shared_ptr<ScrollController> tableScroll_ = std::make_shared<ScrollController>();
  std::shared_ptr<ScrollController> listScroll_ = std::make_shared<ScrollController>();
};

}  // namespace

std::unique_ptr<StateBase> GalleryPanel::createState() const {
  return std::make_unique<GalleryPanelState>();
}

// A theme that was passed in wins; an unset one falls back to the library's default, separately
// for light and dark.
WidgetPtr Gallery::build(BuildContext&) const {
  ThemeData l = light.value_or(ThemeData::light());
  ThemeData d = dark.value_or(ThemeData::dark());
  // The home builder holds copies of both themes because it can run after this method has
  // returned. The app as a whole uses the light theme, and the inner Theme overrides it for the
  // dark column. Two Expanded children share the width equally, so a surface 1600 wide gives each
  // panel 800. The panel names are also what the tests use to tell the columns apart.
  return make<MaterialApp>(MaterialAppOptions{
      .title = "Gallery", .theme = l, .home = [l, d](BuildContext&) -> WidgetPtr {
        return make<Row>(WidgetList{make<Expanded>(make<Theme>(l, make<GalleryPanel>("Light"))),
                                    make<Expanded>(make<Theme>(d, make<GalleryPanel>("Dark")))},
                         FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch});
      }});
}

}  // namespace kit::ui::material
