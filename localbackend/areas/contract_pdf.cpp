// A one-page contract draft PDF.
#include "localbackend/areas/contract_pdf.h"

#include "localbackend/areas/area_support.h"

namespace talvaris::localbackend {

std::string contractDraftPdf(const std::string& title, const std::vector<std::string>& lines) {
  std::vector<std::string> page{foldToAscii(title), ""};
  for (const std::string& line : lines) page.push_back(foldToAscii(line));
  return demoPdfPage(page);
}

}  // namespace talvaris::localbackend
