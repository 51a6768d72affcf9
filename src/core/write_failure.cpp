// Write failures and what a screen reads of them.
#include "src/core/write_failure.h"

#include <utility>

namespace talvaris {

namespace {

struct Refusal {
  WriteOutcome kind;
  std::optional<std::string> key;
};

// Rethrows the stored exception to learn its type, since an exception_ptr can't be inspected
// directly. The readers below all go through here, so they agree on what counts as a refusal.
std::optional<Refusal> refusalOf(const std::exception_ptr& error) {
  // Rethrowing a null exception_ptr is undefined behaviour, so null has to leave first.
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const WriteFailure& failure) {
    return Refusal{failure.kind(), failure.key()};
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

WriteFailure::WriteFailure(WriteOutcome kind, std::optional<std::string> key)
    : kit::Error(std::string(writeOutcomeKey(kind)) + (key ? "(" + *key + ")" : std::string())),
      kind_(kind),
      key_(std::move(key)) {}

WriteOutcome writeOutcomeOf(const std::exception_ptr& error) {
  const std::optional<Refusal> refusal = refusalOf(error);
  return refusal ? refusal->kind : WriteOutcome::unavailable;
}

std::string writeFailureKey(const std::exception_ptr& error) {
  return std::string(writeOutcomeKey(writeOutcomeOf(error)));
}

std::optional<std::string> writeFailureKeyOf(const std::exception_ptr& error, WriteOutcome kind) {
  const std::optional<Refusal> refusal = refusalOf(error);
  if (!refusal || refusal->kind != kind) return std::nullopt;
  return refusal->key;
}

bool isWriteFailure(const std::exception_ptr& error, WriteOutcome kind) {
  const std::optional<Refusal> refusal = refusalOf(error);
  return refusal && refusal->kind == kind;
}

bool isWriteRefusal(const std::exception_ptr& error) {
  return refusalOf(error).has_value();
}

}  // namespace talvaris
