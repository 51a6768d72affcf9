// PDF documents written by QPdfWriter into memory.
#include "kit/qt/qt_pdf_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <optional>

#include "kit/core/errors.h"
#include "kit/qt/qt_painter_canvas.h"

namespace kit::qt {

namespace {

class QtPdfDocument final : public media::PdfDocument {
 public:
  explicit QtPdfDocument(const media::PdfOptions& options) : buffer_(&bytes_) {
    buffer_.open(QIODevice::WriteOnly);
    writer_.emplace(&buffer_);
    // One unit is one point, as kit's page sizes are.
    writer_->setResolution(72);
    writer_->setTitle(QString::fromStdString(options.title));
    writer_->setCreator(QString::fromStdString(options.creator));
  }

  ui::Canvas& beginPage(media::PageSize size) override {
    if (finished_) throw StateError("the PDF document is finished");
    if (!(size.width > 0) || !(size.height > 0)) throw ArgumentError("a page needs a positive size");
    canvas_.reset();
    QPageLayout layout(QPageSize(QSizeF(size.width, size.height), QPageSize::Point), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    writer_->setPageLayout(layout);
    if (!painter_.isActive()) {
      if (!painter_.begin(&*writer_)) throw StateError("cannot start the PDF document");
    } else {
      writer_->newPage();
    }
    painter_.resetTransform();
    canvas_.emplace(painter_);
    return *canvas_;
  }

  std::string finish() override {
    if (finished_) throw StateError("the PDF document is finished");
    if (!painter_.isActive()) beginPage(media::PageSize::a4());
    canvas_.reset();
    painter_.end();
    finished_ = true;
    writer_.reset();
    return std::string(bytes_.constData(), static_cast<std::size_t>(bytes_.size()));
  }

  ~QtPdfDocument() override {
    canvas_.reset();
    if (painter_.isActive()) painter_.end();
  }

 private:
  QByteArray bytes_;
  QBuffer buffer_;
  std::optional<QPdfWriter> writer_;
  QPainter painter_;
  std::optional<QPainterCanvas> canvas_;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<media::PdfDocument> QtPdfWriter::create(const media::PdfOptions& options) {
  return std::make_unique<QtPdfDocument>(options);
}

}  // namespace kit::qt
