// kit::media::testing::RecordingPdfWriter: a PdfWriter whose pages are RecordingCanvases, so tests of
// exports can read the texts and shapes drawn on each page without a PDF library.
//
//   kit::media::testing::RecordingPdfWriter writer;
//   exportReport(writer);
//   EXPECT_EQ(writer.documents().back()->pages().at(0).canvas.texts().front(), "Raport");
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "kit/media/pdf_writer.h"
#include "kit/paint/recording_canvas.h"

namespace kit::media::testing {

class RecordingPdfDocument final : public PdfDocument {
 public:
  struct Page {
    PageSize size;
    ui::RecordingCanvas canvas;
  };

  explicit RecordingPdfDocument(PdfOptions options) : options_(std::move(options)) {}

  ui::Canvas& beginPage(PageSize size) override;
  // Returns "%PDF-recorded" followed by the page count; the same errors as a real document.
  std::string finish() override;

  const PdfOptions& options() const { return options_; }
  const std::deque<Page>& pages() const { return pages_; }
  bool isFinished() const { return finished_; }

 private:
  PdfOptions options_;
  std::deque<Page> pages_;  // a deque: canvases keep their addresses as pages are added
  bool finished_ = false;
};

class RecordingPdfWriter final : public PdfWriter {
 public:
  std::unique_ptr<PdfDocument> create(const PdfOptions& options) override;

  // Every document created, also after its owner let it go.
  const std::vector<std::shared_ptr<RecordingPdfDocument>>& documents() const { return documents_; }

 private:
  std::vector<std::shared_ptr<RecordingPdfDocument>> documents_;
};

}  // namespace kit::media::testing
