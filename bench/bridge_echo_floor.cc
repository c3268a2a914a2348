// The floor for the script bridge: a page calls a QWebChannel object, which
// answers by running a script in the page, the least a round trip through
// Qt WebEngine takes. Prints "trips <answered> <per second> <median ms>".
#include <QApplication>
#include <QScreen>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>

class Echo : public QObject {
  Q_OBJECT

 public:
  explicit Echo(QWebEnginePage* page) : page_(page) {}

 public slots:
  void echo(int code, const QString& text) {
    page_->runJavaScript(QString("OnEcho(%1,'%2')").arg(code).arg(text));
  }
  void done(const QString& result) {
    std::printf("%s\n", qPrintable(result));
    std::fflush(stdout);
    QCoreApplication::exit(0);
  }

 private:
  QWebEnginePage* page_;
};

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  const int trips = argc > 1 ? atoi(argv[1]) : 1000;
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--single-process --disable-web-security");
  QWebEngineProfile profile("echo");
  QWebEngineView view;
  auto* page = new QWebEnginePage(&profile, &view);
  view.setPage(page);
  QWebChannel channel;
  Echo echo(page);
  channel.registerObject("echo", &echo);
  page->setWebChannel(&channel);
  // As large as the shell's main window: the same page area to keep drawn.
  view.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  view.show();
  page->setHtml(QString(R"(<html><head>
<script src="qrc:///qtwebchannel/qwebchannel.js"></script></head><body><script>
let answer = null;
function OnEcho(code, text) { if (answer) answer(code); }
new QWebChannel(qt.webChannelTransport, async (channel) => {
  const trips = [];
  const start = performance.now();
  for (let i = 0; i < %1; ++i) {
    const sent = performance.now();
    const reply = new Promise((resolve) => { answer = resolve; });
    channel.objects.echo.echo(i, 'round trip ' + i);
    if ((await reply) === i) trips.push(performance.now() - sent);
  }
  const total = performance.now() - start;
  trips.sort((a, b) => a - b);
  channel.objects.echo.done('trips ' + trips.length + ' ' + (trips.length / total * 1000) + ' ' +
                            trips[Math.floor(trips.length / 2)]);
});
</script></body></html>)")
                    .arg(trips));
  const int status = app.exec();
  delete page;
  return status;
}

#include "bridge_echo_floor.moc"
