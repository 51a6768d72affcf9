// The intake store: an organization's submission, the operator's list, review and replies. The adapter
// sends one call per operation (parameters end in "_input"; nothing else is sent) and reads the answers
// strictly; backend refusals pass unchanged and nothing is retried.
//
//   std::shared_ptr<SystemDesignIntakeStore> store = ref.read(systemDesignIntakeStoreProvider);
//   std::string id = co_await store->submit(draft);        // "Organization intake not confirmed" without one
//   std::vector<SystemDesignIntake> all = co_await store->listForPlatformOwner();
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/modules/design_intakes/model/system_design_intake.h"

namespace kit::backend {
class Client;
}

namespace talvaris::design_intakes {

struct SystemDesignIntakeReview {
  std::string intakeId;
  SystemDesignIntakeStatus status = SystemDesignIntakeStatus::newItem;
  std::optional<std::string> availableModulesNote;
  std::optional<std::string> subscriptionGrowthNote;
  std::optional<std::string> individualScopeNote;
};

class SystemDesignIntakeStore {
 public:
  virtual ~SystemDesignIntakeStore() = default;
  // The new intake's id; an answer without a text "id" is a kit::StateError.
  virtual kit::Future<std::string> submit(SystemDesignIntakeDraft draft) = 0;
  // An answer that is not a list is no intakes; entries that are not objects are skipped; one entry that
  // does not read fails the whole call.
  virtual kit::Future<std::vector<SystemDesignIntake>> listForPlatformOwner() = 0;
  virtual kit::Future<void> review(SystemDesignIntakeReview review) = 0;
  // Fails on an answer that is not a list of objects.
  virtual kit::Future<std::vector<SystemDesignIntakeReply>> listReplies(std::string intakeId) = 0;
  // The answer must be a text (the stored reply's id).
  virtual kit::Future<void> saveReply(std::string intakeId, std::string requestId, std::string body) = 0;
  // Succeeds on any known delivery state, "failed" included.
  virtual kit::Future<void> deliverReply(std::string replyId) = 0;
};

inline constexpr const char* kIntakeNotConfirmed = "Organization intake not confirmed";

class SupabaseSystemDesignIntakeRepository final : public SystemDesignIntakeStore {
 public:
  explicit SupabaseSystemDesignIntakeRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<std::string> submit(SystemDesignIntakeDraft draft) override;
  kit::Future<std::vector<SystemDesignIntake>> listForPlatformOwner() override;
  kit::Future<void> review(SystemDesignIntakeReview review) override;
  kit::Future<std::vector<SystemDesignIntakeReply>> listReplies(std::string intakeId) override;
  kit::Future<void> saveReply(std::string intakeId, std::string requestId, std::string body) override;
  kit::Future<void> deliverReply(std::string replyId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// The answers read on their own (the adapter's readers, open to the fuzz target).
std::string submittedIntakeId(const kit::Json& answer);
std::vector<SystemDesignIntake> intakesOf(const kit::Json& answer);
std::vector<SystemDesignIntakeReply> repliesOf(const kit::Json& answer);
void requireSavedReply(const kit::Json& answer);
void requireDeliveryState(const kit::Json& answer);

// A SupabaseSystemDesignIntakeRepository over backendClientProvider.
extern const kit::Provider<std::shared_ptr<SystemDesignIntakeStore>> systemDesignIntakeStoreProvider;

}  // namespace talvaris::design_intakes
