// The platform operator's customer operations in the platform administration area: every organization's
// customer cases (support and invoice requests with their order, payment evidence, delivery and service
// history) and the case update with its revision check and request-id replay.
#pragma once

namespace kit::backend::testing {
class FakeBackend;
}

namespace talvaris::localbackend {

void seedPlatformOperations(kit::backend::testing::FakeBackend& backend);
void installPlatformOperations(kit::backend::testing::FakeBackend& backend);

}  // namespace talvaris::localbackend
