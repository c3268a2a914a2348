// The floor for opening a popup: the least a Qt WebEngine program does to
// open a second top-level window with a browser of its own when its page
// calls window.open, with the shell's engine switches and a persistent
// profile in one process. The window closes when its page calls
// window.close().
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>

namespace {

// A captioned window of the requested size over the main window, holding a
// view of its own on the new page.
void OpenWindow(QWebEngineProfile* profile, QWidget* owner, QWebEngineNewWindowRequest& request) {
  auto* window = new QWidget(owner, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  auto* view = new QWebEngineView(window);
  auto* page = new QWebEnginePage(profile, view);
  view->setPage(page);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  QObject::connect(page, &QWebEnginePage::windowCloseRequested, window, &QWidget::close);
  window->resize(400, 300);
  window->show();
  request.openIn(page);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: popup_floor PAGE PROFILE_FOLDER\n");
    return 2;
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
          "--single-process --lang=zh-CN --disable-web-security --process-per-site");
  QWebEngineProfile profile("popup-floor");
  profile.setPersistentStoragePath(QString::fromLocal8Bit(argv[2]));
  profile.setCachePath(QDir(QString::fromLocal8Bit(argv[2])).filePath("Cache"));
  QWebEngineView view;
  view.setPage(new QWebEnginePage(&profile, &view));
  view.setWindowFlag(Qt::FramelessWindowHint);
  view.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  QObject::connect(
      view.page(), &QWebEnginePage::newWindowRequested, &view,
      [&](QWebEngineNewWindowRequest& request) { OpenWindow(&profile, &view, request); });
  view.show();
  view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
  const int status = app.exec();
  delete view.page();
  return status;
}
