// The floor for start-up: the least a Qt WebEngine program does to show a
// local web app full screen with the shell's engine switches, on a
// persistent profile (a named one, kept below the user's data folder). The
// app's folder is served at korvo://app/, the origin the shell gives it, so
// that both programs read what the same origin stored. Prints "loaded" when
// the page has loaded.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QScreen>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <cstdio>

namespace {

// Answers korvo://app/PATH with the folder's file at PATH.
class AppFolderHandler : public QWebEngineUrlSchemeHandler {
 public:
  explicit AppFolderHandler(const QString& folder) : folder_(folder) {}

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QString path = QDir::cleanPath(job->requestUrl().path());
    auto* file = new QFile(QDir(folder_).filePath(path.mid(1)), job);
    if (path.startsWith(QLatin1String("/..")) || !file->open(QIODevice::ReadOnly)) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    job->reply(QMimeDatabase().mimeTypeForFile(file->fileName()).name().toUtf8(), file);
  }

 private:
  const QString folder_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: minimal_browser PAGE\n");
    return 2;
  }
  QWebEngineUrlScheme scheme("korvo");
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
          "--log-level=3 --enable-aggressive-domstorage-flushing --single-process --lang=zh-CN "
          "--disable-web-security --process-per-site");
  QWebEngineProfile profile("minimal");
  const QFileInfo page(QString::fromLocal8Bit(argv[1]));
  AppFolderHandler app_folder(page.absolutePath());
  profile.installUrlSchemeHandler("korvo", &app_folder);
  QWebEngineView view;
  view.setPage(new QWebEnginePage(&profile, &view));
  view.setWindowFlag(Qt::FramelessWindowHint);
  view.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  QObject::connect(view.page(), &QWebEnginePage::loadFinished, &view, [](bool) {
    std::printf("loaded\n");
    std::fflush(stdout);
  });
  view.show();
  view.load(QUrl("korvo://app/" + page.fileName()));
  const int status = app.exec();
  delete view.page();
  return status;
}
