// The identity picker's flow.
#include "src/tools/contracts_b2b/identity_search.h"

#include <set>

#include "kit/text/trim.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::contracts_b2b {

namespace {

using kit::Json;

// Changes ASCII letters only. The bytes of other UTF-8 characters lie outside 'A' to 'Z' and pass
// unchanged, and the result does not depend on the locale.
std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A refusal that means the card or the access changed: search again.
bool isChanged(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ToolExecutionFailure& refusal) {
    for (const ToolValidationIssue& issue : refusal.issues()) {
      if (issue.failureCode == "contracts.identity_changed" ||
          issue.failureCode == "contracts.identity_unavailable" ||
          issue.failureCode == "tool.unavailable.session_changed") {
        return true;
      }
    }
  } catch (...) {
  }
  return false;
}

}  // namespace

ContractIdentitySearch::ContractIdentitySearch(Settings settings, std::function<void()> changed,
                                               std::function<void(const ContractIdentityImport&)> onImported)
    : settings_(std::move(settings)), changed_(std::move(changed)), onImported_(std::move(onImported)) {}

void ContractIdentitySearch::notify() {
  // Calling an empty std::function would throw, so a flow without a listener is allowed.
  if (changed_) changed_();
}

void ContractIdentitySearch::reconfigure(Settings settings) {
  // Only switching off forces a reset; going from disabled to enabled with the same session, form
  // and directory keeps the query and the selection.
  const bool keep = settings.sessionFingerprint == settings_.sessionFingerprint &&
                    settings.formGeneration == settings_.formGeneration &&
                    settings.directory == settings_.directory && !(settings_.enabled && !settings.enabled);
  // Stored before clear(), because clear() calls the listener, which should already see the new
  // settings.
  settings_ = std::move(settings);
  if (!keep) clear();
}

bool ContractIdentitySearch::controlsEnabled() const {
  return settings_.enabled && settings_.directory != nullptr && !busy_ && !unconfirmed_;
}

bool ContractIdentitySearch::canSearch() const {
  // The length is counted in UTF-16 units after trimming: " a " counts 1 and is too short, while a
  // single character outside the basic plane counts 2 and is enough.
  return controlsEnabled() && kit::text::utf16Length(kit::text::trim(query_)) >= 2;
}

bool ContractIdentitySearch::canCapture() const {
  // Leaves out `unconfirmed_`, unlike controlsEnabled(). After an unconfirmed capture the search
  // is locked, but the same card can still be captured again.
  return settings_.enabled && settings_.directory != nullptr && !busy_ && selected_.has_value() && consent_;
}

void ContractIdentitySearch::editQuery(std::string text) {
  ++generation_;
  query_ = std::move(text);
  results_.clear();
  // The cursor belongs to the results of the old text; used with a new query it would continue the
  // wrong list.
  afterId_.reset();
  selected_.reset();
  importId_.reset();
  error_.reset();
  consent_ = false;
  searched_ = false;
  notify();
}

void ContractIdentitySearch::select(const ContractIdentity& card) {
  selected_ = card;
  // The import id stands for one card's capture, so another choice needs a new one, and the
  // consent has to be given again for the card now shown.
  importId_.reset();
  consent_ = false;
  error_.reset();
  notify();
}

void ContractIdentitySearch::setConsent(bool ticked) {
  consent_ = ticked;
  notify();
}

void ContractIdentitySearch::clear() {
  // Raised before the token is cancelled, so whatever the cancelling sets off already finds its
  // call superseded.
  ++generation_;
  if (token_) token_->cancel();
  token_.reset();
  results_.clear();
  afterId_.reset();
  error_.reset();
  importId_.reset();
  selected_.reset();
  busy_ = searched_ = unconfirmed_ = consent_ = false;
  query_.clear();
  notify();
}

bool ContractIdentitySearch::current(std::int64_t generation,
                                     const std::optional<std::string>& fingerprint) const {
  return generation_ == generation && settings_.sessionFingerprint == fingerprint;
}

std::shared_ptr<ToolCancellationToken> ContractIdentitySearch::freshToken() {
  auto token = std::make_shared<ToolCancellationToken>();
  if (token_) token_->cancel();
  token_ = token;
  return token;
}

kit::Future<Json> ContractIdentitySearch::invoke(Json request, std::string requestId,
                                                 std::shared_ptr<ToolCancellationToken> token) {
  // Reported through the future and not thrown here, so a missing directory reaches the callers'
  // catch blocks in the same way as a failed call.
  if (settings_.directory == nullptr)
    return kit::Future<Json>::failed(
        std::make_exception_ptr(kit::FormatError("contracts.identity_unavailable")));
  ToolRunContext context;
  context.requestId = std::move(requestId);
  context.cancellation = std::move(token);
  context.reportProgress = [](double) {};
  context.externalServices = std::make_shared<ToolExternalServiceRegistry>();
  return settings_.directory->invoke(request, context);
}

kit::Future<void> ContractIdentitySearch::search(bool more) {
  // Keeps the flow alive while the call is waiting, even if its owner lets go of it. This needs an
  // object held by a std::shared_ptr.
  auto self = shared_from_this();
  if (busy_ || unconfirmed_ || !settings_.enabled || kit::text::utf16Length(kit::text::trim(query_)) < 2)
    co_return;
  const std::int64_t generation = ++generation_;
  const std::optional<std::string> fingerprint = settings_.sessionFingerprint;
  std::shared_ptr<ToolCancellationToken> token = freshToken();
  busy_ = true;
  error_.reset();
  selected_.reset();
  importId_.reset();
  consent_ = false;
  notify();
  const Json request{{"operation", "find"},
                     {"query", std::string(kit::text::trim(query_))},
                     {"afterId", more && afterId_ ? Json(*afterId_) : Json()}};
  std::exception_ptr failure;
  try {
    const Json reply = co_await invoke(request, newOperationRequestId(), token);
    const ContractIdentityPage page = ContractIdentityPage::parse(reply);
    if (current(generation, fingerprint)) {
      std::vector<ContractIdentity> cards = more ? results_ : std::vector<ContractIdentity>{};
      cards.insert(cards.end(), page.parties.begin(), page.parties.end());
      std::set<std::string> ids;
      // Ids are compared without regard to ASCII case, across the pages already shown and the new
      // one. A repeat rejects the whole reply; since `cards` is a copy, the earlier results and
      // their cursor stay as they were.
      for (const ContractIdentity& card : cards) {
        if (!ids.insert(lowerCase(card.partyId())).second)
          throw kit::FormatError("contracts.identity_unavailable");
      }
      results_ = std::move(cards);
      afterId_ = page.nextId;
      searched_ = true;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // A superseded call ends here without touching the state or calling the listener.
  if (!current(generation, fingerprint)) co_return;
  if (failure) error_ = "identityUnavailable";
  busy_ = false;
  notify();
}

kit::Future<void> ContractIdentitySearch::capture() {
  auto self = shared_from_this();
  if (busy_ || !selected_ || !consent_ || !settings_.enabled) co_return;
  const std::int64_t generation = ++generation_;
  const std::optional<std::string> fingerprint = settings_.sessionFingerprint;
  std::shared_ptr<ToolCancellationToken> token = freshToken();
  // Made only when none is left from an earlier attempt, so the directory can recognise a repeated
  // capture by its request id.
  if (!importId_) importId_ = newOperationRequestId();
  // Copies, because select() can replace the selection and drop the import id while the call is
  // waiting. The reply has to be compared with what was sent.
  const ContractIdentity card = *selected_;
  const std::string importId = *importId_;
  busy_ = true;
  error_.reset();
  notify();
  std::exception_ptr failure;
  std::optional<ContractIdentityImport> accepted;
  try {
    Json request{{"operation", "capture"}, {"partyId", card.partyId()}, {"revision", card.revision()}};
    const Json reply = co_await invoke(std::move(request), importId, token);
    const ContractIdentityImport imported = ContractIdentityImport::parse(reply);
    if (current(generation, fingerprint)) {
      const ContractIdentity& snapshot = imported.identity();
      // The reply must answer this request and describe the card the user confirmed. The hash also
      // catches a card whose content differs under the same id and revision. A mismatch throws a
      // FormatError, which isChanged() does not match, so the capture ends as unconfirmed.
      if (imported.importId() != importId || snapshot.partyId() != card.partyId() ||
          snapshot.revision() != card.revision() ||
          toolInputHash(snapshot.json()) != toolInputHash(card.json())) {
        throw kit::FormatError("contracts.identity_unavailable");
      }
      accepted = imported;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!current(generation, fingerprint)) co_return;
  if (accepted) {
    // Cleared before the callback runs, so the callback finds an idle flow and can start again.
    // `accepted` is a local value and survives the reset.
    clear();
    if (onImported_) onImported_(*accepted);
    co_return;
  }
  const bool changed = isChanged(failure);
  error_ = changed ? "identityChanged" : "identityUnconfirmed";
  // When the outcome is unknown, the selection, the consent and the import id all stay, and
  // search() refuses to run until the flag is reset.
  unconfirmed_ = !changed;
  // The search text is kept, so the user can search again at once with the same words.
  if (changed) {
    selected_.reset();
    importId_.reset();
    consent_ = false;
    results_.clear();
    afterId_.reset();
    searched_ = false;
  }
  busy_ = false;
  notify();
}

}  // namespace talvaris::contracts_b2b
