// The customer table: fixed columns, a heading row and lazily built rows.
#include "src/modules/customers/ui/customer_table.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/lazy_list.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/focusable.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/shared/controls/app_scrollable_table.h"

namespace talvaris::customers {

namespace {

using namespace kit::ui::widget_names;

// Name, tax identifier, phone, e-mail, actions.
constexpr double kColumnWidths[] = {260, 150, 170, 240, 150};
// Used twice, as the row height inside kTable and as the list's itemExtent, so both stay equal
// when this one number changes.
constexpr double kRowHeight = 52;
constexpr double kHeadingHeight = 48;
constexpr double kCellPadding = 12;

// The widths add up to 970. Headings, row cells and the overall table width all come from this one
// object, which keeps the heading and the lazily built rows lined up.
const shared::controls::TableColumns kTable{
    .widths = kColumnWidths, .rowHeight = kRowHeight, .cellPadding = kCellPadding};

// A missing value and an empty string both give "-", so a blank cell never looks like a loading
// fault.
std::string orDash(const std::optional<std::string>& text) {
  return text && !text->empty() ? *text : "-";
}

// Folds the displayed fields of the customers, in list order, into one text. Of the actions, only
// whether edit and archive are set goes in: passing new callbacks of the same kind leaves the key
// as it was.
std::string tableContentKey(const std::vector<Customer>& customers, bool archived,
                            const CustomerTableActions& a) {
  std::size_t hash = std::hash<bool>{}(archived)*3 + (a.edit ? 1 : 0) + (a.archive ? 2 : 0);
  const auto mix = [&hash](std::string_view text) {
    // The multiplication runs before the XOR, so each string is mixed into a shifted form of all
    // earlier ones and the order of rows and fields counts. The arithmetic is unsigned, so
    // overflow wraps and is well defined.
    hash = hash * 1099511628211u ^ std::hash<std::string_view>{}(text);
  };
  for (const Customer& c : customers) {
    mix(c.id.value());
    mix(c.name);
    // An absent tax number is mixed in as an empty string, matching orDash, which shows the two
    // alike. Phone and e-mail follow the same rule.
    mix(c.nip.value_or(""));
    mix(c.phone.value_or(""));
    mix(c.email.value_or(""));
  }
  return "customers-" + std::to_string(customers.size()) + "-" + std::to_string(hash);
}

}  // namespace

// The member order in the header matters here: contentKey is computed last, from the members
// already filled. It must read this->customers and this->actions, because the parameters of the
// same names have been moved from by then.
CustomerTable::CustomerTable(std::vector<Customer> customers, bool showingArchived,
                             CustomerTableActions actions)
    : customers(std::make_shared<const std::vector<Customer>>(std::move(customers))),
      showingArchived(showingArchived),
      actions(std::move(actions)),
      contentKey(tableContentKey(*this->customers, showingArchived, this->actions)) {}

WidgetPtr CustomerTable::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  const CustomersTexts strings = CustomersTexts::of(context);
  kit::ui::TextStyle headingStyle = theme.textTheme.titleSmall;
  headingStyle.fontWeight = 700;
  const kit::ui::TextStyle bodyStyle = theme.textTheme.bodyMedium;
  std::vector<std::string> headings;
  // The order must follow kColumnWidths and the cell numbers 0 to 4 in the row builder; a new
  // column needs a change in all three places.
  for (const char* key : {"customerName", "customerTax", "customerPhone", "customerEmail", "customerActions"})
    headings.emplace_back(strings.text(key));
  WidgetPtr heading = kTable.headingRow(headings, headingStyle, kHeadingHeight);
  // The locals from here on are copies for the row builder to capture. The list may call it after
  // this method has returned, so it holds the shared customers and its own flags instead of this.
  const std::shared_ptr<const std::vector<Customer>> rows = customers;
  const bool archived = showingArchived;
  const CustomerTableActions a = actions;
  const kit::ui::Color divider = theme.colorScheme.outlineVariant;
  auto row = [rows, archived, a, bodyStyle, divider](kit::ui::BuildContext& c, int index) -> WidgetPtr {
    // There is no bounds check: the index has to stay within 0 to rows->size() - 1, the count
    // handed to the ListView below.
    const Customer& customer = (*rows)[static_cast<std::size_t>(index)];
    const CustomersTexts s = CustomersTexts::of(c);
    const material::ThemeData& t = material::Theme::of(c);
    // Each handler captures its own copy of the customer, so a press does not depend on the row's
    // reference. openCard is called without a test, unlike edit and archive, so the caller must
    // set it.
    WidgetList buttons{kit::ui::keyed<material::IconButton>(
        Key("customer-open-" + customer.id.value()), "open_in_new",
        material::IconButtonOptions{.onPressed = [a, customer] { a.openCard(customer); },
                                    .tooltip = std::string(s.text("customerOpenCard")),
                                    .iconSize = 20})};
    // Archived customers get no edit button even when the edit callback is set.
    if (!archived && a.edit) {
      buttons.push_back(kit::ui::keyed<material::IconButton>(
          Key("customer-edit-" + customer.id.value()), "edit",
          material::IconButtonOptions{.onPressed = [a, customer] { a.edit(customer); },
                                      .tooltip = std::string(s.text("customerEdit")),
                                      .iconSize = 20}));
    }
    // One callback serves both directions; archived only picks the icon, the tooltip and the error
    // colour. The receiver has to work out from the customer and its own state whether to archive
    // or restore.
    if (a.archive) {
      buttons.push_back(kit::ui::keyed<material::IconButton>(
          Key("customer-archive-" + customer.id.value()), archived ? "unarchive" : "archive",
          material::IconButtonOptions{
              .onPressed = [a, customer] { a.archive(customer); },
              .tooltip = std::string(s.text(archived ? "customerRestore" : "customerArchive")),
              .iconSize = 20,
              .color = archived ? std::optional<kit::ui::Color>() : t.colorScheme.error}));
    }
    WidgetPtr line = make<kit::ui::Row>(WidgetList{
        kTable.textCell(0, customer.name, bodyStyle),
        kTable.textCell(1, orDash(customer.nip), bodyStyle),
        kTable.textCell(2, orDash(customer.phone), bodyStyle),
        kTable.textCell(3, orDash(customer.email), bodyStyle),
        kTable.cell(4, make<kit::ui::Row>(std::move(buttons))),
    });
    WidgetPtr framed = kTable.framedRow(std::move(line), divider);
    kit::ui::GestureDetector::Callbacks gestures;
    // Tap and keyboard activation share this callback. The Focusable has to copy it before the
    // return statement moves gestures away.
    gestures.onTap = [a, customer] { a.openCard(customer); };
    framed = make<material::Focusable>(std::move(framed),
                                       material::FocusableOptions{.onActivate = gestures.onTap});
    return kit::ui::keyed<kit::ui::GestureDetector>(Key("customer-row-" + customer.id.value()),
                                                    std::move(gestures), std::move(framed),
                                                    kit::ui::HitTestBehavior::opaque);
  };
  // The heading and divider stand outside the ListView, so they are not among its rows.
  WidgetPtr body = make<kit::ui::Column>(
      WidgetList{
          std::move(heading),
          make<material::Divider>(),
          make<kit::ui::Expanded>(make<kit::ui::ListView>(
              static_cast<int>(rows->size()), row, kit::ui::ListViewOptions{.itemExtent = kRowHeight})),
      },
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
  return kit::ui::keyed<material::Card>(Key(contentKey),
                                        make<shared::controls::AppScrollableTable>(
                                            kit::ui::SizedBox::ofWidth(kTable.width(), std::move(body))));
}

}  // namespace talvaris::customers
