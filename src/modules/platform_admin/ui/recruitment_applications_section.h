// The applications inbox of the operations tab and its recruitment view:
// - PlatformOwnerApplicationsInbox: two chips, the recruitment applications and the system-design
//   intakes (the view of applicationsInboxIntakeSlot, else "not in this build"); a switch discards the
//   view left, so the one that comes back loads anew;
// - RecruitmentApplicationsSection: the test programmes with their free places, their recruitment
//   toggle (a second factor first) and the assignment of an active organization, then every application
//   with the review (more information and rejection with a note to the applicant, the waiting list) and
//   the approval into a programme offer (a new organization from the application by default, or an
//   existing one); one review at a time, the view read again after every confirmed change.
//
//   make<PlatformOwnerApplicationsInbox>();
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/module_entry/module_slots.h"

namespace talvaris::platform_admin {

// The second factor before a commerce write: true when the person verified. None bound: nothing is sent.
using PlatformCommerceStepUp = std::function<kit::Future<bool>(kit::ui::BuildContext&)>;
extern const kit::Provider<PlatformCommerceStepUp> platformCommerceStepUpProvider;

// The inbox's intake view, filled by the module of the system-design intakes.
struct ApplicationsInboxIntakeView {
  std::function<kit::ui::WidgetPtr()> build;
};
extern const ModuleSlot<ApplicationsInboxIntakeView> applicationsInboxIntakeSlot;

class PlatformOwnerApplicationsInbox final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

class RecruitmentApplicationsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The note to the applicant, titled with `titleKey`'s text: "Zapisz" closes it with true and the trimmed
// note in `note` unless that is blank.
class RecruitmentOwnerNoteDialog final : public kit::ui::StatefulWidget {
 public:
  RecruitmentOwnerNoteDialog(std::string titleKey, std::shared_ptr<std::string> note)
      : titleKey(std::move(titleKey)), note(std::move(note)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string titleKey;
  const std::shared_ptr<std::string> note;
};

}  // namespace talvaris::platform_admin
