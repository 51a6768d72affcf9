// ProjectMaterialEditor: the one dialog for every change to a project's materials: "create", "update",
// "archive", "restore", "delivery", "consumption" and "correct". It validates the input, sends one write
// (PendingWrite: an unconfirmed outcome keeps the fields locked and "Retry the same save" resends the same
// request; a definite refusal drops it, so the next save is a new request) and closes with the material
// after the change. A conflict or a denial blocks it until closed: its expected revision or right is gone.
//
//   MaterialEditorOptions options{.scope = scope, .projectId = id, .command = "delivery", .material = m,
//       .isValid = [=] { return stillOpen(); }, .ownRoute = [=](BuildContext& c) { keep(c); }};
//   auto editing = showProjectMaterialEditor(context, std::move(options));
//   std::optional<ProjectMaterial> saved = co_await std::move(editing);
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"
#include "src/modules/project_finance/logic/project_finance_providers.h"

namespace talvaris::project_finance {

// The seven commands, in the order the section offers them.
inline constexpr std::string_view kMaterialCommands[] = {"create",   "update",      "archive", "restore",
                                                         "delivery", "consumption", "correct"};
bool isMaterialEventCommand(std::string_view command);

// The quantity rule of the quantity and required-quantity fields: "quantityInvalid" for a text that is no
// positive quantity (zero allowed only to "correct", whole pieces only), "insufficient" for a consumption
// above what is available, a consumption corrected above available plus its recorded quantity, or a
// delivery corrected below what recorded consumption needs; none when accepted.
std::optional<std::string> materialQuantityError(std::string_view command, std::string_view unit,
                                                 const std::optional<ProjectMaterial>& material,
                                                 const std::optional<ProjectMaterialEvent>& event,
                                                 std::string_view text);

// What the user typed, as the fields hold it.
struct MaterialEditorInput {
  std::string name, requiredQuantity, specification, needOn, notes;
  std::string unit = "piece", source = "purchase";
  std::string quantity, happenedOn, reason;
};

// The key of the first field of the command that breaks its rule (its text key in the second), or none.
std::optional<std::pair<std::string, std::string>> materialEditorInputError(
    std::string_view command, const MaterialEditorInput& input,
    const std::optional<ProjectMaterial>& material, const std::optional<ProjectMaterialEvent>& event);

// The command's payload from valid input (trimmed texts, blank optional ones as null, quantities in
// canonical form); kit::FormatError from the quantity reader for input that is not valid.
kit::Json materialEditorPayload(std::string_view command, const MaterialEditorInput& input);

// "denied", "changed", "invalid", "insufficient", "unitLocked", or "pending" for anything whose outcome is
// not known (transport, an unreadable reply, another code, a stale context, a reply out of scope).
std::string materialWriteErrorKey(const std::exception_ptr& failure);

struct MaterialEditorOptions {
  ProjectScope scope{};
  ProjectId projectId;
  std::string command{};
  std::optional<ProjectMaterial> material{};               // none only for "create"
  std::optional<ProjectMaterialEvent> event{};             // only for "correct"
  std::function<bool()> isValid{};                         // the opener's context is unchanged
  std::function<void(kit::ui::BuildContext&)> ownRoute{};  // told the routes opened from the dialog
};

class ProjectMaterialEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ProjectMaterialEditor(MaterialEditorOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const MaterialEditorOptions options;
};

// Shows the editor (not closed by a tap outside, under the scope boundary); answers the material after
// the write, or none when closed without one.
kit::Future<std::optional<ProjectMaterial>> showProjectMaterialEditor(kit::ui::BuildContext& context,
                                                                      MaterialEditorOptions options);

}  // namespace talvaris::project_finance
