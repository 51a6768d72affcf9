// The fake backend's answers, one path's changed on the way back.
#include "src/testing/answer_rewriter.h"

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"

namespace talvaris::testing {

namespace {

std::string pathOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (slash == std::string::npos) return "/";
  return url.substr(slash, url.find_first_of("?#", slash) - slash);
}

// Both parameters are taken by value because the coroutine outlives the call that starts it; its
// frame keeps its own copy of the rewrite while it waits for the answer.
kit::Future<kit::http::Response> rewritten(kit::Future<kit::http::Response> sent,
                                           AnswerRewriter::Rewrite rewrite) {
  kit::http::Response response = co_await sent;
  response.body = kit::json::compact(rewrite(kit::json::parseStrict(response.body, "rewritten answer")));
  co_return response;
}

}  // namespace

AnswerRewriter::AnswerRewriter(std::shared_ptr<kit::backend::testing::FakeBackend> backend,
                               std::string pathSuffix, Rewrite rewrite)
    : backend_(std::move(backend)), pathSuffix_(std::move(pathSuffix)), rewrite_(std::move(rewrite)) {}

kit::Future<kit::http::Response> AnswerRewriter::send(kit::http::Request request) {
  // The path has to be read before the request is moved into the backend on the next line.
  const bool rewrite = pathOf(request.url).ends_with(pathSuffix_);
  kit::Future<kit::http::Response> sent = backend_->send(std::move(request));
  if (!rewrite) return sent;
  return rewritten(std::move(sent), rewrite_);
}

kit::Future<kit::http::StreamedResponse> AnswerRewriter::sendStreamed(kit::http::Request request) {
  // Streamed answers pass through unchanged, even when their path ends with the suffix.
  return backend_->sendStreamed(std::move(request));
}

}  // namespace talvaris::testing
