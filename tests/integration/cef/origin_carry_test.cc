// An upgrade: what a page stored under file:// with the real engine, read
// back under korvo://app by the real engine after the carry. Each engine
// runs in a process of its own (one engine per process), as a phase of this
// executable started by the test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QWebEngineProfile>

#include "app_scheme.h"
#include "engine_support.h"
#include "qt/app_origins.h"
#include "qt/engine.h"
#include "qt/leveldb_entries.h"
#include "qt/origin_storage_move.h"
#include "qt/origin_store_keys.h"
#include "qt/profile_repair.h"
#include "support/page_script.h"
#include "support/test_files.h"
#include "support/wait_until.h"

namespace korvo::test {
namespace {

constexpr char kWebFolderVariable[] = "KORVO_TEST_WEB_FOLDER";

// Local Storage (a long value, a non-Latin-1 one) and two IndexedDB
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
  localStorage.setItem('long', 'x'.repeat(200000));
  const notes = await Open('notes', db => {
    db.createObjectStore('items', {keyPath: 'id'}).createIndex('byTag', 'tag');
    db.createObjectStore('files');
  });
  const write = notes.transaction(['items', 'files'], 'readwrite');
  write.objectStore('items').put({id: 1, tag: 'red', text: 'hello'});
  write.objectStore('items').put({id: 2, tag: 'blue', text: 'world'});
  write.objectStore('files').put(new Blob(['blob:' + 'b'.repeat(50000)]), 'f1');
  await Written(write);
  const settings = await Open('settings', db => db.createObjectStore('prefs'));
  const prefs = settings.transaction('prefs', 'readwrite');
  prefs.objectStore('prefs').put('dark', 'theme');
  await Written(prefs);
  return 'stored';
};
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
                long: (localStorage.getItem('long') || '').length};
  read.databases = (await indexedDB.databases()).map(d => d.name).sort().join(',');
  const notes = await OpenExisting('notes');
  read.stores = Array.from(notes.objectStoreNames).join(',');
  const items = notes.transaction(['items', 'files']);
  read.blue = (await Result(items.objectStore('items').index('byTag').get('blue'))).text;
  const blob = await Result(items.objectStore('files').get('f1'));
  read.blob = (await blob.text()) === 'blob:' + 'b'.repeat(50000);
  const settings = await OpenExisting('settings');
  read.theme = await Result(settings.transaction('prefs').objectStore('prefs').get('theme'));
  localStorage.clear();
  return JSON.stringify(read);
};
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

// Phases, each run in a process of its own by the test below.
TEST(OriginCarryPhase, DISABLED_StoreUnderFileOrigin) {
  ASSERT_NE(StartEngine(), nullptr);
  const QString page =
      WriteFile(qEnvironmentVariable(kWebFolderVariable), "store.html", kStoringPage);
  EXPECT_EQ(RunPage(QUrl::fromLocalFile(page).toString(), "Store"), "stored");
}

TEST(OriginCarryPhase, DISABLED_ReadUnderAppOrigin) {
  RegisterAppScheme();
  ASSERT_NE(StartEngine(), nullptr);
  AppSchemeHandler handler(qEnvironmentVariable(kWebFolderVariable));
  korvo::cef::Engine::Get()->profile()->installUrlSchemeHandler("korvo", &handler);
  WriteFile(qEnvironmentVariable(kWebFolderVariable), "read.html", kReadingPage);
  const QString read = RunPage("korvo://app/read.html", "Read");
  const QJsonObject expected{{"origin", "korvo://app"},
                             {"alpha", "one"},
                             {"wide", "Grüße ✓ 漢字"},
                             {"long", 200000},
                             {"databases", "notes,settings"},
                             {"stores", "files,items"},
                             {"blue", "world"},
                             {"blob", true},
                             {"theme", "dark"}};
  EXPECT_EQ(QJsonDocument::fromJson(read.toUtf8()).toJson(QJsonDocument::Compact),
            QJsonDocument(expected).toJson(QJsonDocument::Compact))
      << read.toStdString();
}

void RunPhase(const QString& phase, const QString& profile, const QString& web) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kProfileFolderVariable, profile);
  environment.insert(kWebFolderVariable, web);
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=OriginCarryPhase." + phase});
  ASSERT_TRUE(child.waitForStarted());
  ASSERT_TRUE(
      WaitUntil([&] { return child.state() == QProcess::NotRunning; }, std::chrono::seconds(60)));
  const QByteArray output = child.readAll();
  EXPECT_EQ(child.exitCode(), 0) << output.right(3000).toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.right(3000).toStdString();
}

// Every file below the folder, by its relative path.
QMap<QString, QByteArray> Files(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    QFile file(entries.next());
    if (file.open(QIODevice::ReadOnly))
      files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
  }
  return files;
}

QList<QPair<QByteArray, QByteArray>> LocalStorageOf(const QString& profile, const QString& origin) {
  const auto read = korvo::cef::ReadLiveEntries(
      profile + "/Local Storage/leveldb",
      {korvo::cef::LocalStorageValuePrefix(origin), korvo::cef::LocalStorageMetaKey(origin)});
  QList<QPair<QByteArray, QByteArray>> entries;
  if (read) {
    for (const auto& entry : read->entries) entries.append({entry.key, entry.value});
  }
  return entries;
}

// Stored under file://, carried, read under korvo://app; the old origin's
// data as it was; a second carry changes nothing and says nothing, and what
// the new origin's page cleared does not come back.
TEST(OriginCarryTest, PageFindsUnderAppOriginWhatItStoredUnderFile) {
  QTemporaryDir profile;
  QTemporaryDir web;
  RunPhase("DISABLED_StoreUnderFileOrigin", profile.path(), web.path());
  const QString old_indexeddb = profile.filePath("IndexedDB/file__0.indexeddb.leveldb");
  const QString old_blobs = profile.filePath("IndexedDB/file__0.indexeddb.blob");
  const auto old_database = Files(old_indexeddb);
  const auto old_blob_files = Files(old_blobs);
  const auto old_local_storage = LocalStorageOf(profile.path(), "file://");
  ASSERT_EQ(old_local_storage.size(), 4);  // META and three values
  ASSERT_EQ(old_blob_files.size(), 1);

  EXPECT_EQ(korvo::cef::CarryStorageToOrigin(profile.path(), korvo::cef::kStartPageOldOrigin,
                                             korvo::cef::kAppOrigin),
            QStringList{"korvo: what pages stored under file:// was carried to korvo://app "
                        "(Local Storage, IndexedDB)"});
  // The profile check, run before the engine opens the stores, passes on
  // what the carry wrote.
  EXPECT_EQ(korvo::cef::RepairProfileStores(profile.path(), QDateTime::currentDateTime()),
            QStringList());
  RunPhase("DISABLED_ReadUnderAppOrigin", profile.path(), web.path());

  const auto profile_files = Files(profile.path());
  EXPECT_EQ(korvo::cef::CarryStorageToOrigin(profile.path(), korvo::cef::kStartPageOldOrigin,
                                             korvo::cef::kAppOrigin),
            QStringList());
  EXPECT_EQ(Files(profile.path()), profile_files);
  EXPECT_EQ(LocalStorageOf(profile.path(), "korvo://app").size(), 0);
  EXPECT_EQ(LocalStorageOf(profile.path(), "file://"), old_local_storage);
  EXPECT_EQ(Files(old_indexeddb), old_database);
  EXPECT_EQ(Files(old_blobs), old_blob_files);
}

}  // namespace
}  // namespace korvo::test
