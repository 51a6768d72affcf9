// The project customer picker.
#include "src/modules/projects/ui/project_customer_picker.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/organizations/scoped_module_load.h"

namespace talvaris::projects {
namespace {

using namespace kit::ui::widget_names;

// Runs a dialog that sends a typed query to the project store and pops with the customer whose row
// is tapped. search() leaves its outcome in error_ or result_, and build() draws the progress bar,
// message or rows from these and searching_. chooseProjectCustomer() opens the dialog and returns
// its future, which stays without a value when the dialog closes in another way. When build() sees
// a changed scope it closes the dialog through invalidate(); from then on current() is false, and
// late answers and taps do nothing.
class ProjectCustomerPickerState final : public kit::ui::ConsumerState<ProjectCustomerPicker> {
 public:
  bool current() { return mounted() && !closed_ && scopeRecordIsCurrent(ref(), widget().scope); }

  kit::Future<void> search() {
    auto self = retain();
    // The search button is disabled during a search, but submitting the text field still calls
    // this method; searching_ turns that second call away.
    if (!current() || searching_) co_return;
    const std::string query(kit::text::trim(query_->text()));
    // Measured after trimming, so " a " counts as 1 and is refused while "ab" is sent. A refused
    // query does not reset result_, so earlier rows stay visible under the hint.
    if (kit::text::utf16Length(query) < 2) {
      setState([this] { error_ = "clientSearchFirst"; });
      co_return;
    }
    // Marks this search as the newest. After the wait isLatest() compares the ticket, so an answer
    // overtaken by a later search is not shown.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    // Clearing both here means that afterwards just one of error_ and result_ is set, by the
    // branches below.
    setState([this] {
      searching_ = true;
      error_.reset();
      result_.reset();
    });
    std::exception_ptr failure;
    std::optional<ProjectCustomerSearchResult> answer;
    try {
      std::shared_ptr<ProjectStore> store = ref().read(projectStoreProvider);
      answer = co_await store->searchCustomers(scopeOrganization(widget().scope), query);
    } catch (...) {
      failure = std::current_exception();
    }
    // Comes before the members and the reporter are touched, since the dialog may have closed
    // during the wait.
    if (!current() || !clock_.isLatest(generation)) co_return;
    // A denial concerns the whole scope, so it is passed to the reporter as well as shown in this
    // dialog.
    if (failure && isProjectFailure(failure, "projects.access_denied"))
      ref().read(projectDenialReporterProvider)(widget().scope);
    setState([this, &failure, &answer] {
      if (failure) {
        // error_ takes a text key for projectText(); failures other than a denial share
        // "loadFailed".
        error_ = projectErrorKey(failure) == "denied" ? "denied" : "loadFailed";
      } else {
        result_ = std::move(answer);
      }
      searching_ = false;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // The watch makes a change of scope rebuild the dialog, which is how it comes to close itself.
    const ProjectScope live = watchScopeRecord(ref());
    if (live != widget().scope) {
      invalidate();
      return kit::ui::SizedBox::shrink();
    }
    kit::ui::BuildContext* ctx = &context;
    kit::ui::WidgetList top{
        make<material::TextField>(
            material::TextFieldOptions{.controller = query_,
                                       .decoration = {.labelText = projectText(context, "clientQuery")},
                                       .autofocus = true,
                                       .maxLength = 200,
                                       .onSubmitted = [this](const std::string&) { kit::spawn(search()); },
                                       .semanticsIdentifier = "project-customer-query"}),
        make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                                 kit::ui::Key("project-customer-search"), projectText(context, "search"),
                                 material::ButtonOptions{
                                     .onPressed = enabledIf(!searching_, [this] { kit::spawn(search()); })}),
                             kit::ui::Alignment::centerRight())};
    if (searching_) top.push_back(make<material::LinearProgressIndicator>());
    if (error_) top.push_back(errorLine(context, projectText(context, *error_), "project-customer-error"));
    // The hint for a dialog without a search so far; once a search has run, one of the three
    // conditions fails.
    if (!searching_ && !error_ && !result_)
      top.push_back(make<kit::ui::Text>(projectText(context, "clientSearchFirst")));
    kit::ui::WidgetList column{spacedColumn(std::move(top), 8)};
    if (result_) {
      WidgetPtr body;
      // Tested before the list, so an answer that marks the search as unavailable is not shown as
      // "nothing found".
      if (!result_->available) {
        body = make<kit::ui::Center>(kit::ui::keyed<kit::ui::Text>(
            kit::ui::Key("project-customer-unavailable"), projectText(context, "clientUnavailable")));
      } else if (result_->customers.empty()) {
        body = make<kit::ui::Center>(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("project-customer-empty"),
                                                                   projectText(context, "clientEmpty")));
      } else {
        kit::ui::WidgetList rows;
        for (const ProjectCustomerRef& customer : result_->customers) {
          // Each handler owns its copy, because the next search resets result_ and the rows'
          // source with it.
          ProjectCustomerRef chosen = customer;
          rows.push_back(kit::ui::keyed<material::ListTile>(
              kit::ui::Key("project-customer-" + customer.customerId.value()),
              material::ListTileOptions{.title = customer.displayName, .onTap = [this, chosen] {
                                          // The scope can change between the last build and the
                                          // tap, hence the check at tap time. this->context()
                                          // reaches the state's accessor, which the parameter
                                          // named context hides.
                                          if (current()) material::Navigator::of(this->context()).pop(chosen);
                                        }}));
        }
        body = make<kit::ui::SingleChildScrollView>(spacedColumn(std::move(rows), 0));
      }
      // Expanded needs a bounded height, which the box of 350 below provides: the query part takes
      // what it needs and the rows scroll in the rest.
      column.push_back(make<kit::ui::Expanded>(std::move(body)));
    }
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = projectText(context, "searchClient"),
        .content = kit::ui::SizedBox::ofWidth(
            500,
            kit::ui::SizedBox::ofHeight(
                350, make<kit::ui::Column>(
                         std::move(column),
                         kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}))),
        .actions = {kit::ui::keyed<material::TextButton>(
            kit::ui::Key("project-customer-cancel"), projectText(context, "cancel"),
            material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }})},
        .layout = {.width = 560, .semanticsIdentifier = "project-customer-picker"}});
  }

 private:
  // Called from build(), so the route is removed after the frame and not at once. closed_ is set
  // first, which keeps repeated builds from asking for the removal again.
  void invalidate() {
    if (closed_ || !mounted()) return;
    closed_ = true;
    removeRouteAfterFrame(context(), material::routeOf(context()));
  }

  std::shared_ptr<kit::ui::TextEditingController> query_ = std::make_shared<kit::ui::TextEditingController>();
  std::optional<ProjectCustomerSearchResult> result_;
  std::optional<std::string> error_;
  bool searching_ = false;
  bool closed_ = false;
  kit::RequestClock<> clock_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectCustomerPicker::createState() const {
  return std::make_unique<ProjectCustomerPickerState>();
}

// Returns the dialog's future directly and is no coroutine itself, so the context is used during
// the call only. The builder holds its own copy of the scope because it can run after this
// function has returned.
kit::Future<std::optional<ProjectCustomerRef>> chooseProjectCustomer(kit::ui::BuildContext& context,
                                                                     ProjectScope scope) {
  material::Route::Builder builder = [scope](kit::ui::BuildContext&) -> WidgetPtr {
    return make<ProjectCustomerPicker>(scope);
  };
  // A tap outside may close this dialog, even during a search, because searching stores nothing
  // that could be left half done.
  material::DialogOptions options{.barrierDismissible = true};
  return material::showDialog<ProjectCustomerRef>(context, std::move(builder), std::move(options));
}

}  // namespace talvaris::projects
