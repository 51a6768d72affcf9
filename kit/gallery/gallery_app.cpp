// The gallery program's page: header with the theme switch above the panels of the chosen themes.
#include "kit/gallery/gallery_app.h"

#include <set>

#include "kit/gallery/gallery.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"

namespace kit::gallery {

using namespace kit::ui;
using namespace kit::ui::material;

// Builds the gallery program's page, where a switch in the header decides which themes are shown.
// GalleryApp hands its initial mode to GalleryPage, whose state copies it into mode_. From then on
// mode_ drives everything: build() picks the panels and the header's theme from it, and the switch
// writes the new choice back through setState(). The sample text is the header's title, so Polish
// letters are in view in each mode.
const char* const kPolishSample = "Zażółć gęślą jaźń · ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż";

namespace {

// Both themes grow from one seed colour and one font, and differ only in brightness.
ThemeData galleryTheme(Brightness brightness) {
  return ThemeData::from(ColorScheme::fromSeed(Color{0xFF6750A4}, brightness), "Inter");
}

class GalleryPageState final : public State<GalleryPage> {
 public:
  // Read once, when the state starts. Later changes come from the switch alone, so a new
  // initialMode on the widget has no effect on a running page.
  void initState() override { mode_ = widget().initialMode; }

  WidgetPtr build(BuildContext&) override {
    ThemeData light = galleryTheme(Brightness::light);
    ThemeData dark = galleryTheme(Brightness::dark);
    auto themed = [](const ThemeData& theme, WidgetPtr child) {
      return make<Theme>(theme, std::move(child));
    };
    WidgetList panels;
    // Each test rules out only the opposite mode, so side by side passes both and gives two panels
    // of equal standing, light first.
    if (mode_ != GalleryMode::dark)
      panels.push_back(make<Expanded>(themed(light, make<GalleryPanel>("Light"))));
    if (mode_ != GalleryMode::light)
      panels.push_back(make<Expanded>(themed(dark, make<GalleryPanel>("Dark"))));
    // The Builder gives header() a context below this Theme. With build()'s own context,
    // Theme::of() would look above it and miss the chosen theme. Side by side, the header is
    // light.
    return make<Column>(
        WidgetList{make<Theme>(mode_ == GalleryMode::dark ? dark : light,
                               make<Builder>([this](BuildContext& c) { return header(c); })),
                   make<Expanded>(make<Row>(std::move(panels),
                                            FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch}))},
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch});
  }

 private:
  WidgetPtr header(BuildContext& context) {
    const ThemeData& theme = Theme::of(context);
    BoxDecoration background;
    background.color = theme.colorScheme.surfaceContainer;
    // The sample text takes the width left between the icon and the switch, and is cut to one line
    // with an ellipsis when that is too narrow.
    return make<DecoratedBox>(
        background,
        make<Padding>(EdgeInsets::symmetric(16, 8),
                      make<Row>(
                          WidgetList{make<Icon>("palette", IconOptions{.color = theme.colorScheme.primary}),
                                     SizedBox::ofWidth(12),
                                     make<Expanded>(make<Text>(
                                         kPolishSample, TextOptions{.style = theme.textTheme.titleMedium,
                                                                    .maxLines = 1,
                                                                    .ellipsis = true})),
                                     SizedBox::ofWidth(12),
                                     make<SegmentedButton<GalleryMode>>(SegmentedOptions<GalleryMode>{
                                         .segments = {{GalleryMode::light, "Light theme"},
                                                      {GalleryMode::dark, "Dark theme"},
                                                      {GalleryMode::sideBySide, "Side by side"}},
                                         .selected = {mode_},
                                         .onSelectionChanged =
                                             [this](const std::set<GalleryMode>& chosen) {
                                               // The switch is given just one selected mode, and
                                               // the first of the reported set becomes the new one.
                                               // Assigning it inside setState() is what gets the
                                               // page rebuilt with other panels.
                                               setState([&] { mode_ = *chosen.begin(); });
                                             }})},
                          FlexOptions{.crossAxisAlignment = CrossAxisAlignment::center})));
  }

  // This default is replaced by initState() before it is used.
  GalleryMode mode_ = GalleryMode::light;
};

}  // namespace

WidgetPtr GalleryApp::build(BuildContext&) const {
  // Copied to a local so that the home builder holds the value itself and no pointer to this
  // widget.
  GalleryMode mode = initialMode;
  // The app's theme is light whatever the mode; the page lays its own Theme over the header and
  // over each panel.
  return make<MaterialApp>(
      MaterialAppOptions{.title = "kit gallery",
                         .theme = galleryTheme(Brightness::light),
                         .home = [mode](BuildContext&) -> WidgetPtr { return make<GalleryPage>(mode); }});
}

std::unique_ptr<StateBase> GalleryPage::createState() const {
  return std::make_unique<GalleryPageState>();
}

}  // namespace kit::gallery
