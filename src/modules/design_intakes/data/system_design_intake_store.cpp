// The intake store over the backend's calls.
#include "src/modules/design_intakes/data/system_design_intake_store.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::design_intakes {
// Turns each intake operation into one backend call and checks the answer before the caller gets a
// result. The repository methods build JSON parameters, await the client, and pass the answer to
// one of the stateless functions above them, which convert it or throw; review alone discards its
// answer. Each method first copies the shared client pointer into its own coroutine and does not
// use the repository after that, so a call waiting on the backend keeps the client alive even if
// the repository is released.
std::string submittedIntakeId(const kit::Json& answer) {
  if (answer.isObject()) {
    const kit::Json* id = answer.find("id");
    // Only the kind is checked: {"id": ""} returns an empty id, while {"id": 9} falls through to
    // the throw.
    if (id && id->isString()) return std::string(id->asString());
  }
  throw kit::StateError(kIntakeNotConfirmed);
}

// Stricter about rows than about the list: a bad object throws out of the loop and the rows
// already read are lost with it.
std::vector<SystemDesignIntake> intakesOf(const kit::Json& answer) {
  std::vector<SystemDesignIntake> intakes;
  if (!answer.isArray()) return intakes;
  std::size_t index = 0;
  for (const kit::Json& row : answer.elements()) {
    if (row.isObject())
      intakes.push_back(readSystemDesignIntake(row, kit::json::detail::elementContext("", "intakes", index)));
    // Counts skipped entries too, so an error context gives the position in the answer: in [row,
    // 7, row] the last row is read as index 2 although it becomes the second result.
    ++index;
  }
  return intakes;
}

std::vector<SystemDesignIntakeReply> repliesOf(const kit::Json& answer) {
  return rowsOf(answer, "list_system_design_intake_replies",
                [](const kit::Json& row, const std::string& context) {
                  return readSystemDesignIntakeReply(row, context);
                });
}

// Only the kind matters here; the id itself is dropped, and an empty text passes.
void requireSavedReply(const kit::Json& answer) {
  if (!answer.isString()) throw kit::FormatError("save_system_design_intake_reply: the answer is not an id");
}

void requireDeliveryState(const kit::Json& answer) {
  const kit::Json* state = answer.isObject() ? answer.find("state") : nullptr;
  if (state && state->isString()) {
    const std::string_view value = state->asString();
    // Exact, case-sensitive match. "sending", which a listed reply may carry as its state, is not
    // accepted as the outcome of a delivery.
    if (value == "pending" || value == "provider_accepted" || value == "failed" || value == "unclaimed")
      return;
  }
  throw kit::FormatError("send-system-design-intake-reply: no known delivery state");
}

// The draft's path is not sent, and its organizationId travels beside the payload rather than
// inside it.
kit::Future<std::string> SupabaseSystemDesignIntakeRepository::submit(SystemDesignIntakeDraft draft) {
  std::shared_ptr<kit::backend::Client> client = client_;
  kit::JsonObjectBuilder payload;
  payload.set("requestId", draft.requestId);
  payload.set("industry", draft.industry);
  payload.set("teamSize", draft.teamSize);
  payload.set("importantProcesses", draft.importantProcesses);
  payload.set("organizeNeeds", draft.organizeNeeds);
  payload.set("contactName", draft.contactName);
  payload.set("contactEmail", draft.contactEmail);
  // The optional notes keep their keys even when unset: no value goes out as null, an empty text
  // as "".
  payload.set("currentTools", textOrNull(draft.currentTools));
  payload.set("missingFunctions", textOrNull(draft.missingFunctions));
  payload.set("budgetNote", textOrNull(draft.budgetNote));
  payload.set("timelineNote", textOrNull(draft.timelineNote));
  kit::Json params{{"organization_id_input", draft.organizationId}, {"payload_input", payload.build()}};
  const kit::Json answer = co_await client->rpc("submit_my_organization_design_intake", std::move(params));
  co_return submittedIntakeId(answer);
}

kit::Future<std::vector<SystemDesignIntake>> SupabaseSystemDesignIntakeRepository::listForPlatformOwner() {
  std::shared_ptr<kit::backend::Client> client = client_;
  const kit::Json answer =
      co_await client->rpc("list_system_design_intakes_for_platform_owner", kit::Json::object());
  co_return intakesOf(answer);
}

// Sends all five parameters each time, not just those the caller filled in. A review holding only
// intakeId "i-1" goes out with status "new" and three null notes.
kit::Future<void> SupabaseSystemDesignIntakeRepository::review(SystemDesignIntakeReview review) {
  std::shared_ptr<kit::backend::Client> client = client_;
  kit::Json params{{"intake_id_input", review.intakeId},
                   {"status_input", std::string(databaseValue(review.status))},
                   {"available_modules_note_input", textOrNull(review.availableModulesNote)},
                   {"subscription_growth_note_input", textOrNull(review.subscriptionGrowthNote)},
                   {"individual_scope_note_input", textOrNull(review.individualScopeNote)}};
  (void)co_await client->rpc("review_system_design_intake", std::move(params));
}

kit::Future<std::vector<SystemDesignIntakeReply>> SupabaseSystemDesignIntakeRepository::listReplies(
    std::string intakeId) {
  std::shared_ptr<kit::backend::Client> client = client_;
  kit::Json params{{"intake_id_input", intakeId}};
  const kit::Json answer = co_await client->rpc("list_system_design_intake_replies", std::move(params));
  co_return repliesOf(answer);
}

kit::Future<void> SupabaseSystemDesignIntakeRepository::saveReply(std::string intakeId, std::string requestId,
                                                                  std::string body) {
  std::shared_ptr<kit::backend::Client> client = client_;
  kit::Json params{{"intake_id_input", intakeId}, {"request_id_input", requestId}, {"body_input", body}};
  const kit::Json answer = co_await client->rpc("save_system_design_intake_reply", std::move(params));
  requireSavedReply(answer);
}

// Goes through a function invocation instead of an rpc, so the body key is plain "replyId" without
// the "_input" ending.
kit::Future<void> SupabaseSystemDesignIntakeRepository::deliverReply(std::string replyId) {
  std::shared_ptr<kit::backend::Client> client = client_;
  kit::backend::FunctionInvokeOptions options;
  options.body = kit::Json{{"replyId", replyId}};
  const kit::backend::FunctionResponse response =
      co_await client->invoke("send-system-design-intake-reply", std::move(options));
  // A body that is not JSON is replaced by a null value, so it fails with the same FormatError as
  // an unknown state.
  requireDeliveryState(response.kind == kit::backend::FunctionBodyKind::json ? response.json : kit::Json());
}

// backendClientProvider is used only inside the lambda, so constructing this global does not
// depend on which source file is initialized first.
const kit::Provider<std::shared_ptr<SystemDesignIntakeStore>> systemDesignIntakeStoreProvider =
    kit::Provider<std::shared_ptr<SystemDesignIntakeStore>>([](kit::Ref& ref) {
      return std::shared_ptr<SystemDesignIntakeStore>(
          std::make_shared<SupabaseSystemDesignIntakeRepository>(ref.watch(backendClientProvider)));
    }).named("systemDesignIntakeStoreProvider");

}  // namespace talvaris::design_intakes
