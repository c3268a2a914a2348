// An upgrade: what a page stored under file:// with the real engine, read
// back under korvo://app by the real engine after the carry. Each engine
// runs in a process of its own (one engine per process), as a phase of this
// executable started by the test.
#include <gtest/gtest.h>
#include <leveldb/db.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QWebEngineProfile>
#include <memory>

#include "engine_support.h"
#include "qt/app_origin.h"
#include "qt/engine.h"
#include "qt/leveldb_files.h"
#include "qt/origin_storage_move.h"
#include "qt/origin_store_keys.h"
#include "qt/profile_repair.h"
#include "support/page_script.h"
#include "support/test_files.h"
#include "support/wait_until.h"

namespace korvo::test {
namespace {

// Local Storage (long values, a non-Latin-1 one) and two IndexedDB
// databases: object stores, an index and a Blob.
constexpr char kStoringPage[] = R"(<script>
function Open(name, upgrade) {
  return new Promise((done, fail) => {
    const open = indexedDB.open(name, 1);
    open.onupgradeneeded = () => upgrade(open.result);
    open.onsuccess = () => done(open.result);
    open.onerror = () => fail(open.error);
  });
}
function Written(transaction) {
  return new Promise((done, fail) => { transaction.oncomplete = done; transaction.onabort = fail; });
}
window.Store = async () => {
  localStorage.setItem('alpha', 'one');
  localStorage.setItem('wide', 'Grüße ✓ 漢字');
  // Past the engine's write buffer: its next open turns the log into a table.
  for (let i = 0; i < 5; ++i) localStorage.setItem('long' + i, String(i).repeat(900000));
  const notes = await Open('notes', db => {
    db.createObjectStore('items', {keyPath: 'id'}).createIndex('byTag', 'tag');
    db.createObjectStore('files');
    db.createObjectStore('bulk');
  });
  const write = notes.transaction(['items', 'files'], 'readwrite');
  write.objectStore('items').put({id: 1, tag: 'red', text: 'hello'});
  write.objectStore('items').put({id: 2, tag: 'blue', text: 'world'});
  write.objectStore('files').put(new Blob(['blob:' + 'b'.repeat(50000)]), 'f1');
  await Written(write);
  // Past the write buffer too, in values small enough to stay in the database.
  const bulk = notes.transaction('bulk', 'readwrite');
  for (let i = 0; i < 120; ++i) bulk.objectStore('bulk').put(String(i % 10).repeat(40000), i);
  await Written(bulk);
  const settings = await Open('settings', db => db.createObjectStore('prefs'));
  const prefs = settings.transaction('prefs', 'readwrite');
  prefs.objectStore('prefs').put('dark', 'theme');
  await Written(prefs);
  return 'stored';
};
window.Count = async () => String(localStorage.length);
</script>)";

// Reads it all back without making anything, then clears Local Storage.
constexpr char kReadingPage[] = R"(<script>
function Result(request) {
  return new Promise((done, fail) => { request.onsuccess = () => done(request.result);
                                       request.onerror = () => fail(request.error); });
}
function OpenExisting(name) {
  return new Promise((done, fail) => {
    const open = indexedDB.open(name);
    open.onupgradeneeded = () => { open.transaction.abort(); fail('no database ' + name); };
    open.onsuccess = () => done(open.result);
    open.onerror = () => fail(open.error);
  });
}
window.Read = async () => {
  const read = {origin: location.origin, alpha: localStorage.getItem('alpha'),
                wide: localStorage.getItem('wide'),
                long: [0, 1, 2, 3, 4].every(
                    i => localStorage.getItem('long' + i) === String(i).repeat(900000))};
  read.databases = (await indexedDB.databases()).map(d => d.name).sort().join(',');
  const notes = await OpenExisting('notes');
  read.stores = Array.from(notes.objectStoreNames).join(',');
  const items = notes.transaction(['items', 'files']);
  read.blue = (await Result(items.objectStore('items').index('byTag').get('blue'))).text;
  const blob = await Result(items.objectStore('files').get('f1'));
  read.blob = (await blob.text()) === 'blob:' + 'b'.repeat(50000);
  const bulk = notes.transaction('bulk').objectStore('bulk');
  read.bulk = [await Result(bulk.count()), (await Result(bulk.get(117))) === '7'.repeat(40000)];
  const settings = await OpenExisting('settings');
  read.theme = await Result(settings.transaction('prefs').objectStore('prefs').get('theme'));
  localStorage.clear();
  return JSON.stringify(read);
};
window.Peek = async () => JSON.stringify({
  origin: location.origin, alpha: localStorage.getItem('alpha'),
  databases: (await indexedDB.databases()).map(d => d.name).join(',')});
</script>)";

// Runs the page's function in a browser of this process's engine and
// returns what it resolved to.
QString RunPage(const QString& url, const QString& function) {
  ParentWindow parent;
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefBrowser> browser = OpenBrowser(parent, client, url.toStdString());
  if (!browser || !WaitUntil([&] { return !client->load_ends.empty(); })) return QString();
  Evaluate(browser, QStringLiteral("%1().then(r => window.result = r, e => window.result = "
                                   "'failed: ' + e)")
                        .arg(function));
  WaitUntil(
      [&] { return Evaluate(browser, QStringLiteral("window.result !== undefined")).toBool(); });
  // The engine's end, after the phase, writes what the page stored.
  return Evaluate(browser, QStringLiteral("window.result")).toString();
}

constexpr char kUrlVariable[] = "KORVO_TEST_PAGE_URL";
constexpr char kFunctionVariable[] = "KORVO_TEST_PAGE_FUNCTION";
constexpr char kResultVariable[] = "KORVO_TEST_PAGE_RESULT";

// A phase of the tests below, in a process of its own: the engine on their
// profile runs a page's function and leaves what it resolved to in a file.
TEST(OriginCarryPhase, DISABLED_RunPage) {
  ASSERT_NE(StartEngine(), nullptr);
  const QString result =
      RunPage(qEnvironmentVariable(kUrlVariable), qEnvironmentVariable(kFunctionVariable));
  EXPECT_FALSE(result.isEmpty());
  WriteFile(QFileInfo(qEnvironmentVariable(kResultVariable)).path(),
            QFileInfo(qEnvironmentVariable(kResultVariable)).fileName(), result.toUtf8());
}

// The pages, and a profile for the engines of one test.
class OriginCarryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(web_.path(), "store.html", kStoringPage);
    WriteFile(web_.path(), "read.html", kReadingPage);
  }

  // What the page's function resolved to, in an engine of a process of its
  // own on the test's profile.
  QString RunPagePhase(const QString& url, const QString& function) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kProfileFolderVariable, profile_.path());
    environment.insert(kUrlVariable, url);
    environment.insert(kFunctionVariable, function);
    const QString result_file = web_.filePath("result");
    QFile::remove(result_file);
    environment.insert(kResultVariable, result_file);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=OriginCarryPhase.*"});
    if (!child.waitForStarted() || !WaitUntil([&] { return child.state() == QProcess::NotRunning; },
                                              std::chrono::seconds(60))) {
      child.kill();
      child.waitForFinished();
      ADD_FAILURE() << function.toStdString() << " did not end";
      return QString();
    }
    const QByteArray output = child.readAll();
    last_output_ = QString::fromUtf8(output);
    EXPECT_EQ(child.exitCode(), 0) << output.right(3000).toStdString();
    QFile result(result_file);
    return result.open(QIODevice::ReadOnly) ? QString::fromUtf8(result.readAll()) : QString();
  }

  // A file:// page, as the start page was.
  QString StorePage() const { return QUrl::fromLocalFile(web_.filePath("store.html")).toString(); }
  // The folder's page by its plain path, which the engine serves as
  // korvo://app/read.html, as it serves the start page.
  QString ReadPage() const { return web_.filePath("read.html"); }
  QString Path(const QString& relative) const { return profile_.filePath(relative); }

  QTemporaryDir profile_;
  QTemporaryDir web_;
  // What the last phase's process wrote.
  QString last_output_;
};

// The origin's Local Storage entries as LevelDB itself reads them, from a
// copy (LevelDB's open rewrites the files).
QMap<QByteArray, QByteArray> LocalStorageOf(const QString& profile, const QString& origin) {
  QTemporaryDir copy;
  const QString folder = profile + "/Local Storage/leveldb";
  for (const QString& name : QDir(folder).entryList(QDir::Files))
    QFile::copy(QDir(folder).filePath(name), copy.filePath(name));
  leveldb::DB* opened = nullptr;
  QMap<QByteArray, QByteArray> entries;
  if (!leveldb::DB::Open({}, QFile::encodeName(copy.path()).toStdString(), &opened).ok())
    return entries;
  const std::unique_ptr<leveldb::DB> db(opened);
  const std::unique_ptr<leveldb::Iterator> entry(db->NewIterator({}));
  const QByteArray value_prefix = korvo::cef::LocalStorageValuePrefix(origin);
  const QByteArray meta = korvo::cef::LocalStorageMetaKey(origin);
  for (entry->SeekToFirst(); entry->Valid(); entry->Next()) {
    const QByteArray key = QByteArray::fromStdString(entry->key().ToString());
    if (key.startsWith(value_prefix) || key == meta)
      entries.insert(key, QByteArray::fromStdString(entry->value().ToString()));
  }
  return entries;
}

// JSON with its keys in order.
QString Compact(const QString& json) {
  return QString::fromUtf8(QJsonDocument::fromJson(json.toUtf8()).toJson(QJsonDocument::Compact));
}
QString Compact(const QJsonObject& object) {
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Stored under file://, as the shell stored it before the app had an origin
// of its own; carried as the next engine starts, before it opens the stores;
// read under korvo://app. The old origin's data reads back after the carry
// and stays as it was; a second carry changes nothing and says nothing, and
// what the new origin's page cleared does not come back.
TEST_F(OriginCarryTest, PageFindsUnderAppOriginWhatItStoredUnderFile) {
  ASSERT_EQ(RunPagePhase(StorePage(), "Store"), "stored");
  EXPECT_FALSE(last_output_.contains("carried")) << last_output_.toStdString();
  ASSERT_EQ(RunPagePhase(StorePage(), "Count"), "7");
  EXPECT_TRUE(
      last_output_.contains("korvo: what pages stored under file:// was carried to "
                            "korvo://app (Local Storage, IndexedDB)\n"))
      << last_output_.right(3000).toStdString();
  // The old stores, which the engine has since folded into tables.
  ASSERT_FALSE(QDir(Path("Local Storage/leveldb")).entryList({"*.ldb"}).isEmpty());
  ASSERT_FALSE(QDir(Path("IndexedDB/file__0.indexeddb.leveldb")).entryList({"*.ldb"}).isEmpty());
  const auto old_database = Files(Path("IndexedDB/file__0.indexeddb.leveldb"));
  const auto old_blobs = Files(Path("IndexedDB/file__0.indexeddb.blob"));
  const auto old_local_storage = LocalStorageOf(profile_.path(), "file://");
  ASSERT_EQ(old_local_storage.size(), 8);  // META and seven values
  ASSERT_EQ(old_blobs.size(), 1);
  // The profile check, run before the engine opens the stores, passes on
  // what the carry wrote.
  EXPECT_EQ(korvo::cef::RepairProfileStores(profile_.path(), QDateTime::currentDateTime()),
            QStringList());
  const QJsonObject expected{{"origin", "korvo://app"},
                             {"alpha", "one"},
                             {"wide", "Grüße ✓ 漢字"},
                             {"long", true},
                             {"databases", "notes,settings"},
                             {"stores", "bulk,files,items"},
                             {"bulk", QJsonArray{120, true}},
                             {"blue", "world"},
                             {"blob", true},
                             {"theme", "dark"}};
  EXPECT_EQ(Compact(RunPagePhase(ReadPage(), "Read")), Compact(expected));

  const auto profile_files = Files(profile_.path());
  EXPECT_EQ(korvo::cef::CarryStorageToOrigin(profile_.path(), korvo::cef::kStartPageOldOrigin,
                                             korvo::cef::kAppOrigin),
            QStringList());
  EXPECT_EQ(Files(profile_.path()), profile_files);
  EXPECT_EQ(LocalStorageOf(profile_.path(), "korvo://app").size(), 0);
  EXPECT_EQ(LocalStorageOf(profile_.path(), "file://"), old_local_storage);
  EXPECT_EQ(Files(Path("IndexedDB/file__0.indexeddb.leveldb")), old_database);
  EXPECT_EQ(Files(Path("IndexedDB/file__0.indexeddb.blob")), old_blobs);
}

// An old IndexedDB that passes the profile check but does not read back (a
// logged write that is no write batch) stays as it was, and the engine
// starts and serves the new origin beside it.
TEST_F(OriginCarryTest, EngineStartsBesideAnOldStoreThatCouldNotBeCarried) {
  ASSERT_EQ(RunPagePhase(StorePage(), "Store"), "stored");
  WriteFile(Path("IndexedDB/file__0.indexeddb.leveldb"), "000900.log",
            korvo::cef::LogOf({"not a write batch"}));
  const auto old_database = Files(Path("IndexedDB/file__0.indexeddb.leveldb"));
  const QStringList lines{
      "korvo: what pages stored under file:// was carried to korvo://app (Local Storage)",
      "korvo: IndexedDB of file:// could not be carried to korvo://app (it does not read back); "
      "it stays where it was"};
  EXPECT_EQ(korvo::cef::CarryStorageToOrigin(profile_.path(), "file://", "korvo://app"), lines);
  EXPECT_EQ(Compact(RunPagePhase(ReadPage(), "Peek")),
            Compact({{"origin", "korvo://app"}, {"alpha", "one"}, {"databases", ""}}));
  // The page's first use of IndexedDB made the new origin's own: the old
  // store is not carried over it later.
  ASSERT_TRUE(QFileInfo::exists(Path("IndexedDB/korvo_app_0.indexeddb.leveldb")));
  EXPECT_EQ(korvo::cef::CarryStorageToOrigin(profile_.path(), "file://", "korvo://app"),
            QStringList());
  EXPECT_EQ(Files(Path("IndexedDB/file__0.indexeddb.leveldb")), old_database);
}

}  // namespace
}  // namespace korvo::test
