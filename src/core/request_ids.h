// Request ids: a random version-4 UUID per user intent, which the backend uses to recognise a repeated
// command. Keep one id per intent and reuse it while the outcome is unconfirmed. The one generator of
// request ids for every command (module stores, commerce, tools, the party registry).
//
//   std::string id = talvaris::newOperationRequestId();   // "3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a"
#pragma once

#include <string>

namespace kit {
class RandomSource;
}  // namespace kit

namespace talvaris {

std::string newOperationRequestId();
std::string newOperationRequestId(kit::RandomSource& random);

}  // namespace talvaris
