// The auth session as the backend sends it and as it is stored: Session::fromJson and User::fromJson on
// any parsed JSON refuse with a FormatError; an accepted session written with toJson reads back as the
// same session; jwtPayload takes any token text.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/backend/session.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"

namespace {

bool sameSession(const kit::backend::Session& a, const kit::backend::Session& b) {
  return a.accessToken == b.accessToken && a.refreshToken == b.refreshToken && a.tokenType == b.tokenType &&
         a.expiresIn == b.expiresIn && a.expiresAt == b.expiresAt && a.user.id == b.user.id &&
         a.user.email == b.user.email && a.user.phone == b.user.phone && a.user.role == b.user.role &&
         a.user.appMetadata == b.user.appMetadata && a.user.userMetadata == b.user.userMetadata &&
         a.user.factors.size() == b.user.factors.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  static_cast<void>(kit::backend::jwtPayload(std::string(text)));
  std::optional<kit::Json> json = kit::json::tryParse(text);
  if (!json) return 0;
  constexpr std::int64_t kNow = 1'767'225'600;  // 2026-01-01
  try {
    kit::backend::Session session = kit::backend::Session::fromJson(*json, kNow);
    kit::Json stored = session.toJson();
    kit::Json reread = kit::json::parseStrict(kit::json::compact(stored), "stored session");
    kit::backend::Session again = kit::backend::Session::fromJson(reread, kNow);
    require(sameSession(session, again), "a stored session reads back as the same session");
    if (!session.accessToken.empty()) static_cast<void>(kit::backend::jwtPayload(session.accessToken));
  } catch (const kit::FormatError&) {
  }
  try {
    kit::backend::User user = kit::backend::User::fromJson(*json);
    kit::backend::User again = kit::backend::User::fromJson(user.toJson());
    require(again.id == user.id && again.email == user.email && again.appMetadata == user.appMetadata,
            "a written user reads back as the same user");
  } catch (const kit::FormatError&) {
  }
  return 0;
}
