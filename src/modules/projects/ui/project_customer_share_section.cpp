// The customer share section.
#include "src/modules/projects/ui/project_customer_share_section.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/platform/pending_write.h"

namespace talvaris::projects {
namespace {

using namespace kit::ui::widget_names;

// Shows and saves whether a customer order appears in the customer's portal and under which title.
// load() first runs after the first frame and fills revision_, enabled_ and the title field from a
// checked ShareState. save() freezes those values in one pending write and, once it succeeds,
// calls load() to fetch the new revision. busy_ keeps the two from overlapping, loaded_ decides
// whether the form is drawn, and write_.pending() whether its fields are locked.
struct ShareState {
  std::int64_t revision = 0;
  bool enabled = false;
  std::string title;
};

// Takes all three fields or none: a reply that is no object, lacks a field or has one of the wrong
// type throws, so the form is not filled in part. A revision of 4 passes, the string "4" does not.
ShareState readShare(const kit::Json& reply) {
  const kit::Json* revision = reply.isObject() ? reply.find("revision") : nullptr;
  const kit::Json* enabled = reply.isObject() ? reply.find("enabled") : nullptr;
  const kit::Json* title = reply.isObject() ? reply.find("title") : nullptr;
  if (revision == nullptr || revision->kind() != kit::Json::Kind::integer || enabled == nullptr ||
      !enabled->isBool() || title == nullptr || !title->isString())
    throw kit::FormatError("Invalid project sharing");
  return ShareState{revision->asInt(), enabled->asBool(), std::string(title->asString())};
}

// A refusal after which the kept save is useless: outdated revisions, no right, a refused parameter.
bool isDefiniteRefusal(const std::exception_ptr& error) {
  try {
    // Rethrowing is the way to see the type behind an exception_ptr. The pointer must not be null;
    // save() calls this after it has checked that there is a failure. Code "40001" gives true,
    // while an exception of another type ends in the catch-all and gives false, so its write is
    // kept.
    std::rethrow_exception(error);
  } catch (const ProjectCustomerShareFailure& failure) {
    return failure.code() == "40001" || failure.code() == "42501" || failure.code() == "22023";
  } catch (...) {
  }
  return false;
}

class ProjectCustomerShareSectionState final : public kit::ui::ConsumerState<ProjectCustomerShareSection> {
 public:
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  // Reads the right once, for use outside build(). build() works out the same condition with
  // watch, so that the form follows a change of the right.
  bool mayEdit() {
    return !widget().project.isArchived() &&
           ref().read(projectCanWriteProvider({.archive = false, .scope = widget().scope}));
  }

  void initState() override {
    // load() calls setState(), which must not happen while the tree is being built, so it waits
    // for the end of the frame. The weak pointer covers a state that is removed before then.
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, alive = alive_.get()](kit::Duration) {
      if (alive) kit::spawn(load());
    });
  }
  // Empties the weak pointer, so a frame callback still waiting does not start load() on a removed
  // state.
  void dispose() override { alive_.invalidate(); }

  kit::Future<void> load() {
    auto self = retain();
    if (!current() || busy_) co_return;
    setState([this] { busy_ = true; });
    std::exception_ptr failure;
    std::optional<ShareState> share;
    try {
      std::shared_ptr<ProjectCustomerShareStore> store = ref().read(projectCustomerShareStoreProvider);
      const kit::Json reply =
          co_await store->read(widget().project.organizationId, widget().project.projectId);
      // A reply that comes after a change of scope is left unread. share and failure then both
      // stay empty, and the update below just clears busy_.
      if (mounted() && current()) share = readShare(reply);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!mounted()) co_return;
    const bool live = current();
    setState([this, live, &failure, &share] {
      // A failed reload sets the message but leaves loaded_ and the earlier values alone, so a
      // form already on screen stays there. A good reply overwrites whatever was typed in the
      // title field.
      if (live && share) {
        revision_ = share->revision;
        enabled_ = share->enabled;
        title_->setText(share->title);
        loaded_ = true;
        message_ = false;
      } else if (live && failure) {
        message_ = true;
      }
      busy_ = false;
    });
  }

  kit::Future<void> save() {
    auto self = retain();
    if (!current() || busy_ || !mayEdit()) co_return;
    const std::string title(kit::text::trim(title_->text()));
    // An empty title stops a new save without a message. A retry passes, since it sends the title
    // captured earlier and not the one in the field.
    if (!write_.pending() && title.empty()) co_return;
    if (!write_.pending()) {
      std::shared_ptr<ProjectCustomerShareStore> store = ref().read(projectCustomerShareStoreProvider);
      const OrganizationProject project = widget().project;
      const bool enabled = enabled_;
      const std::int64_t shareRevision = revision_;
      // Captures local copies and not this, so each resend carries the values of the first
      // attempt. With project revision 7 and share revision 3, a retry sends 7 and 3 again under
      // the same request id.
      write_.prepare([=](const std::string& requestId) {
        return PendingWrite<void>::Write([=] {
          return store->save(project.organizationId, project.projectId, project.revision, shareRevision,
                             enabled, title, requestId);
        });
      });
    }
    setState([this] { busy_ = true; });
    std::exception_ptr failure;
    try {
      co_await write_.send();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!mounted()) co_return;
    if (!failure) {
      if (!current()) co_return;
      write_.drop();
      // busy_ must be cleared before load(), which returns at once while it is set. Without that
      // reload the next save would send the share revision from before this one.
      setState([this] { busy_ = false; });
      co_await load();
      co_return;
    }
    const bool definite = isDefiniteRefusal(failure);
    // An open outcome keeps the write for the retry, a definite refusal releases it.
    write_.settle(!definite);
    const bool live = current();
    setState([this, definite, live] {
      // The revisions held here may be outdated after a refusal, so the form is hidden until
      // load() has read the share again. With a kept write loaded_ stays true, because the retry
      // button is part of the form.
      if (definite) loaded_ = false;
      if (live) message_ = true;
      busy_ = false;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ProjectScope live = watchScopeRecord(ref());
    const OrganizationProject& project = widget().project;
    // The section takes no space unless the project is a customer order with a customer, or once
    // the scope has changed.
    if (live != widget().scope || !project.customerRef || project.purpose != ProjectPurpose::customerOrder)
      return kit::ui::SizedBox::shrink();
    const bool canWrite = ref().watch(projectCanWriteProvider({.archive = false, .scope = widget().scope}));
    const bool mayEditNow = canWrite && !project.isArchived();
    const ProjectShareStrings s = ProjectShareStrings::of(context);
    // Refers to the local s, so it may be used during build() but must not be captured by a button
    // handler.
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    kit::ui::WidgetList children{make<kit::ui::Text>(t("explanation"))};
    if (busy_) children.push_back(make<material::LinearProgressIndicator>());
    if (loaded_) {
      // A pending write already holds its title and flag; an edit made now would be shown but not
      // sent.
      const bool fieldsEnabled = mayEditNow && !busy_ && !write_.pending();
      children.push_back(make<material::TextField>(
          material::TextFieldOptions{.controller = title_,
                                     .decoration = {.labelText = t("titleField")},
                                     .enabled = fieldsEnabled,
                                     .maxLength = 300,
                                     .semanticsIdentifier = "project-share-title"}));
      children.push_back(kit::ui::keyed<material::SwitchListTile>(
          kit::ui::Key("project-share-enabled"), t("showInPortal"),
          material::SwitchOptions{.value = enabled_,
                                  .onChanged = fieldsEnabled ? std::function<void(bool)>([this](bool on) {
                                    // Changes the local flag only; the store learns of it with the
                                    // next save.
                                    setState([this, on] { enabled_ = on; });
                                  })
                                                             : std::function<void(bool)>()}));
      // Unlike the fields, the button stays usable with a pending write, because pressing it is
      // what resends that write.
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::FilledButton>(
              kit::ui::Key("project-share-save"), t(write_.pending() ? "retry" : "save"),
              material::ButtonOptions{.onPressed =
                                          enabledIf(mayEditNow && !busy_, [this] { kit::spawn(save()); })}),
          kit::ui::Alignment::centerLeft()));
    }
    if (message_) {
      children.push_back(errorLine(context, t("failure"), "project-share-message"));
      // Reload is offered only with nothing pending, since load() would replace the title and flag
      // on screen while the kept write still carried the old ones.
      if (!write_.pending()) {
        children.push_back(make<kit::ui::Align>(
            kit::ui::keyed<material::TextButton>(
                kit::ui::Key("project-share-reload"), t("retry"),
                material::ButtonOptions{.onPressed = enabledIf(!busy_, [this] { kit::spawn(load()); })}),
            kit::ui::Alignment::centerLeft()));
      }
    }
    return make<material::ExpansionTile>(
        t("group"), kit::ui::withVerticalGaps(std::move(children), 8),
        material::ExpansionTileOptions{
            .initiallyExpanded = true, .maintainState = true, .semanticsIdentifier = "project-share"});
  }

 private:
  std::shared_ptr<kit::ui::TextEditingController> title_ = std::make_shared<kit::ui::TextEditingController>();
  bool enabled_ = false;
  // The revision of the share itself, sent beside the project's own revision. load() is the one
  // place that sets it.
  std::int64_t revision_ = 0;
  bool busy_ = false;
  bool loaded_ = false;
  // One flag for failures of load() and save(). A new attempt does not clear it; a successful
  // load() does.
  bool message_ = false;
  PendingWrite<void> write_;
  kit::WeakFactory<ProjectCustomerShareSectionState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectCustomerShareSection::createState() const {
  return std::make_unique<ProjectCustomerShareSectionState>();
}

}  // namespace talvaris::projects
