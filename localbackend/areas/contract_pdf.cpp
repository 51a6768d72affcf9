// A contract draft's PDF: the title and its lines in LiberationSans, Polish letters kept.
#include "localbackend/areas/contract_pdf.h"

#include "localbackend/areas/contract_bundle.h"

namespace talvaris::localbackend {

std::string contractDraftPdf(const std::string& title, const std::vector<std::string>& lines) {
  std::vector<std::string> page{title};
  page.insert(page.end(), lines.begin(), lines.end());
  return contractPdf(page);
}

}  // namespace talvaris::localbackend
