// The engine's own floor for downloads: a Qt WebEngine program that accepts a
// download into a folder without asking, timed from the request to its end.
// Prints "download <milliseconds>".
#include <QApplication>
#include <QElapsedTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: download_floor URL FOLDER\n");
    return 2;
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // The engine reads this variable when it starts, so it has to be set before the first profile is
  // made.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--single-process");
  QWebEngineProfile profile("download-floor");
  QWebEngineView view;
  view.setPage(new QWebEnginePage(&profile, &view));
  QElapsedTimer timer;
  // Connected before the load begins, so the request for the URL on the command line finds its
  // handler.
  QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &view,
                   [&](QWebEngineDownloadRequest* download) {
                     // The clock starts when the request arrives here, so navigation before that
                     // point is not counted.
                     timer.start();
                     download->setDownloadDirectory(QString::fromLocal8Bit(argv[2]));
                     download->setDownloadFileName("floor.bin");
                     // Connected before accept(), so the end of even a very short download is
                     // seen.
                     QObject::connect(download, &QWebEngineDownloadRequest::isFinishedChanged,
                                      &view, [&timer] {
                                        std::printf("download %lld\n", timer.elapsed());
                                        std::fflush(stdout);
                                        // Ends app.exec(), and this 0 becomes the program's
                                        // status.
                                        QCoreApplication::exit(0);
                                      });
                     download->accept();
                   });
  view.show();
  view.load(QUrl(QString::fromLocal8Bit(argv[1])));
  const int status = app.exec();
  // A page must be gone before the profile it uses is destroyed.
  delete view.page();
  return status;
}
