// The stand-in contract engine's document: a one-page PDF of a contract draft's title and lines, a file
// any PDF reader opens.
//
//   std::string pdf = talvaris::localbackend::contractDraftPdf("Umowa o pracę", {"Strony: ..."});
#pragma once

#include <string>
#include <vector>

namespace talvaris::localbackend {

// Texts outside printable ASCII are written with their letters folded to ASCII ("ę" -> "e").
std::string contractDraftPdf(const std::string& title, const std::vector<std::string>& lines);

}  // namespace talvaris::localbackend
