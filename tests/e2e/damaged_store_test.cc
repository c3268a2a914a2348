// The profile's stores damaged as a power cut or a full disk leave them, one
// file at a time, in the built shell under Xvfb with openbox: the next start
// says what it made good in one line, and what the page writes from then on
// is there at the start after.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "support/shell_process.h"
#include "support/storing_page.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

// Stores a value in local storage and IndexedDB.
QString StoringPage() {
  return QString("<html><body><script>%1</script></body></html>").arg(kStoringScript);
}

enum class Damage { kCutInHalf, kOverwrittenInTheMiddle };

struct DamageCase {
  const char* name;
  // The damaged file, a glob below the profile folder.
  const char* folder;
  const char* file_pattern;
  Damage damage;
  // What the next start says of it.
  const char* line;
};

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class DamagedStoreTest : public testing::TestWithParam<DamageCase> {};

QString FileIn(const QString& folder, const QString& pattern) {
  QDirIterator files(folder, {pattern}, QDir::Files);
  return files.hasNext() ? files.next() : QString();
}

void DamageFile(const QString& path, Damage damage) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
  const qint64 size = file.size();
  ASSERT_GT(size, 64) << path.toStdString();
  switch (damage) {
    case Damage::kCutInHalf:
      ASSERT_TRUE(file.resize(size / 2));
      break;
    case Damage::kOverwrittenInTheMiddle:
      file.seek(size / 3);
      file.write(QByteArray(size / 3, '\x5a'));
      break;
  }
}

}  // namespace

TEST_P(DamagedStoreTest, IsMadeGoodAndKeepsLaterWrites) {
  const DamageCase& damage = GetParam();
  XSession x;
  ASSERT_TRUE(x.IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE, StoringPage());
  ShellPages pages(folder);
  const QString profile = folder.path() + "/Webkit";
  const auto run = [&](const QString& value, QString* errors) {
    ShellProcess shell(folder, x.display(), pages.arguments());
    const QString window = shell.LoadedMainWindow(x);
    ASSERT_FALSE(window.isEmpty()) << shell.Errors().toStdString();
    ASSERT_TRUE(pages.WaitFor("index.html", "typeof Store === 'function'"));
    ASSERT_TRUE(pages.Evaluate("index.html", "Store('" + value + "')").toBool());
    x.PressKeyIn(window, "alt+F4");
    ASSERT_TRUE(shell.WaitForExit(10000));
    *errors = shell.Errors();
  };

  QString errors;
  run("before the damage", &errors);
  // A store's history: written over several runs.
  run("written again", &errors);
  const QString damaged = FileIn(profile + "/" + damage.folder, damage.file_pattern);
  ASSERT_FALSE(damaged.isEmpty());
  DamageFile(damaged, damage.damage);

  run("after the damage", &errors);
  EXPECT_TRUE(errors.contains(damage.line)) << errors.toStdString();

  ShellProcess again(folder, x.display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "typeof IndexedValue === 'function'"));
  EXPECT_EQ(pages.Evaluate("index.html", "localStorage.getItem('kept')").toString(),
            "after the damage");
  EXPECT_EQ(pages.Evaluate("index.html", "IndexedValue()").toString(), "after the damage");
  EXPECT_FALSE(again.Errors().contains("korvo:")) << again.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Stores, DamagedStoreTest,
    testing::Values(DamageCase{"LocalStorageLogCut", "Local Storage/leveldb", "*.log",
                               Damage::kCutInHalf, "korvo: Local Storage/leveldb/"},
                    DamageCase{"LocalStorageLogOverwritten", "Local Storage/leveldb", "*.log",
                               Damage::kOverwrittenInTheMiddle, "korvo: Local Storage/leveldb"},
                    DamageCase{"IndexedDbLogCut", "IndexedDB/file__0.indexeddb.leveldb", "*.log",
                               Damage::kCutInHalf, "korvo: IndexedDB/file__0.indexeddb.leveldb"},
                    DamageCase{"IndexedDbLogOverwritten", "IndexedDB/file__0.indexeddb.leveldb",
                               "*.log", Damage::kOverwrittenInTheMiddle,
                               "korvo: IndexedDB/file__0.indexeddb.leveldb"},
                    DamageCase{"HistoryOverwritten", "", "History", Damage::kOverwrittenInTheMiddle,
                               "korvo: History was damaged: kept as History.damaged-"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });
