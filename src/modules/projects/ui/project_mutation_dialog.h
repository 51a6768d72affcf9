// ProjectMutationDialog: the generic confirm-and-save dialog of the projects area and the modules built on
// it (work plan, finance terms, ...). The caller gives the form, its validation and the write; the dialog
// gives the frame, the permission and currency checks, the busy state, the error line, the discard
// confirmation and the one pending write (PendingWrite): an unconfirmed outcome locks the form and the
// next save resends the same write without validating or preparing again; a definite answer drops it.
// It sits in a ProjectDialogScopeBoundary, so a change of session or organization removes it.
//
//   ProjectMutationDialogOptions options{.scope = scope, .title = "Dodaj etap", .canWrite = ...,
//       .builder = ..., .validate = ...,
//       .prepare = [=](const std::string& requestId) { return ProjectMutationWrite([=] { ... }); }};
//   auto showing = showProjectMutationDialog(context, std::move(options));
//   std::optional<std::any> saved = co_await std::move(showing);
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::projects {

// The write a prepare call returns: its result (empty for nothing) is the dialog's result.
using ProjectMutationWrite = std::function<kit::Future<std::any>()>;

struct ProjectMutationDialogOptions {
  ProjectScope scope;
  std::string title;  // in the user's language
  // Whether the user may write now; asked at every build and before each save.
  std::function<bool(kit::ui::WidgetRef&)> canWrite;
  // The caller's form: it must call `changed` on every edit and honour `enabled`.
  std::function<kit::ui::WidgetPtr(bool enabled, std::function<void()> changed)> builder;
  // Validates the form before a new write is prepared.
  std::function<bool()> validate = [] { return true; };
  // Builds the write with the request id given; may throw when the input cannot become a command.
  std::function<ProjectMutationWrite(const std::string& requestId)> prepare;
  // The caller's own currency test (for example that its record still belongs to the scope).
  std::function<bool()> isCurrent{};
  // Told the context of the dialog's own route and of its discard confirmation, so that the caller can
  // remove them itself.
  std::function<void(kit::ui::BuildContext&)> ownRoute{};
  std::string keyPrefix = "project-mutation";
};

class ProjectMutationDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ProjectMutationDialog(ProjectMutationDialogOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectMutationDialogOptions options;
};

// Shows the dialog (not dismissible by a tap outside). A save answers the write's result, or true when it
// answered nothing; a cancel, a discard or a stale scope answers none.
kit::Future<std::optional<std::any>> showProjectMutationDialog(kit::ui::BuildContext& context,
                                                               ProjectMutationDialogOptions options);

}  // namespace talvaris::projects
