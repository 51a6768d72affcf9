// The transfer channels' error tables, over the codes alone and through a real call: the eight codes of
// each function, everything else as the caller's uncertain outcome, statuses without a JSON body, and a
// request that got no answer.
#include "src/backend_adapters/document_transfer_channel.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/document_transfer_test_support.h"
#include "src/backend_adapters/testing/case_document_failure_cases.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using namespace transfer_testing;

// Pins the strings that callers get from DocumentChannel::failureCode and transferFailureCode, so
// a changed table shows up here as a changed string. The first two tests pass a code and a status
// straight to failureCode. The third sends whole answers through invokeTransfer, where the code
// must first be read out of the body. The last one starts from an exception pointer and replaces
// the channel's table with a lambda that echoes its arguments.
TEST(DocumentChannelCodes, TheRecordFunctionsKeepTheirEightCodes) {
  const char* const reasons[] = {"authentication_required", "access_denied",  "revision_conflict",
                                 "quota_unconfigured",      "quota_exceeded", "unverified",
                                 "invalid_input",           "invalid_file"};
  struct Channel {
    const DocumentChannel* channel;
    std::string prefix;
    std::string otherPrefix;
  };
  // Each channel carries the other's prefix too, so one loop can show that a known reason counts
  // only under the channel's own prefix.
  const Channel channels[] = {{&projectDocumentsChannel(), "project_documents", "resource_documents"},
                              {&resourceDocumentsChannel(), "resource_documents", "project_documents"}};
  for (const Channel& c : channels) {
    SCOPED_TRACE(c.prefix);
    for (const char* reason : reasons) {
      SCOPED_TRACE(reason);
      // The status stays 400 even for reasons such as authentication_required, so the result can
      // only come from the code.
      EXPECT_EQ(c.channel->failureCode(c.prefix + "." + reason, 400), c.prefix + "." + reason);
      // For example, "resource_documents.access_denied" given to the project channel must give
      // "project_documents.unconfirmed".
      EXPECT_EQ(c.channel->failureCode(c.otherPrefix + "." + reason, 400), c.prefix + ".unconfirmed");
    }
    const std::string unconfirmed = c.prefix + ".unconfirmed";
    // Near misses that a loose prefix or suffix match would let through: an empty reason, an
    // unknown one, a missing dot, other letter case, a bare number as text, and no code. The match
    // has to be on the whole string.
    for (const std::optional<std::string>& code :
         {std::optional<std::string>("projects.access_denied"), std::optional<std::string>(c.prefix + "."),
          std::optional<std::string>(c.prefix + ".unconfirmed"),
          std::optional<std::string>(c.prefix + ".denied"),
          std::optional<std::string>(c.prefix + "access_denied"),
          std::optional<std::string>(c.prefix + ".ACCESS_DENIED"), std::optional<std::string>("42501"),
          std::optional<std::string>()}) {
      SCOPED_TRACE(code.value_or("(no code)"));
      // A 401 tells the record channels nothing more than a 0 does, unlike the case channel, where
      // a 401 without a code becomes "fileAuth".
      EXPECT_EQ(c.channel->failureCode(code, 401), unconfirmed);
      EXPECT_EQ(c.channel->failureCode(code, 0), unconfirmed);
    }
  }
}

TEST(DocumentChannelCodes, CaseFilesMapEachCodeThenTheStatus) {
  // The case channel looks at the status as well, so a row holds an optional code, a status and
  // the string expected for the pair.
  for (const talvaris::testing::CaseDocumentFailureCase& row :
       talvaris::testing::caseDocumentFailureCases()) {
    SCOPED_TRACE(row.code.value_or("(none)") + " " + std::to_string(row.status));
    EXPECT_EQ(caseDocumentsChannel().failureCode(row.code, row.status), row.expected);
  }
}

// A plain-text answer has no JSON to read a code from, which leaves the status alone to decide the
// failure.
kit::http::Response textRefusal(int status, const char* body) {
  kit::http::Response response;
  response.status = status;
  response.headers.set("Content-Type", "text/plain");
  response.body = body;
  return response;
}

TEST(DocumentChannelCodes, AnErrorAnswerBecomesTheCallersFailureThroughTheCall) {
  struct Row {
    const char* name;
    const DocumentChannel* channel;
    kit::http::Response answer;
    const char* failure;
  };
  // The number 403 under "code" and an array holding a valid code string both end as unconfirmed:
  // a code counts only as a text member of an object.
  const Row rows[] = {
      {"a project code", &projectDocumentsChannel(),
       FakeBackend::jsonResponse(413, Json{{"code", "project_documents.quota_exceeded"}}),
       "project_documents.quota_exceeded"},
      {"another module's code", &projectDocumentsChannel(),
       FakeBackend::jsonResponse(403, Json{{"code", "projects.access_denied"}}),
       "project_documents.unconfirmed"},
      {"a code that is no text", &resourceDocumentsChannel(),
       FakeBackend::jsonResponse(403, Json{{"code", 403}}), "resource_documents.unconfirmed"},
      {"a JSON array", &resourceDocumentsChannel(),
       FakeBackend::jsonResponse(403, Json::array({"resource_documents.access_denied"})),
       "resource_documents.unconfirmed"},
      {"a resource code", &resourceDocumentsChannel(),
       FakeBackend::jsonResponse(409, Json{{"code", "resource_documents.revision_conflict"}}),
       "resource_documents.revision_conflict"},
      {"a case 401 without a JSON body", &caseDocumentsChannel(), textRefusal(401, "Unauthorized"),
       "fileAuth"},
      {"a case 403 without a JSON body", &caseDocumentsChannel(), textRefusal(403, "Forbidden"),
       "fileUnconfirmed"},
      {"a case 403 with its code", &caseDocumentsChannel(),
       FakeBackend::jsonResponse(403, Json{{"code", "customer_case_documents.access_denied"}}), "fileDenied"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row keeps one row's handler from answering the next row's call.
    testing::StoreTestWorld world;
    // The handler holds the row by reference, which works because outcomeOf settles the call
    // before the loop moves on.
    world.fake->onFunction(row.channel->function,
                           [&](const kit::http::Request&, const auto&) { return row.answer; });
    kit::backend::FunctionInvokeOptions options;
    const DocumentChannel& channel = *row.channel;
    auto call = invokeTransfer(
        world.client, channel.function, std::move(options),
        [&channel](const std::optional<std::string>& code, int status) {
          return channel.failureCode(code, status);
        },
        transferTestFailure);
    EXPECT_EQ(outcomeOf(world, call), row.failure);
  }
}

TEST(DocumentChannelCodes, ARequestWithoutAnAnswerIsStatusZeroAndOtherErrorsPass) {
  // Echoing both arguments makes visible what transferFailureCode passed on: no code and status 0
  // come out as "(none) 0".
  const TransferCodeOf codeOf = [](const std::optional<std::string>& code, int status) {
    return code.value_or("(none)") + " " + std::to_string(status);
  };
  EXPECT_EQ(transferFailureCode(std::make_exception_ptr(kit::http::HttpError(
                                    kit::http::HttpErrorKind::totalTimeout, "timed out")),
                                codeOf),
            std::optional<std::string>("(none) 0"));
  EXPECT_EQ(transferFailureCode(
                std::make_exception_ptr(kit::http::HttpError(kit::http::HttpErrorKind::network, "refused")),
                codeOf),
            std::optional<std::string>("(none) 0"));
  // A cancelled request is an HttpError as well, yet it gets no code, so a cancellation must not
  // reach the caller as a failed transfer.
  EXPECT_EQ(transferFailureCode(std::make_exception_ptr(
                                    kit::http::HttpError(kit::http::HttpErrorKind::cancelled, "cancelled")),
                                codeOf),
            std::nullopt);
  // A FormatError gives no code either, so a failed receipt check keeps its own type and message.
  EXPECT_EQ(transferFailureCode(std::make_exception_ptr(kit::FormatError("Invalid document object")), codeOf),
            std::nullopt);
}

}  // namespace
}  // namespace talvaris
