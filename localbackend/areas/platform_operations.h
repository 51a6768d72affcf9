// The platform operator's operations in the platform administration area: every organization's customer
// cases (support and invoice requests with their order, payment evidence, delivery and service history) and
// the case update with its revision check and request-id replay; the recruitment applications in every
// status with their review; and the programme offer command (program.configure) the commercial area's
// command pair runs.
#pragma once

#include <cstdint>
#include <string>

#include "kit/json/json.h"

namespace kit::backend::testing {
class FakeBackend;
}

namespace talvaris::localbackend {

void seedPlatformOperations(kit::backend::testing::FakeBackend& backend);
void installPlatformOperations(kit::backend::testing::FakeBackend& backend);

// program.configure: an active programme at its revision, a plan at its revision, catalogue modules with
// one price each, and either an organization that is active or awaiting approval, or an application still
// open, from which a new organization is made. The application becomes approved, the organization joins
// the programme (one place fewer). The reply names the organization and the offer.
kit::Json configureProgramOffer(kit::backend::testing::FakeBackend& backend, const kit::Json& params,
                                const kit::Json& target, const kit::Json& expectedRevision);
// The organizations a programme holds, by its key.
std::int64_t programMembers(const kit::backend::testing::FakeBackend& backend, const std::string& programKey);

}  // namespace talvaris::localbackend
