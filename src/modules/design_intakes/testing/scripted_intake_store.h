// An intake store for screen tests: it records every call, answers from its fields, and holds the next
// call of an operation open until the test completes it.
//
//   auto store = std::make_shared<ScriptedIntakeStore>();
//   store->intakes = {readSystemDesignIntake(intakeRow("i-1"), "i")};
//   store->holdSubmit = true;             // the next submit stays open: store->submitHeld
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "src/modules/design_intakes/data/system_design_intake_store.h"

namespace talvaris::design_intakes::testing {

// Answers the intake screens' store calls from fields that a test sets in advance. Each call is
// first recorded, then its fail flag picks between a failed future and a ready one; submit and
// saveReply can also be held open through a Completer. The flags keep their value until the test
// changes them, so one setting covers several calls. Held calls finish only when the test
// completes submitHeld or saveHeld.
struct ScriptedIntakeStore final : SystemDesignIntakeStore {
  kit::Future<std::string> submit(SystemDesignIntakeDraft draft) override {
    // Recorded before the outcome is chosen, so held and failed calls count too: a failed send and
    // its retry leave two entries.
    submitted.push_back(std::move(draft));
    // Holding is checked before failing, so with both flags set the call stays open. Another held
    // submit puts a new completer in submitHeld.
    if (holdSubmit) {
      submitHeld = kit::Completer<std::string>();
      return submitHeld->future();
    }
    if (failSubmit) return failed<std::string>();
    return kit::Future<std::string>::ready(submitId);
  }
  kit::Future<std::vector<SystemDesignIntake>> listForPlatformOwner() override {
    ++lists;
    if (failList) return failed<std::vector<SystemDesignIntake>>();
    return kit::Future<std::vector<SystemDesignIntake>>::ready(intakes);
  }
  kit::Future<void> review(SystemDesignIntakeReview review) override {
    reviews.push_back(std::move(review));
    if (failReview) return failed<void>();
    return kit::Future<void>::ready();
  }
  kit::Future<std::vector<SystemDesignIntakeReply>> listReplies(std::string intakeId) override {
    replyReads.push_back(std::move(intakeId));
    if (failReplies) return failed<std::vector<SystemDesignIntakeReply>>();
    return kit::Future<std::vector<SystemDesignIntakeReply>>::ready(replies);
  }
  kit::Future<void> saveReply(std::string intakeId, std::string requestId, std::string body) override {
    saved.push_back({std::move(intakeId), std::move(requestId), std::move(body)});
    if (holdSave) {
      saveHeld = kit::Completer<void>();
      return saveHeld->future();
    }
    if (failSave) return failed<void>();
    return kit::Future<void>::ready();
  }
  kit::Future<void> deliverReply(std::string replyId) override {
    delivered.push_back(std::move(replyId));
    if (failDeliver) return failed<void>();
    return kit::Future<void>::ready();
  }

  // Builds the one error that the fail flags share; the exception arrives through the future, so a
  // caller meets it when awaiting.
  template <class T>
  static kit::Future<T> failed() {
    return kit::Future<T>::failed(std::make_exception_ptr(kit::StateError("Brak połączenia")));
  }

  struct SavedReply {
    std::string intakeId;
    std::string requestId;
    std::string body;
  };

  std::vector<SystemDesignIntake> intakes;
  std::vector<SystemDesignIntakeReply> replies;
  // The id a submit gets when it is neither held nor failed; a held one gets what the test passes
  // to complete().
  std::string submitId = "i-new";
  bool holdSubmit = false, failSubmit = false, failList = false, failReview = false, failReplies = false,
       holdSave = false, failSave = false, failDeliver = false;
  // Empty until a submit has been held, so a test may dereference it only after that call.
  std::optional<kit::Completer<std::string>> submitHeld;
  std::optional<kit::Completer<void>> saveHeld;
  int lists = 0;
  std::vector<SystemDesignIntakeDraft> submitted;
  std::vector<SystemDesignIntakeReview> reviews;
  std::vector<std::string> replyReads;
  std::vector<SavedReply> saved;
  std::vector<std::string> delivered;
};

}  // namespace talvaris::design_intakes::testing
