// The profile's stores damaged as a power cut, a full disk or a stray write
// leave them, one file at a time, in the built shell under Xvfb with openbox:
// the next start says what it made good in one line, keeps a damaged store's
// files as they were, and what the page writes from then on is there at the
// start after.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "support/loopback_http_server.h"
#include "support/shell_process.h"
#include "support/storing_page.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

// Stores a value in local storage and IndexedDB; opens a page of the
// loopback server, where cookies are kept (a file:// page has none).
QString StoringPage() {
  return QString(
             "<html><body><script>%1"
             "function Pop(url) { cef.korvo.PopWindow(640, 480, url, 'Cookies'); return true; }"
             "</script></body></html>")
      .arg(kStoringScript);
}

enum class Damage {
  kCutInHalf,
  kOverwrittenInTheMiddle,
  // Random bytes over the whole file, its header and all.
  kOverwrittenWhole,
};

struct DamageCase {
  const char* name;
  // The damaged file, a glob below the profile folder.
  const char* folder;
  const char* file_pattern;
  Damage damage;
  // What the next start says of it.
  const char* line;
  // Where the damaged file is kept as it was (a glob below the profile
  // folder); none when the repair keeps what reads back in place.
  const char* kept;
};

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class DamagedStoreTest : public testing::TestWithParam<DamageCase> {};

QString FileIn(const QString& folder, const QString& pattern) {
  QDirIterator files(folder, {pattern}, QDir::Files);
  return files.hasNext() ? files.next() : QString();
}

// The file below the folder whose path from there matches the glob.
QString FileMatching(const QString& folder, const QString& glob) {
  const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(glob));
  QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    if (pattern.match(QDir(folder).relativeFilePath(path)).hasMatch()) return path;
  }
  return QString();
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the file's bytes after the damage.
QByteArray DamageFile(const QString& path, Damage damage) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
  const qint64 size = file.size();
  switch (damage) {
    case Damage::kCutInHalf:
      EXPECT_GT(size, 64) << path.toStdString();
      file.resize(size / 2);
      break;
    case Damage::kOverwrittenInTheMiddle:
      EXPECT_GT(size, 64) << path.toStdString();
      file.seek(size / 3);
      file.write(QByteArray(size / 3, '\x5a'));
      break;
    case Damage::kOverwrittenWhole: {
      EXPECT_GT(size, 0) << path.toStdString();
      // The same bytes at every run.
      QRandomGenerator random(20261218);
      QByteArray noise(size, '\0');
      for (char& byte : noise) byte = char(random.bounded(256));
      file.write(noise);
      break;
    }
  }
  file.close();
  return ReadAll(path);
}

// The lines the shell wrote of its own.
QStringList ShellLines(const QString& errors) {
  QStringList lines;
  for (const QString& line : errors.split('\n'))
    if (line.startsWith("korvo:")) lines.append(line);
  return lines;
}

}  // namespace

TEST_P(DamagedStoreTest, IsMadeGoodAndKeepsLaterWrites) {
  const DamageCase& damage = GetParam();
  LoopbackHttpServer server;
  server.Serve("/cookie.html", HttpReply(200, "text/html", "<html><body>cookie</body></html>"));
  const QUrl cookie_page = server.Url("/cookie.html");
  const QString pop = QString("Pop('%1')").arg(cookie_page.toString());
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
    ASSERT_TRUE(pages.Evaluate("index.html", pop).toBool());
    const QString set_cookie =
        "document.cookie = 'kept=' + encodeURIComponent('" + value + "') + '; max-age=3600'; true";
    ASSERT_TRUE(WaitUntil([&] { return pages.Evaluate(cookie_page, set_cookie).toBool(); },
                          std::chrono::seconds(30)));
    x.PressKeyIn(window, "alt+F4");
    ASSERT_TRUE(shell.WaitForExit(10000)) << [&] {
      QStringList shown;
      for (const QString& id : x.windows().ShownOf(shell.pid()))
        shown.append(id + " '" + x.Run("xdotool", {"getwindowname", id}) + "'");
      return "still showing " + shown.join(", ").toStdString() + ", active " +
             x.Run("xdotool", {"getactivewindow"}).toStdString() + ", the main window " +
             window.toStdString() + "; " + shell.Errors().toStdString();
    }();
    *errors = shell.Errors();
  };

  QString errors;
  run("before the damage", &errors);
  // A store's history: written over several runs.
  run("written again", &errors);
  const QString damaged = FileIn(profile + "/" + damage.folder, damage.file_pattern);
  ASSERT_FALSE(damaged.isEmpty());
  const QByteArray damaged_bytes = DamageFile(damaged, damage.damage);

  run("after the damage", &errors);
  const QStringList lines = ShellLines(errors);
  EXPECT_EQ(lines.size(), 1) << errors.toStdString();
  EXPECT_TRUE(!lines.isEmpty() && lines[0].startsWith(damage.line)) << errors.toStdString();
  if (damage.kept) {
    const QString kept = FileMatching(profile, damage.kept);
    EXPECT_FALSE(kept.isEmpty()) << damage.kept;
    if (!kept.isEmpty()) {
      EXPECT_EQ(ReadAll(kept), damaged_bytes) << kept.toStdString();
    }
  }

  ShellProcess again(folder, x.display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "typeof IndexedValue === 'function'"));
  EXPECT_EQ(pages.Evaluate("index.html", "localStorage.getItem('kept')").toString(),
            "after the damage");
  EXPECT_EQ(pages.Evaluate("index.html", "IndexedValue()").toString(), "after the damage");
  ASSERT_TRUE(pages.Evaluate("index.html", pop).toBool());
  QString cookies;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const QJsonValue value = pages.Evaluate(cookie_page, "decodeURIComponent(document.cookie)");
        cookies = value.toString();
        return value.isString();
      },
      std::chrono::seconds(30)));
  EXPECT_EQ(cookies.toStdString(), "kept=after the damage");
  EXPECT_FALSE(again.Errors().contains("korvo:")) << again.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Stores, DamagedStoreTest,
    testing::Values(
        DamageCase{"LocalStorageLogCut", "Local Storage/leveldb", "*.log", Damage::kCutInHalf,
                   "korvo: Local Storage/leveldb/", nullptr},
        DamageCase{"LocalStorageLogOverwritten", "Local Storage/leveldb", "*.log",
                   Damage::kOverwrittenInTheMiddle, "korvo: Local Storage/leveldb", nullptr},
        DamageCase{"IndexedDbLogCut", "IndexedDB/korvo_app_0.indexeddb.leveldb", "*.log",
                   Damage::kCutInHalf, "korvo: IndexedDB/korvo_app_0.indexeddb.leveldb", nullptr},
        DamageCase{"IndexedDbLogOverwritten", "IndexedDB/korvo_app_0.indexeddb.leveldb", "*.log",
                   Damage::kOverwrittenInTheMiddle,
                   "korvo: IndexedDB/korvo_app_0.indexeddb.leveldb", nullptr},
        DamageCase{"HistoryOverwritten", "", "History", Damage::kOverwrittenInTheMiddle,
                   "korvo: History was damaged: kept as History.damaged-", "History.damaged-*"},
        // Nothing left of the header that tells a database by its bytes.
        DamageCase{"CookiesRandom", "", "Cookies", Damage::kOverwrittenWhole,
                   "korvo: Cookies was damaged: kept as Cookies.damaged-", "Cookies.damaged-*"},
        DamageCase{"HistoryRandom", "", "History", Damage::kOverwrittenWhole,
                   "korvo: History was damaged: kept as History.damaged-", "History.damaged-*"},
        DamageCase{"LocalStorageCurrentRandom", "Local Storage/leveldb", "CURRENT",
                   Damage::kOverwrittenWhole,
                   "korvo: Local Storage/leveldb was damaged: kept as leveldb.damaged-",
                   "Local Storage/leveldb.damaged-*/CURRENT"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });
