// SheetLaunchService: the "sheet_launch" service a host gives the sheet-metal designer when it opens it for
// something of its own (a project's part): the sheet document to start from (none: a blank one), the host's
// context stamp (an opaque text, equal while the host's context stays), which the designer compares before
// it hands a result back, and the return action that takes a delivered durable result's id.
//
//   auto launch = std::make_shared<SheetLaunchService>(spec, [] { return stamp(); },
//                                                      [](ToolResultId id) { return attach(id); });
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_ids.h"

namespace talvaris::sheet_metal {

class SheetLaunchService final : public ToolExternalServicePort {
 public:
  using ContextStamp = std::function<std::string()>;
  using ReturnAction = std::function<kit::Future<void>(ToolResultId resultId)>;

  // `onReturn` is required.
  SheetLaunchService(std::optional<SheetSpecification> specification, ContextStamp stamp,
                     ReturnAction onReturn)
      : specification_(std::move(specification)), stamp_(std::move(stamp)), onReturn_(std::move(onReturn)) {}

  const std::optional<SheetSpecification>& specification() const { return specification_; }
  std::string contextStamp() const { return stamp_ ? stamp_() : std::string(); }
  // The host's answer to a delivered result; its failure is the designer's to report.
  kit::Future<void> attachResult(ToolResultId resultId) const;

  // {"specification": the document or null}; ToolExecutionCancelled once the run is cancelled.
  kit::Future<kit::Json> invoke(const kit::Json& request, const ToolRunContext& context) override;

 private:
  std::optional<SheetSpecification> specification_;
  ContextStamp stamp_;
  ReturnAction onReturn_;
};

}  // namespace talvaris::sheet_metal
