// A one-page contract draft PDF.
#include "localbackend/areas/contract_pdf.h"

#include <string_view>
#include <utility>

#include "localbackend/areas/area_support.h"

namespace talvaris::localbackend {
namespace {

// Printable ASCII as it is, Polish letters folded, anything else "?" (the page's font is Helvetica).
std::string foldToAscii(const std::string& text) {
  static const std::pair<const char*, char> folds[] = {
      {"ą", 'a'}, {"ć", 'c'}, {"ę", 'e'}, {"ł", 'l'}, {"ń", 'n'}, {"ó", 'o'},
      {"ś", 's'}, {"ź", 'z'}, {"ż", 'z'}, {"Ą", 'A'}, {"Ć", 'C'}, {"Ę", 'E'},
      {"Ł", 'L'}, {"Ń", 'N'}, {"Ó", 'O'}, {"Ś", 'S'}, {"Ź", 'Z'}, {"Ż", 'Z'}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += c >= 0x20 ? static_cast<char>(c) : ' ';
      ++i;
      continue;
    }
    bool folded = false;
    for (const auto& [letter, ascii] : folds) {
      const std::string_view l(letter);
      if (text.compare(i, l.size(), l) == 0) {
        out += ascii;
        i += l.size();
        folded = true;
        break;
      }
    }
    if (!folded) {
      out += '?';
      ++i;
      while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) ++i;
    }
  }
  return out;
}

}  // namespace

std::string contractDraftPdf(const std::string& title, const std::vector<std::string>& lines) {
  std::vector<std::string> page{foldToAscii(title), ""};
  for (const std::string& line : lines) page.push_back(foldToAscii(line));
  return demoPdfPage(page);
}

}  // namespace talvaris::localbackend
