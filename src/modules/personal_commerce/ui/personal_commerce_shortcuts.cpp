// The personal commerce shortcuts.
#include "src/modules/personal_commerce/ui/personal_commerce_shortcuts.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "src/tools/platform/catalogue/personal_tools_strings.h"

namespace talvaris::personal_commerce {

namespace {

using namespace kit::ui::widget_names;

// Lays out four tiles in a grid whose column count follows the width the parent offers. The build
// method captures the callback and the balance widget, then measures inside a LayoutBuilder: the
// width gives the columns, the columns give a cell width, and that less the padding gives the room
// for a label. Three tiles come from a table and the fourth is the wallet card, so another tile
// would touch the table, the row count and the index tests together. Taps only report a section;
// the owner of the callback opens it.
constexpr kit::ui::Color kAccent = kit::ui::Color::fromRgb(0x12, 0x63, 0xBC);
// A minimum, not a fixed height: a tile or card with more content grows, and its row grows with
// it.
constexpr double kTileHeight = 116;
constexpr double kGap = 12;

struct Tile {
  PersonalToolCommerceSection section;
  const char* label;
  const char* icon;
};
// The order here is the reading order of the grid, and build indexes exactly these three entries
// as 0 to 2.
constexpr Tile kTiles[] = {{PersonalToolCommerceSection::offers, "offers", "storefront"},
                           {PersonalToolCommerceSection::orders, "orders", "receipt_long"},
                           {PersonalToolCommerceSection::history, "history", "folder_copy"}};

// Recolours a copy of the theme's style, so the theme itself stays unchanged.
kit::ui::TextStyle whiteText(kit::ui::BuildContext& context, bool large) {
  kit::ui::TextStyle style = large ? material::Theme::of(context).textTheme.titleMedium
                                   : material::Theme::of(context).textTheme.labelLarge;
  style.color = kit::ui::Color::white();
  return style;
}

// The section's name makes both the widget key and the semantics identifier. contentWidth must
// already exclude the button's 16 of padding on each side, or the label would be laid out wider
// than the inside of the button.
WidgetPtr tile(kit::ui::BuildContext& context, const Tile& t, const PersonalToolsStrings& texts,
               const std::function<void(PersonalToolCommerceSection)>& open, double contentWidth) {
  const std::string key = "personal-shortcut-" + std::string(sectionName(t.section));
  material::ButtonStyle style;
  style.backgroundColor = kAccent;
  style.foregroundColor = kit::ui::Color::white();
  style.minimumSize = {0, kTileHeight};
  style.borderRadius = kit::ui::BorderRadius::circular(16);
  style.padding = kit::ui::EdgeInsets::all(16);
  return kit::ui::keyed<material::FilledButton>(
      kit::ui::Key(key),
      // The button lays its label out at its own width: a set width lets a long label wrap.
      kit::ui::SizedBox::ofWidth(
          contentWidth,
          make<kit::ui::Row>(
              WidgetList{make<kit::ui::Icon>(
                             t.icon, kit::ui::IconOptions{.size = 28, .color = kit::ui::Color::white()}),
                         kit::ui::SizedBox::ofWidth(12),
                         make<kit::ui::Flexible>(make<kit::ui::Text>(
                             std::string(texts.text(t.label)),
                             kit::ui::TextOptions{.style = whiteText(context, true), .maxLines = 3}))},
              kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::center})),
      material::ButtonOptions{
          .onPressed = [open, s = t.section] { open(s); }, .style = style, .semanticsIdentifier = key});
}

// The card has two separate targets: a tap on the title and balance opens the wallet section,
// while the outlined button opens the credits section. A null balance is replaced by an empty box.
WidgetPtr walletCard(kit::ui::BuildContext& context, const PersonalToolsStrings& texts,
                     const std::function<void(PersonalToolCommerceSection)>& open, WidgetPtr balance,
                     double contentWidth) {
  // One line of title: the row's height is measured with unwrapped texts, so a wrapped title would not fit.
  WidgetList title;
  // Narrow cards drop the icon and its gap to leave the title room. At a width of 320 there are
  // two columns of 154, which leaves 122 inside, so the icon is left out.
  if (contentWidth >= 160) {
    title.push_back(make<kit::ui::Icon>("account_balance_wallet",
                                        kit::ui::IconOptions{.size = 24, .color = kit::ui::Color::white()}));
    title.push_back(kit::ui::SizedBox::ofWidth(8));
  }
  title.push_back(make<kit::ui::Flexible>(make<kit::ui::Text>(
      std::string(texts.text("wallet")),
      kit::ui::TextOptions{.style = whiteText(context, true), .maxLines = 1, .ellipsis = true})));
  material::ButtonStyle topUp;
  topUp.foregroundColor = kit::ui::Color::white();
  topUp.side = kit::ui::BorderSide{.color = kit::ui::Color::white(), .width = 1};
  WidgetPtr top = kit::ui::keyed<kit::ui::GestureDetector>(
      kit::ui::Key("personal-shortcut-wallet"),
      kit::ui::GestureDetector::Callbacks{.onTap = [open] { open(PersonalToolCommerceSection::wallet); }},
      make<kit::ui::Semantics>(
          kit::ui::SemanticsProperties{.identifier = "personal-shortcut-wallet", .button = true},
          make<kit::ui::Column>(
              WidgetList{make<kit::ui::Row>(std::move(title)), kit::ui::SizedBox::ofHeight(8),
                         balance ? balance : kit::ui::SizedBox::shrink()},
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                   .mainAxisSize = kit::ui::MainAxisSize::min})),
      kit::ui::HitTestBehavior::opaque);
  WidgetPtr bottom = kit::ui::keyed<material::OutlinedButton>(
      kit::ui::Key("personal-wallet-top-up"), std::string(texts.text("topUpCredits")),
      material::ButtonOptions{.onPressed = [open] { open(PersonalToolCommerceSection::credits); },
                              .style = topUp,
                              .semanticsIdentifier = "personal-wallet-top-up"});
  // When the row stretches the card to match a taller neighbour, spaceBetween spreads the spare
  // height and keeps the button at the bottom.
  return kit::ui::keyed<kit::ui::Container>(
      kit::ui::Key("personal-wallet-card"),
      kit::ui::ContainerOptions{
          .padding = kit::ui::EdgeInsets::all(16),
          .decoration =
              kit::ui::BoxDecoration{.color = kAccent, .borderRadius = kit::ui::BorderRadius::circular(16)},
          .constraints = kit::ui::BoxConstraints{.minHeight = kTileHeight}},
      make<kit::ui::Column>(
          WidgetList{top, kit::ui::SizedBox::ofHeight(12), bottom},
          kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::spaceBetween,
                               .crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                               .mainAxisSize = kit::ui::MainAxisSize::min}));
}

}  // namespace

// The limits are inclusive and tested from the widest down, so 600 gives 3 and 599.9 gives 2. The
// result is at least 1, even for a width of zero, so it can be used as a divisor.
int shortcutColumns(double width) {
  if (width >= 840) return 4;
  if (width >= 600) return 3;
  if (width >= 300) return 2;
  return 1;
}

// Copies the callback and the balance into the layout lambda, which can run after this method has
// returned and so must not lean on `this`.
WidgetPtr PersonalCommerceShortcuts::build(kit::ui::BuildContext&) const {
  auto open = onOpenSection;
  WidgetPtr wallet = balance;
  return make<kit::ui::LayoutBuilder>(
      [open, wallet](kit::ui::BuildContext& context,
                     const kit::ui::BoxConstraints& constraints) -> WidgetPtr {
        const PersonalToolsStrings texts = PersonalToolsStrings::of(context);
        // An unbounded parent has no width to divide; 840 is assumed, which gives four columns.
        const double width = constraints.hasBoundedWidth() ? constraints.maxWidth : 840;
        const int columns = shortcutColumns(width);
        // Gaps lie only between columns. At 630 wide there are 3 columns: (630 - 24) / 3 = 202 for
        // a cell and 202 - 32 = 170 for its content. The clamps keep a very narrow parent from
        // yielding a negative width.
        const double cellWidth = std::max(0.0, (width - kGap * (columns - 1)) / columns);
        const double contentWidth = std::max(0.0, cellWidth - 32);
        // Rounds up for the four tiles: 3 columns give (4 + 2) / 3 = 2 rows, the second holding
        // the wallet card and two empty cells.
        const int rows = (4 + columns - 1) / columns;
        WidgetList lines;
        for (int r = 0; r < rows; ++r) {
          WidgetList cells;
          for (int c = 0; c < columns; ++c) {
            const int index = r * columns + c;
            // Positions past the fourth tile get an empty box, which still takes a full cell width
            // and keeps the columns aligned.
            WidgetPtr cell = index < 3    ? tile(context, kTiles[index], texts, open, contentWidth)
                             : index == 3 ? walletCard(context, texts, open, wallet, contentWidth)
                                          : kit::ui::SizedBox::shrink();
            if (c > 0) cells.push_back(kit::ui::SizedBox::ofWidth(kGap));
            // A set width (not a flex share) so that the row's height counts wrapped labels.
            cells.push_back(kit::ui::SizedBox::ofWidth(cellWidth, cell));
          }
          if (r > 0) lines.push_back(kit::ui::SizedBox::ofHeight(kGap));
          // IntrinsicHeight gives the row the height of its tallest cell, and the stretch then
          // makes the other tiles match it.
          lines.push_back(make<kit::ui::IntrinsicHeight>(make<kit::ui::Row>(
              std::move(cells),
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch})));
        }
        return make<kit::ui::Column>(
            std::move(lines), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min});
      });
}

}  // namespace talvaris::personal_commerce
