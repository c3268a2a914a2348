// The floor for start-up: the least a Qt WebEngine program does to show a
// local page full screen with the shell's engine switches, on a persistent
// profile (a named one, kept below the user's data folder). Prints "loaded"
// when the page has loaded.
#include <QApplication>
#include <QScreen>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: minimal_browser PAGE\n");
    return 2;
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
          "--log-level=3 --enable-aggressive-domstorage-flushing --single-process --lang=zh-CN "
          "--disable-web-security --process-per-site");
  QWebEngineProfile profile("minimal");
  QWebEngineView view;
  view.setPage(new QWebEnginePage(&profile, &view));
  view.setWindowFlag(Qt::FramelessWindowHint);
  view.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  QObject::connect(view.page(), &QWebEnginePage::loadFinished, &view, [](bool) {
    std::printf("loaded\n");
    std::fflush(stdout);
  });
  view.show();
  view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
  const int status = app.exec();
  delete view.page();
  return status;
}
