// ProgramOfferDialog: the complete offer under which an organization joins an access programme, put
// together in an editor (programme, base plan, price, currency, billing period, months, three limits,
// catalogue modules with agreed prices, the operator's note) and approved from its summary after a fresh
// second factor, as one programme.configure command. The beta programme's terms are fixed (0 PLN, 36
// months, billing period "program"). It closes with true after the approval; a refusal keeps every input.
//
//   WidgetPtr offer = make<ProgramOfferDialog>(ProgramOfferInput{.programs = {program}, .plans = plans});
//   kit::Future<std::optional<bool>> approving = showOperatorDialog(context, opened, std::move(offer));
//   std::optional<bool> approved = co_await std::move(approving);
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/consumer.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/organizations/service_company.h"

namespace talvaris::platform_admin {

struct ProgramOfferInput {
  std::vector<CommercialAccessProgram> programs;
  std::vector<CommercialBasePlan> plans;
  std::vector<CommercialModuleDefinition> modules;
  std::optional<RecruitmentApplicationId> applicationId{};
  std::optional<OrganizationId> companyId{};
};

class ProgramOfferDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ProgramOfferDialog(ProgramOfferInput input) : input(std::move(input)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProgramOfferInput input;
};

}  // namespace talvaris::platform_admin
