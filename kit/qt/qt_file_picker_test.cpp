// What the Qt file picker gives: filter lines, chunked reads of the chosen file and atomic saves.
#include "kit/qt/qt_file_picker.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"

namespace kit::qt {
namespace {

void writeFile(const QString& path, const std::string& contents) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(contents.data(), static_cast<qint64>(contents.size()));
}

TEST(QtFilePicker, NamesFiltersAsTheDialogShowsThem) {
  EXPECT_EQ(toNameFilters({{"Obrazy", {"png", "jpg"}}, {"Wszystkie pliki", {}}}),
            (std::vector<std::string>{"Obrazy (*.png *.jpg)", "Wszystkie pliki (*)"}));
}

TEST(QtFilePicker, ReadsAPickedFileInChunksOnePerTask) {
  ManualEventLoop loop;
  QTemporaryDir dir;
  std::string contents(10000, '\0');
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>(i * 7);
  writeFile(dir.filePath("faktura.pdf"), contents);

  PickedFile file = pickedLocalFile(dir.filePath("faktura.pdf").toStdString(), 4096);
  EXPECT_EQ(file.name, "faktura.pdf");
  EXPECT_EQ(file.size, 10000u);
  std::vector<std::size_t> sizes;
  std::string read;
  bool done = false;
  Subscription sub = file.openRead().listen(
      [&](const std::string& chunk) {
        sizes.push_back(chunk.size());
        read += chunk;
      },
      {}, [&] { done = true; });
  loop.runMicrotasks();
  EXPECT_TRUE(sizes.empty()) << "nothing is read before the loop runs a task";
  loop.runUntilIdle();
  EXPECT_TRUE(done);
  EXPECT_EQ(sizes, (std::vector<std::size_t>{4096, 4096, 1808}));
  EXPECT_EQ(read, contents);

  // Each read starts anew; one cancelled early stops reading.
  std::size_t chunks = 0;
  Subscription second = file.openRead().listen([&](const std::string&) { ++chunks; });
  loop.runMicrotasks();
  loop.runUntilIdle();
  EXPECT_EQ(chunks, 3u);
  std::size_t cancelledChunks = 0;
  Subscription third;
  third = file.openRead().listen([&](const std::string&) {
    ++cancelledChunks;
    third.cancel();
  });
  loop.runUntilIdle();
  EXPECT_EQ(cancelledChunks, 1u);
}

TEST(QtFilePicker, FailsTheStreamOfAFileThatWentAway) {
  ManualEventLoop loop;
  QTemporaryDir dir;
  writeFile(dir.filePath("a.csv"), "x;y\n");
  PickedFile file = pickedLocalFile(dir.filePath("a.csv").toStdString());
  ASSERT_TRUE(QFile::remove(dir.filePath("a.csv")));
  bool failed = false;
  Subscription sub =
      file.openRead().listen([](const std::string&) {}, [&](std::exception_ptr) { failed = true; });
  loop.runUntilIdle();
  EXPECT_TRUE(failed);
  EXPECT_THROW(pickedLocalFile(dir.filePath("missing.csv").toStdString()), StateError);
}

TEST(QtFilePicker, SavesAllOrNothing) {
  QTemporaryDir dir;
  QString path = dir.filePath("raport.pdf");
  writeFileAtomically(path.toStdString(), "first");
  writeFileAtomically(path.toStdString(), "second");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), "second");
  EXPECT_THROW(writeFileAtomically(dir.filePath("missing/raport.pdf").toStdString(), "x"), StateError);
}

}  // namespace
}  // namespace kit::qt
