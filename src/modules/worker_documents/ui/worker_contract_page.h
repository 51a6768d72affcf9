// The worker contract draft: the section on a worker's card (a button that opens the contract creator and
// the hint that no worker data is sent) and the page that runs the creator pre-set to the contract type of
// the worker's form of employment. A PDF the creator exports can be attached to the worker's documents as
// an agreement: uploaded once per file (name and SHA-256) under one request id that a retry reuses,
// verified against the stored version, and the worker's documents reload. Other files go to the save
// dialog, or fail with "tool.export.unavailable" without one. A change of the organization, the session or
// a sign-out removes the file dialog and the page.
//
//   make<WorkerContractSection>(WorkerContractOptions{.worker = worker, .scope = scope, .onChanged = cb});
#pragma once

#include <functional>
#include <memory>

#include "kit/ui/consumer.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/model/organization_worker.h"

namespace talvaris::worker_documents {

struct WorkerContractOptions {
  workforce::OrganizationWorker worker;
  workforce::WorkforceScope scope{};
  std::function<void()> onChanged{};
};

class WorkerContractSection final : public kit::ui::ConsumerWidget {
 public:
  explicit WorkerContractSection(WorkerContractOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkerContractOptions options;
};

class WorkerContractPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit WorkerContractPage(WorkerContractOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkerContractOptions options;
};

}  // namespace talvaris::worker_documents
