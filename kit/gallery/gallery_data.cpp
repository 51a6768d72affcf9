// The gallery panel's progress indicators, tooltip, data table, scroll bar, selectable text and images.
#include "kit/gallery/gallery_panel_state.h"

#include <memory>
#include <string>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/image.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/tooltip.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"

namespace kit::gallery {

using namespace kit::ui;
using namespace kit::ui::material;

// Builds the progress, table, scrolling, text and image samples as a list of widgets rather than
// one widget, as tilesAndTabs does for its part of the same group. The two scroll controllers are
// members of the state, so rebuilding the panel hands the same controllers to the new widgets.
// Nothing in this group changes the state: the table's selection callbacks are empty, so the first
// row stays selected whatever is clicked.
WidgetList GalleryPanelState::dataAndScrolling() {
  // An indicator with a number shows that fraction, 0.6 being 60 percent; one without a number is
  // indeterminate. Each table row has five cells to match the five columns. listScroll_ goes to
  // both the scroll view and the scroll bar around it, since the bar has to follow the view it
  // belongs to. Its seven lines would get under 14 units each in the height of 96, which leaves
  // something to scroll. Both thumbs are set visible, and the gallery test counts two per panel.
  return WidgetList{
      make<LinearProgressIndicator>(0.6),
      SizedBox::ofHeight(8),
      make<LinearProgressIndicator>(),
      SizedBox::ofHeight(8),
      galleryWrap({make<CircularProgressIndicator>(0.3), make<CircularProgressIndicator>(),
                   make<Tooltip>("Tooltip text", make<Icon>("info"))}),
      make<DataTable>(
          DataTableOptions{.columns = {{.label = "Name"},
                                       {.label = "Amount", .numeric = true},
                                       {.label = "A long column that scrolls sideways"},
                                       {.label = "Another long column"},
                                       {.label = "One more column to scroll to"}},
                           .rows = {{.cells = {make<Text>("Anna"), make<Text>("12.50"), make<Text>("-"),
                                               make<Icon>("check"), make<Text>("-")},
                                     .selected = true,
                                     .onSelectChanged = [](bool) {}},
                                    {.cells = {make<Text>("Bartek"), make<Text>("7.00"), make<Text>("-"),
                                               make<Icon>("close"), make<Text>("-")},
                                     .onSelectChanged = [](bool) {}}},
                           .horizontalController = tableScroll_,
                           .scrollbar = ScrollbarOptions{.thumbVisibility = true}}),
      SizedBox::ofHeight(8),
      make<SizedBox>(-1, 96,
                     make<Scrollbar>(make<SingleChildScrollView>(
                                         make<Column>(WidgetList{
                                             make<Text>("Scrolled line 1"), make<Text>("Scrolled line 2"),
                                             make<Text>("Scrolled line 3"), make<Text>("Scrolled line 4"),
                                             make<Text>("Scrolled line 5"), make<Text>("Scrolled line 6"),
                                             make<Text>("Scrolled line 7")}),
                                         ScrollOptions{.controller = listScroll_}),
                                     listScroll_, ScrollbarOptions{.thumbVisibility = true})),
      make<SelectableText>("Selectable text"),
      galleryWrap({make<ImageFromBytes>(std::make_shared<const std::string>(),
                                        ImageOptions{.width = 48, .height = 48, .semanticLabel = "Image"}),
                   make<Icon>("home"), make<Icon>("settings")})};
}

}  // namespace kit::gallery
