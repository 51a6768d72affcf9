// The commerce refusals read from the backend's errors.
#include "src/modules/commerce/data/commerce_refusals.h"

#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/modules/commerce/data/commerce_refusal_messages.h"

namespace talvaris::commerce {

// Learns what a stored exception says by rethrowing it inside a try, the standard way to inspect
// an exception_ptr. isDefiniteCommerceRefusal sorts by type and status: 409 is definite, 500 is
// not. The price functions look up the exact message in kCommerceRefusalMessages and return that
// row's key. Null is answered before the rethrow, which needs a real exception.
bool isDefiniteCommerceRefusal(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const kit::backend::BackendError& refusal) {
    return refusal.status() >= 400 && refusal.status() < 500;
  } catch (const kit::backend::FunctionError& refusal) {
    return refusal.status() >= 400 && refusal.status() < 500;
  } catch (const kit::FormatError&) {
    return false;  // an answer we could not read: the outcome is unknown
  } catch (const kit::StateError&) {
    return true;  // refused before sending (missing data, a stale context)
  } catch (...) {
  }
  return false;
}

std::optional<std::string_view> organizationPriceFailureOfMessage(std::string_view message) {
  for (const CommerceRefusalMessage& row : kCommerceRefusalMessages) {
    // The returned key views the table's static text, so it may outlive the message passed in.
    if (row.message == message) return row.key;
  }
  return std::nullopt;
}

std::optional<std::string_view> organizationPriceFailure(const std::exception_ptr& error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const kit::backend::BackendError& refusal) {
    return organizationPriceFailureOfMessage(refusal.message());
  } catch (const kit::StateError& state) {
    return organizationPriceFailureOfMessage(state.what());
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace talvaris::commerce
