// The project category field and its create dialog.
#include "src/modules/projects/ui/project_category_field.h"

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/pending_write.h"

namespace talvaris::projects {
namespace {

using namespace kit::ui::widget_names;

// Draws a drop-down over the provided category list and runs a dialog that stores a new category
// through a pending write. ProjectCategoryFieldState::create() opens the dialog for the scope it
// finds at that moment; the dialog pops with the stored category, and create() then invalidates
// the list and hands the category to onChanged. The selection is not held here: it comes in as
// options.value and goes out through onChanged. Both states compare their scope with the live
// scope record before they act and again after a wait, so an answer that arrives after a change of
// scope is discarded.
std::string categoryText(kit::ui::BuildContext& context, std::string_view key) {
  return std::string(ProjectCategoryStrings::of(context).text(key));
}

// The scope is fixed for the life of the dialog. The state does not follow a change of scope but
// closes the dialog, because a typed name belongs to the organization it was typed for.
class CategoryDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit CategoryDialog(ProjectScope scope) : scope(std::move(scope)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectScope scope;
};

class CategoryDialogState final : public kit::ui::ConsumerState<CategoryDialog> {
 public:
  // mounted() is tested first, so ref() is not reached once the state has left the tree. closed_
  // covers the time between the scope change seen by build() and the removal of the route, when
  // the state is still mounted.
  bool current() { return mounted() && !closed_ && scopeRecordIsCurrent(ref(), widget().scope); }

  kit::Future<void> save() {
    // Keeps this state alive across the co_await below, since members are used after it.
    auto self = retain();
    if (!current() || saving_) co_return;
    if (!ref().read(projectCanWriteProvider({.archive = false, .scope = widget().scope}))) co_return;
    // After an unconfirmed outcome the name field is locked and the kept write resends the name it
    // captured, so there is nothing new to validate.
    if (!unconfirmed_ && !form_->validate()) co_return;
    std::exception_ptr failure;
    std::optional<ProjectCategory> created;
    try {
      // A write kept from an unconfirmed attempt skips this block, so the retry repeats the same
      // name under the same request id. Preparing it anew would make a second create out of one.
      if (!write_.pending()) {
        std::shared_ptr<ProjectCategoryStore> store = ref().read(projectCategoryStoreProvider);
        // Name, organization and store are copied into the write, which makes each resend
        // independent of the text field and of the widget.
        const std::string name(kit::text::trim(name_->text()));
        const OrganizationId organizationId = scopeOrganization(widget().scope);
        write_.prepare([store, name, organizationId](const std::string& requestId) {
          return PendingWrite<ProjectCategory>::Write([store, name, organizationId, requestId] {
            return store->create(name, organizationId, requestId);
          });
        });
      }
      // Set before the send, so that the rebuilt dialog disables both buttons and blocks leaving
      // while the answer is awaited.
      setState([this] {
        saving_ = true;
        error_.reset();
      });
      created = co_await write_.send();
    } catch (...) {
      failure = std::current_exception();
    }
    // The scope may have changed or the dialog may have gone during the wait; context() and
    // setState() below need a state that is still in place.
    if (!current()) co_return;
    if (created) {
      write_.drop();
      // The popped category becomes the result that showDialog returns to
      // ProjectCategoryFieldState::create().
      material::Navigator::of(context()).pop(*created);
      co_return;
    }
    // Two traces: "projects.category_exists" gives unconfirmed_ false and error_ "exists", so the
    // field opens again and the next save validates and prepares a new request. A lost connection
    // gives unconfirmed_ true and error_ "failed", so the field stays locked and the button reads
    // "retry".
    setState([this, &failure] {
      // Definite: a denial, a conflict, a taken name or refused input; anything else may have been stored.
      unconfirmed_ = !isProjectFailure(failure, "projects.access_denied") &&
                     !isProjectFailure(failure, "projects.revision_conflict") &&
                     !isProjectFailure(failure, "projects.category_exists") &&
                     !isProjectFailure(failure, "projects.invalid_input");
      if (isProjectFailure(failure, "projects.category_exists")) {
        error_ = "exists";
      } else if (isProjectFailure(failure, "projects.invalid_input")) {
        error_ = "invalid";
      } else {
        // A denial and a revision conflict share this text with the unconfirmed outcomes, yet they
        // leave unconfirmed_ false and so unlock the field.
        error_ = "failed";
      }
      // True keeps the write for a resend with its request id, false releases it so that the next
      // save prepares another.
      write_.settle(unconfirmed_);
      saving_ = false;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Watching the record, not just reading it, is what rebuilds the dialog on a change of scope.
    const ProjectScope live = watchScopeRecord(ref());
    if (live != widget().scope) {
      // closed_ lets the removal be requested once, however often build() runs before the route is
      // gone. The removal waits for the end of the frame because the tree must not change while it
      // is being built.
      if (!closed_) {
        closed_ = true;
        removeRouteAfterFrame(context, material::routeOf(context));
      }
      return kit::ui::SizedBox::shrink();
    }
    kit::ui::BuildContext* ctx = &context;
    // Looked up here and captured by value, since the validator gets no context when it runs.
    const std::string invalid = categoryText(context, "invalid");
    kit::ui::WidgetList fields{make<material::TextFormField>(material::TextFormFieldOptions{
        .field = {.controller = name_,
                  .decoration = {.labelText = categoryText(context, "name")},
                  .enabled = !saving_ && !unconfirmed_,
                  .semanticsIdentifier = "project-category-name"},
        .validator = [invalid](const std::string& value) -> std::optional<std::string> {
          // Counted in UTF-16 units after trimming: three spaces give 0 and fail, 120 plain
          // letters pass and 121 fail. A character outside the basic plane, such as most emoji,
          // counts as two.
          const std::size_t length = kit::text::utf16Length(kit::text::trim(value));
          if (length < 1 || length > 120) return invalid;
          return std::nullopt;
        }})};
    // error_ holds a text key, not the text, so the message is looked up anew on each build.
    if (error_)
      fields.push_back(errorLine(context, categoryText(context, *error_), "project-category-error"));
    // During a save canPop and the disabled cancel button hold the dialog open, so that the answer
    // still finds it. After a failure, even an unconfirmed one, the user can leave.
    return make<material::PopScope>(
        make<material::AlertDialog>(material::AlertDialogOptions{
            .title = categoryText(context, "add"),
            .content = make<material::Form>(spacedColumn(std::move(fields), 12),
                                            material::FormOptions{.controller = form_}),
            .actions = {kit::ui::keyed<material::TextButton>(
                            kit::ui::Key("project-category-cancel"), projectText(context, "cancel"),
                            material::ButtonOptions{
                                .onPressed =
                                    enabledIf(!saving_, [ctx] { material::Navigator::of(*ctx).pop(); })}),
                        kit::ui::keyed<material::FilledButton>(
                            kit::ui::Key("project-category-save"),
                            projectText(context, unconfirmed_ ? "retry" : "save"),
                            material::ButtonOptions{
                                .onPressed = enabledIf(!saving_, [this] { kit::spawn(save()); })})},
            .layout = {.width = 420, .semanticsIdentifier = "project-category-dialog"}}),
        material::PopScope::Options{.canPop = !saving_});
  }

 private:
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> name_ = std::make_shared<kit::ui::TextEditingController>();
  bool saving_ = false;
  // True after a failure that does not prove the create was refused. It locks the name, skips
  // validation and turns "save" into "retry".
  bool unconfirmed_ = false;
  bool closed_ = false;
  std::optional<std::string> error_;
  PendingWrite<ProjectCategory> write_;
};

std::unique_ptr<kit::ui::StateBase> CategoryDialog::createState() const {
  return std::make_unique<CategoryDialogState>();
}

class ProjectCategoryFieldState final : public kit::ui::ConsumerState<ProjectCategoryField> {
 public:
  kit::Future<void> create() {
    auto self = retain();
    // Copied before the wait, because a rebuild can give the widget other options while the dialog
    // is open. The check afterwards must use the scope the category was created in.
    const ProjectScope scope = widget().options.scope;
    if (!mounted() || !scopeRecordIsCurrent(ref(), scope)) co_return;
    material::Route::Builder builder = [scope](kit::ui::BuildContext&) -> WidgetPtr {
      return make<CategoryDialog>(scope);
    };
    material::DialogOptions options{.barrierDismissible = false};
    std::optional<ProjectCategory> created =
        co_await material::showDialog<ProjectCategory>(context(), std::move(builder), std::move(options));
    // No value means that the dialog was left without a stored category, by cancel or by a change
    // of scope.
    if (!created || !mounted() || !scopeRecordIsCurrent(ref(), scope)) co_return;
    ref().invalidate(projectCategoriesProvider(scope));
    // Read from the widget after the wait, so the callback in force now is called, not the one
    // from when the dialog opened.
    if (widget().options.onChanged) widget().options.onChanged(*created);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ProjectCategoryFieldOptions& o = widget().options;
    const kit::AsyncValue<std::vector<ProjectCategory>>& list =
        ref().watch(projectCategoriesProvider(o.scope));
    const bool canWrite = ref().watch(projectCanWriteProvider({.archive = false, .scope = o.scope}));
    const std::string label = categoryText(context, "category");
    kit::ui::WidgetList children;
    // A reload that still carries the old list also lands here, so a list about to be replaced is
    // not offered for choice. The current value is shown as plain text meanwhile.
    if (!list.hasValue() || list.isLoading()) {
      if (o.value) children.push_back(make<kit::ui::Text>(label + ": " + o.value->name));
      if (list.hasError() && !list.isLoading()) {
        // The handler takes the container and a copy of the scope, so it uses neither this state
        // nor the options reference o, which a rebuild can replace.
        kit::ProviderContainer* container = &ref().container();
        const ProjectScope scope = o.scope;
        children.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("project-category-reload"), projectText(context, "loadFailed"),
            material::ButtonOptions{.onPressed = [container, scope] {
              container->invalidate(projectCategoriesProvider(scope));
            }}));
      } else {
        children.push_back(make<material::LinearProgressIndicator>());
      }
    } else {
      // A copy, because the chosen category may be appended below and the provider's list must
      // stay as it is.
      std::vector<ProjectCategory> shown = list.requireValue();
      bool present = false;
      for (const ProjectCategory& c : shown) present = present || (o.value && c.id == o.value->id);
      // Gives the drop-down an item for its value: with a and b in the list and c chosen, shown
      // becomes a, b, c. The match is by id, so a renamed category counts as present and appears
      // under the list's name.
      if (o.value && !present) shown.push_back(*o.value);
      std::vector<material::DropdownMenuItem<std::string>> items{{"", categoryText(context, "none")}};
      std::string ids;
      for (const ProjectCategory& c : shown) {
        items.push_back({c.id.value().str(), c.name});
        ids += (ids.empty() ? "" : ",") + c.id.value();
      }
      const ProjectScope scope = o.scope;
      auto onChanged = o.onChanged;
      // Stays empty when the field is disabled, which leaves the drop-down without a handler.
      std::function<void(const std::string&)> choose;
      if (o.enabled) {
        // Holds the same items the menu was built from, so an id resolves against what the user
        // saw, even if the provider has a newer list by then.
        choose = [this, shown, scope, onChanged](const std::string& id) {
          if (!mounted() || !scopeRecordIsCurrent(ref(), scope) || !onChanged) return;
          if (id.empty()) {
            onChanged(std::nullopt);
            return;
          }
          for (const ProjectCategory& c : shown) {
            if (c.id == id) onChanged(c);
          }
        };
      }
      // The key joins the chosen id and the listed ids, as in "project-category|c|a,b,c", or
      // "null" in place of c when nothing is chosen. A change in either gives a new key, so the
      // drop-down is built afresh and does not keep an earlier selection.
      children.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
          kit::ui::Key("project-category|" + (o.value ? o.value->id.value().str() : std::string("null")) +
                       "|" + ids),
          material::DropdownOptions<std::string>{.items = std::move(items),
                                                 .value = o.value ? o.value->id.value().str() : std::string(),
                                                 .onChanged = std::move(choose),
                                                 .decoration = material::InputDecoration{.labelText = label},
                                                 .semanticsIdentifier = "project-category"}));
    }
    // Does not depend on the state of the list, so a category can be added while the list loads or
    // after it failed.
    if (o.allowCreate && o.enabled && canWrite) {
      children.push_back(
          make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                                   kit::ui::Key("project-category-add"), categoryText(context, "add"),
                                   material::ButtonOptions{.onPressed = [this] { kit::spawn(create()); },
                                                           .icon = make<kit::ui::Icon>("add")}),
                               kit::ui::Alignment::centerLeft()));
    }
    return spacedColumn(std::move(children), 4);
  }
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectCategoryField::createState() const {
  return std::make_unique<ProjectCategoryFieldState>();
}

}  // namespace talvaris::projects
