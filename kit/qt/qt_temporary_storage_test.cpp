// Temporary folders and files over Qt: removal when their owner lets go, also after a failure.
#include "kit/qt/qt_temporary_storage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

#include "kit/core/errors.h"

namespace kit::qt {
namespace {

// The paths are copied to strings outside the `try`, since `dir` and `temp` are gone once the
// handler runs. Unwinding destroys `temp` first and `dir` after it, so the checks below see what
// the destructors did.
TEST(QtTemporaryStorage, RemovesFoldersWithTheirContentsAndFilesWhenTheOwnerLetsGo) {
  QTemporaryDir base;
  QtTemporaryStorage storage(base.path().toStdString());
  std::string folder;
  std::string file;
  try {
    auto dir = storage.createDirectory("export");
    folder = dir->path();
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).fileName().startsWith("export-"));
    // Two levels with a file inside: removing just an empty folder would fail here, so the whole
    // tree has to go.
    ASSERT_TRUE(QDir(QString::fromStdString(folder)).mkpath("nested/deeper"));
    QFile inner(QString::fromStdString(folder) + "/nested/deeper/page.pdf");
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.write("%PDF-");
    // Closed before its folder goes, as Windows can refuse to delete an open file.
    inner.close();
    auto temp = storage.createFile(".pdf");
    file = temp->path();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file)));
    EXPECT_TRUE(QString::fromStdString(file).endsWith(".pdf"));
    throw std::runtime_error("the export failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder))) << "removed after the failure";
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file)));
  EXPECT_TRUE(QDir(base.path()).isEmpty());
}

TEST(QtTemporaryStorage, KeepsEntriesInsideItsFolderAndFailsWhereNoneCanBeMade) {
  QTemporaryDir base;
  QtTemporaryStorage storage(base.path().toStdString());
  // Taken as a path, this prefix would put the folder beside `base`; `absolutePath()` gives the
  // new folder's parent, which must be `base` itself.
  auto dir = storage.createDirectory("../escape");
  EXPECT_EQ(QFileInfo(QString::fromStdString(dir->path())).absolutePath(),
            QFileInfo(base.path()).absoluteFilePath());
  // Neither level exists. The constructor stands outside the expectations and so must accept such
  // a base; the error comes from the create calls.
  QtTemporaryStorage missing(base.filePath("missing/inner").toStdString());
  EXPECT_THROW(missing.createDirectory("x"), StateError);
  EXPECT_THROW(missing.createFile(".txt"), StateError);
}

TEST(QtTemporaryStorage, KeptFoldersOutliveTheirOwnerAndLeftoversOfThePrefixGo) {
  QTemporaryDir base;
  QtTemporaryStorage storage(base.path().toStdString());
  std::string kept;
  {
    auto dir = storage.createDirectory("talvaris-update");
    // Without this the folder would go at the end of the block, and the sweep below would find
    // nothing to count.
    dir->keep();
    kept = dir->path();
    QFile installer(QString::fromStdString(kept) + "/Talvaris-Setup-1.2.0.exe");
    ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
    installer.write("MZ");
  }
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(kept)));
  // It starts with `talvaris-update` too, but an `r` follows where a made folder has its `-`, so
  // comparing the bare prefix would delete it.
  ASSERT_TRUE(QDir(base.path()).mkpath("talvaris-updater-notes"));  // another name: stays
  ASSERT_TRUE(QDir(base.path()).mkpath("export-abc"));
  EXPECT_EQ(storage.removeLeftovers("talvaris-update"), 1u);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(kept)));
  EXPECT_TRUE(QFileInfo::exists(base.filePath("talvaris-updater-notes")));
  EXPECT_TRUE(QFileInfo::exists(base.filePath("export-abc")));
  // The count is of what this call removed, so a second sweep gives 0.
  EXPECT_EQ(storage.removeLeftovers("talvaris-update"), 0u);
}

TEST(QtTemporaryStorage, ALeftoverPrefixIsMatchedAsWritten) {
  QTemporaryDir base;
  QtTemporaryStorage storage(base.path().toStdString());
  // As a wildcard, `a*` would also take `ab-1` and `aXb-2`, `a[b]` would take `ab-1` instead of
  // its own folder, and `a?b` would take `aXb-2`. `A*-3` shows that case counts.
  for (const char* name : {"a*-1", "a[b]-1", "ab-1", "aXb-2", "A*-3"})
    ASSERT_TRUE(QDir(base.path()).mkpath(name));
  EXPECT_EQ(storage.removeLeftovers("a*"), 1u);
  EXPECT_EQ(storage.removeLeftovers("a[b]"), 1u);
  EXPECT_EQ(storage.removeLeftovers("a?b"), 0u);
  for (const char* name : {"ab-1", "aXb-2", "A*-3"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(QFileInfo::exists(base.filePath(name)));
  }
}

TEST(QtTemporaryStorage, ALinkNamedAsALeftoverIsLeftAloneWithWhatItPointsTo) {
  QTemporaryDir base;
  QTemporaryDir elsewhere;
  QFile kept(elsewhere.filePath("keep.txt"));
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write("data");
  kept.close();
  // A sweep that followed the link would empty `elsewhere`, a folder outside the storage's base.
  ASSERT_TRUE(QFile::link(elsewhere.path(), base.filePath("talvaris-update-link")));
  ASSERT_TRUE(QFile(base.filePath("talvaris-update-file")).open(QIODevice::WriteOnly));  // not a folder
  QtTemporaryStorage storage(base.path().toStdString());
  EXPECT_EQ(storage.removeLeftovers("talvaris-update"), 0u);
  EXPECT_TRUE(QFileInfo(base.filePath("talvaris-update-link")).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("keep.txt")));
  EXPECT_TRUE(QFileInfo::exists(base.filePath("talvaris-update-file")));
}

}  // namespace
}  // namespace kit::qt
