// A one-page contract draft PDF.
#include "localbackend/areas/contract_pdf.h"

#include <cstdio>

namespace talvaris::localbackend {
namespace {

// Printable ASCII with the PDF string's specials escaped; Polish letters folded, anything else "?".
std::string pdfText(const std::string& text) {
  static const std::pair<const char*, char> folds[] = {
      {"ą", 'a'}, {"ć", 'c'}, {"ę", 'e'}, {"ł", 'l'}, {"ń", 'n'}, {"ó", 'o'},
      {"ś", 's'}, {"ź", 'z'}, {"ż", 'z'}, {"Ą", 'A'}, {"Ć", 'C'}, {"Ę", 'E'},
      {"Ł", 'L'}, {"Ń", 'N'}, {"Ó", 'O'}, {"Ś", 'S'}, {"Ź", 'Z'}, {"Ż", 'Z'}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '(' || c == ')' || c == '\\') out += '\\';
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
  std::string content = "BT /F1 16 Tf 56 780 Td (" + pdfText(title) + ") Tj /F1 11 Tf";
  for (const std::string& line : lines) content += " 0 -22 Td (" + pdfText(line) + ") Tj";
  content += " ET";
  const std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
      "/Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Title (" + pdfText(title) + ") /Producer (Talvaris contract draft) >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace talvaris::localbackend
