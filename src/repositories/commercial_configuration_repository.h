// CommercialConfigurationRepository: the platform's commercial configuration over the backend; here the
// recruitment applications of companies that want to join a commercial programme: the caller's newest
// one, all of them for the platform operator, and the operator's review.
//
//   talvaris::CommercialConfigurationRepository commerce(client);
//   co_await commerce.reviewRecruitmentApplication("a-1", "Zapraszamy",
//                                                  talvaris::RecruitmentApplicationStatus::approved);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/models/domain/service_company.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

// Values are sent as given; backend errors pass unchanged; a row that breaks its shape fails the read.
class CommercialConfigurationRepository {
 public:
  explicit CommercialConfigurationRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  // The newest application the backend lets the caller see, or nothing.
  kit::Future<std::optional<ServiceCompanyRecruitmentApplication>> getMyRecruitmentApplication() const;
  // Every application, newest first.
  kit::Future<std::vector<ServiceCompanyRecruitmentApplication>> getRecruitmentApplicationsForPlatformOwner()
      const;
  // The status goes by its database value; the note as given (none: null); no organization and no
  // programme are assigned here.
  kit::Future<void> reviewRecruitmentApplication(std::string applicationId,
                                                 std::optional<std::string> ownerNote,
                                                 RecruitmentApplicationStatus status) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris
