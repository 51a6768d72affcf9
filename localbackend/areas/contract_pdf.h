// The stand-in contract engine's document: a PDF of a contract draft's title and lines in LiberationSans
// (contractPdf), a file any PDF reader opens.
//
//   std::string pdf = talvaris::localbackend::contractDraftPdf("Umowa o pracę", {"Strony: ..."});
#pragma once

#include <string>
#include <vector>

namespace talvaris::localbackend {

// Polish letters are kept; a character the page's encoding lacks is written as "?".
std::string contractDraftPdf(const std::string& title, const std::vector<std::string>& lines);

}  // namespace talvaris::localbackend
