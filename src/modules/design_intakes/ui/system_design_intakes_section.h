// SystemDesignIntakesSection: the intake view of the operator's applications inbox. It lists every intake
// with a search (name, e-mail, industry) and status chips, and leads from each row to the review
// (status and the three notes), to the replies and, for a custom-system intake of a known organization,
// to that organization's individual offers.
//
//   make<SystemDesignIntakesSection>();
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/design_intakes/model/system_design_intake.h"

namespace talvaris::design_intakes {

class SystemDesignIntakesSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The assessment as typed: the three notes exactly as they stand, not trimmed.
struct IntakeReviewDraft {
  SystemDesignIntakeStatus status = SystemDesignIntakeStatus::newItem;
  std::string availableModulesNote;
  std::string subscriptionGrowthNote;
  std::string individualScopeNote;
};

// The review dialog: the submission, the status and the three notes; saving runs `save` and closes on
// success, and keeps the dialog open with the failure otherwise. Texts in `languageCode`.
class IntakeReviewDialog final : public kit::ui::StatefulWidget {
 public:
  IntakeReviewDialog(SystemDesignIntake intake, std::string languageCode,
                     std::function<kit::Future<void>(IntakeReviewDraft)> save)
      : intake(std::move(intake)), languageCode(std::move(languageCode)), save(std::move(save)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const SystemDesignIntake intake;
  const std::string languageCode;
  const std::function<kit::Future<void>(IntakeReviewDraft)> save;
};

}  // namespace talvaris::design_intakes
