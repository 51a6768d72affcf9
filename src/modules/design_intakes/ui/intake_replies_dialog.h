// The operator's replies to the contact of one intake: the reply being written (saved as "pending"
// under one request id while its trimmed text stays the same), every reply with its delivery state and
// the send or retry it offers, one action at a time. After another sign-in the dialog offers nothing but
// closing, and late answers are dropped.
//
//   co_await showIntakeReplies(context(), intake, ref().read(systemDesignIntakeStoreProvider));
#pragma once

#include <memory>
#include <optional>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/design_intakes/data/system_design_intake_store.h"

namespace talvaris::design_intakes {

class IntakeRepliesDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  IntakeRepliesDialog(SystemDesignIntake intake, std::shared_ptr<SystemDesignIntakeStore> store)
      : intake(std::move(intake)), store(std::move(store)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const SystemDesignIntake intake;
  const std::shared_ptr<SystemDesignIntakeStore> store;
};

// Shows the dialog; tapping outside it does not close it.
kit::Future<std::optional<bool>> showIntakeReplies(kit::ui::BuildContext& context, SystemDesignIntake intake,
                                                   std::shared_ptr<SystemDesignIntakeStore> store);

}  // namespace talvaris::design_intakes
