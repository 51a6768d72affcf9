// The recording PDF writer of tests.
#include "kit/media/testing/recording_pdf_writer.h"

#include "kit/core/errors.h"

namespace kit::media::testing {

namespace {

// Hands out a shared document while the writer keeps its own reference.
class DocumentHandle final : public PdfDocument {
 public:
  // Takes a share of the ownership, so destroying this handle leaves the recorded pages readable
  // through the writer's list.
  explicit DocumentHandle(std::shared_ptr<RecordingPdfDocument> document) : document_(std::move(document)) {}
  ui::Canvas& beginPage(PageSize size) override { return document_->beginPage(size); }
  std::string finish() override { return document_->finish(); }

 private:
  std::shared_ptr<RecordingPdfDocument> document_;
};

}  // namespace

ui::Canvas& RecordingPdfDocument::beginPage(PageSize size) {
  if (finished_) throw StateError("the PDF document is finished");
  // The comparisons are negated so that a NaN size, for which any comparison is false, is refused
  // along with zero and negative ones.
  if (!(size.width > 0) || !(size.height > 0)) throw ArgumentError("a page needs a positive size");
  pages_.emplace_back().size = size;
  return pages_.back().canvas;
}

std::string RecordingPdfDocument::finish() {
  if (finished_) throw StateError("the PDF document is finished");
  // A document finished without pages gets one blank A4 page, so the reported count is at least 1.
  // This has to come before finished_ is set, because beginPage throws from then on.
  if (pages_.empty()) beginPage(PageSize::a4());
  finished_ = true;
  return "%PDF-recorded " + std::to_string(pages_.size());
}

std::unique_ptr<PdfDocument> RecordingPdfWriter::create(const PdfOptions& options) {
  auto document = std::make_shared<RecordingPdfDocument>(options);
  // The list copies the pointer before the next line moves it away; in the other order it would
  // store null.
  documents_.push_back(document);
  return std::make_unique<DocumentHandle>(std::move(document));
}

}  // namespace kit::media::testing
