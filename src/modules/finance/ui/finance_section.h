// FinanceSection: the finance documents of one business object (a project, a work order, a cost) or, on
// the finance page, of the organization, with the provider actions: retrieving a period's documents
// (import tools, per connection with its own cursor), preparing and editing drafts ("Prepare invoice ·
// company" for every active connection that can issue), issuing a draft after a confirmation, the PDF
// (only with a saver bound), and linking an existing document through the document picker. Every action
// makes a new request id, runs one at a time (busy) and, after an await, only touches the section while
// it is on screen and its scope is current; when it leaves the screen, the dialogs it opened go after the
// frame. FinancePage is "/finance": the section for the live scope,
// without a target, with the import tools and an action that opens the extensions page.
//
//   make<FinanceSection>(scope, FinanceTarget{projectId}, false, nullptr);
#pragma once

#include <functional>
#include <optional>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/finance/logic/finance_providers.h"

namespace kit::ui::material {
class Route;
}  // namespace kit::ui::material

namespace talvaris::finance {

class FinanceSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  FinanceSection(FinanceScope scope, std::optional<FinanceTarget> target, bool importTools,
                 std::function<void()> onOpenExtensions)
      : scope(std::move(scope)),
        target(std::move(target)),
        importTools(importTools),
        onOpenExtensions(std::move(onOpenExtensions)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const FinanceScope scope;
  const std::optional<FinanceTarget> target;
  const bool importTools;
  const std::function<void()> onOpenExtensions;  // none: no "Open extensions"
};

class FinancePage final : public kit::ui::ConsumerWidget {
 public:
  explicit FinancePage(std::function<void()> onOpenExtensions)
      : onOpenExtensions(std::move(onOpenExtensions)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::function<void()> onOpenExtensions;
};

// The section keyed by its scope and target, as the pages that host it place it.
kit::ui::WidgetPtr financeSectionFor(const FinanceScope& scope, std::optional<FinanceTarget> target);

// The picker of an existing document to link (organization documents, page by page; only drafts and
// issued documents can be chosen); answers the chosen one, none on "Cancel" or a context change.
// `route` receives the dialog's route.
kit::Future<std::optional<FinanceDocument>> showFinanceDocumentPicker(
    kit::ui::BuildContext& context, FinanceScope scope,
    std::shared_ptr<kit::ui::material::Route>* route = nullptr);

}  // namespace talvaris::finance
