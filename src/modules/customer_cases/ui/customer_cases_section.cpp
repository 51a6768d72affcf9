// The customer cases list section.
#include "src/modules/customer_cases/ui/customer_cases_section.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/customer_cases/texts/customer_cases_strings.h"
#include "src/modules/customer_cases/ui/customer_case_create_dialog.h"
#include "src/modules/customer_cases/ui/customer_case_detail_page.h"
#include "src/modules/customer_cases/ui/customer_case_screen_parts.h"
#include "src/platform/membership_role.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::customer_cases {
namespace {

using namespace parts;

// Shows one page of customer cases for a scope record and starts two coroutines from taps: one
// opens a case, the other creates one and then opens it. Every build first compares the live scope
// record with the widget's, and on a mismatch returns the stale text before any case provider is
// watched. The cursor, customer and scope together form the provider key, so changing the cursor
// in setState makes the next build watch another page. After a case has been created or its detail
// page closed, customerCasesProvider is invalidated without a key, so the list is read again.
class CustomerCasesSectionState final : public kit::ui::ConsumerState<CustomerCasesSection> {
 public:
  // The order matters: ref() and widget() are reached only when mounted() holds, which lets the
  // coroutines call this after a suspension.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Resumes when the pushed route's future completes, so the list refresh happens after the detail
  // page is gone. The handle from retain() stays in the coroutine frame across that wait.
  kit::Future<void> open(CustomerCaseId caseId) {
    auto self = retain();
    if (!current()) co_return;
    // Copied because the route builder may run after this widget has been replaced; the lambda
    // then still holds its own scope and id.
    ScopeRecord scope = widget().scope;
    material::RoutePtr route = material::pageRoute(
        [scope, caseId](kit::ui::BuildContext&) { return make<CustomerCaseDetailPage>(scope, caseId); });
    kit::Future<std::optional<std::monostate>> shown =
        material::Navigator::of(context()).push(std::move(route));
    co_await shown;
    // Checked a second time, since the section may have been unmounted or its scope changed while
    // the detail page was open.
    if (current()) ref().invalidate(customerCasesProvider);
  }

  // Chains the dialog, a list refresh and open(). A dialog closed without a result gives nullopt
  // and ends here with the list untouched.
  kit::Future<void> create() {
    auto self = retain();
    if (!current()) co_return;
    ScopeRecord scope = widget().scope;
    std::optional<CustomerId> customerId = widget().customerId;
    kit::Future<std::optional<CustomerCase>> dialog =
        showCreateCustomerCaseDialog(context(), scope, customerId);
    std::optional<CustomerCase> created = co_await dialog;
    if (!created || !current()) co_return;
    // Invalidated before the detail page opens, so the new case need not wait for that page to
    // close; open() invalidates once more on return.
    ref().invalidate(customerCasesProvider);
    co_await open(created->id());
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ScopeRecord live = watchScopeRecord(ref());
    if (live != widget().scope)
      return kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-cases-stale"), text(context, "stale"));
    // An empty cursor_ asks for the first page. Scope is part of the key, so pages of different
    // scope records are never mixed.
    const CaseListKey key{.afterId = cursor_, .customerId = widget().customerId, .scope = widget().scope};
    const kit::AsyncValue<CasePage<CustomerCase>>& page = ref().watch(customerCasesProvider(key));
    const bool canWrite = ref().watch(customerCaseCanWriteProvider(widget().scope));
    const bool customerRole = widget().scope.role() == MembershipRole::customer;
    // The refresh and retry callbacks capture this pointer and a copy of the key instead of the
    // state, and reload just the page on display.
    kit::ProviderContainer* container = &ref().container();
    WidgetList actions;
    // A new case needs a customer: either the signed-in customer or the one the section is bound
    // to. Other roles on the unbound list get the hint text below instead of the button.
    if (customerRole || widget().customerId) {
      actions.push_back(kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("customer-case-new"), text(context, "new"),
          material::ButtonOptions{.onPressed = enabledIf(canWrite, [this] { kit::spawn(create()); }),
                                  .icon = make<kit::ui::Icon>("add")}));
    }
    actions.push_back(kit::ui::keyed<material::TextButton>(
        kit::ui::Key("customer-cases-refresh"), text(context, "refresh"),
        material::ButtonOptions{
            .onPressed = [container, key] { container->invalidate(customerCasesProvider(key)); },
            .icon = make<kit::ui::Icon>("refresh")}));
    WidgetList children{
        make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8})};
    if (!customerRole && !widget().customerId)
      children.push_back(make<kit::ui::Text>(text(context, "createFromCard")));
    if (!canWrite)
      children.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-cases-read-only"), text(context, "readOnly")));
    // The spinner is for a first load only. During a reload that still has a value the rows stay,
    // while an error takes precedence over a value.
    if (page.isLoading() && !page.hasValue() && !page.hasError()) {
      children.push_back(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
    } else if (page.hasError()) {
      children.push_back(errorText(context, caseError(context, page.error()), "customer-cases-error"));
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("customer-cases-retry"), text(context, "retry"),
              material::ButtonOptions{
                  .onPressed = [container, key] { container->invalidate(customerCasesProvider(key)); }}),
          kit::ui::Alignment::centerLeft()));
    } else if (const CasePage<CustomerCase>* cases = page.valueOrNull()) {
      if (cases->items.empty())
        children.push_back(
            kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-cases-empty"), text(context, "empty")));
      for (const CustomerCase& item : cases->items) {
        const CustomerCaseId id = item.id();
        // Kind, state and source are looked up as text keys; the customer name is shown as it
        // came.
        const std::string subtitle = item.text("customerName") + " · " + text(context, item.text("kind")) +
                                     " · " + text(context, item.text("state")) + " · " +
                                     text(context, item.text("source"));
        children.push_back(
            kit::ui::keyed<material::Card>(kit::ui::Key("customer-case-" + id.value()),
                                           make<material::ListTile>(material::ListTileOptions{
                                               .title = item.text("number") + " · " + item.text("subject"),
                                               .subtitle = subtitle,
                                               .trailing = make<kit::ui::Icon>("chevron_right"),
                                               .onTap = [this, id] { kit::spawn(open(id)); }}),
                                           material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)}));
      }
      const std::optional<CustomerCaseId>& next = cases->nextCursor;
      // Previous clears the cursor, so from the third page it leads to the first. A null callback
      // marks a direction with nowhere to go, and a null result adds no row. The next id is copied
      // into the callback because the page it comes from may be replaced before the tap.
      if (WidgetPtr paging = shared::controls::pageButtons(
              {{"customer-cases-previous", text(context, "previous"),
                cursor_ ? std::function<void()>([this] { setState([this] { cursor_.reset(); }); }) : nullptr},
               {"customer-cases-more", text(context, "more"),
                next ? std::function<void()>([this, id = *next] { setState([this, id] { cursor_ = id; }); })
                     : nullptr}}))
        children.push_back(std::move(paging));
    }
    return spacedColumn(std::move(children), 12);
  }

 private:
  // The id after which the shown page starts; empty on the first page.
  std::optional<CustomerCaseId> cursor_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CustomerCasesSection::createState() const {
  return std::make_unique<CustomerCasesSectionState>();
}

}  // namespace talvaris::customer_cases
