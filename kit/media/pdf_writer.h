// kit::media::PdfWriter: PDF documents whose pages are drawn with kit's Canvas (units: points, 1/72 inch,
// origin at the page's top left). Bound in kit/qt over QPdfWriter.
//
//   std::unique_ptr<kit::media::PdfDocument> doc = writer.create({.title = "Zlecenie 42"});
//   kit::ui::Canvas& page = doc->beginPage(kit::media::PageSize::a4());
//   page.drawText("Zlecenie 42", {56, 56}, style);
//   std::string pdf = doc->finish();
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kit::ui {
class Canvas;
}

namespace kit::media {

struct PageSize {
  double width = 595.276;  // points
  double height = 841.89;
  static PageSize a4() { return {595.276, 841.89}; }
  static PageSize a4Landscape() { return {841.89, 595.276}; }
  static PageSize letter() { return {612, 792}; }
};

// A TrueType font given as its file's bytes, for texts whose style names `family` (embedded by the writer).
struct PdfFont {
  std::string family{};
  std::string bytes{};
};

struct PdfOptions {
  std::string title{};
  std::string creator{};
  // Fonts the document's texts may name; a font the writer cannot read is a kit::FormatError at create.
  std::vector<PdfFont> fonts{};
};

class PdfDocument {
 public:
  virtual ~PdfDocument() = default;

  // Starts a page (ending the one before) and returns its canvas, valid until the next beginPage or finish.
  virtual ui::Canvas& beginPage(PageSize size) = 0;
  // Ends the document and returns its bytes; a document without pages gets one empty page. A kit::StateError
  // when called twice.
  virtual std::string finish() = 0;
};

class PdfWriter {
 public:
  virtual ~PdfWriter() = default;
  virtual std::unique_ptr<PdfDocument> create(const PdfOptions& options) = 0;
};

}  // namespace kit::media
