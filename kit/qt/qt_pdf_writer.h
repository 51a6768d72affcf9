// kit's PDF writer over QPdfWriter: each page is drawn through a QPainterCanvas, in points.
//
//   kit::qt::QtPdfWriter writer;
//   auto doc = writer.create({.title = "Zlecenie 42"});
//   doc->beginPage(kit::media::PageSize::a4()).drawText("Zlecenie 42", {56, 56}, style);
//   std::string pdf = doc->finish();
#pragma once

#include "kit/media/pdf_writer.h"

namespace kit::qt {

// Needs a QGuiApplication (fonts).
class QtPdfWriter final : public media::PdfWriter {
 public:
  std::unique_ptr<media::PdfDocument> create(const media::PdfOptions& options) override;
};

}  // namespace kit::qt
