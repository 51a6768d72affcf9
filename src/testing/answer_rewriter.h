// An HTTP client for tests that passes every call to the fake backend and changes the answers of one
// path: the reply a peer might send for another user, session or record, built from the real one.
//
//   auto http = std::make_shared<talvaris::testing::AnswerRewriter>(world.backend, "/verify",
//       [](const kit::Json& answer) { return kit::testing::jsonWith(answer, {"expires_at"}, 1); });
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/http/client.h"
#include "kit/json/json.h"

namespace kit::backend::testing {
class FakeBackend;
}

namespace talvaris::testing {

class AnswerRewriter final : public kit::http::Client {
 public:
  using Rewrite = std::function<kit::Json(const kit::Json& answer)>;
  // Answers of requests whose path ends with `pathSuffix` go through `rewrite` (their body as JSON).
  AnswerRewriter(std::shared_ptr<kit::backend::testing::FakeBackend> backend, std::string pathSuffix,
                 Rewrite rewrite);

  kit::Future<kit::http::Response> send(kit::http::Request request) override;
  kit::Future<kit::http::StreamedResponse> sendStreamed(kit::http::Request request) override;

 private:
  std::shared_ptr<kit::backend::testing::FakeBackend> backend_;
  std::string pathSuffix_;
  Rewrite rewrite_;
};

}  // namespace talvaris::testing
