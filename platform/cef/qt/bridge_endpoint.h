// The runtime's end of a page's script bridge: receives native calls from the
// bridge prelude over the page's web channel.
#pragma once

#include <QObject>

class QWebEnginePage;

namespace korvo::cef {

// Owned by the page's web channel, which the page owns. Its one slot is all
// the channel publishes to the page beyond QObject's own members.
class BridgeEndpoint : public QObject {
  Q_OBJECT

 public:
  // Gives the page a web channel publishing a new endpoint.
  static void AttachTo(QWebEnginePage* page);

 public slots:
  // A page called the native function name; payload holds its tagged
  // arguments. Calls with an unknown name or a bad payload are dropped.
  void invoke(const QString& name, const QString& payload);

 private:
  explicit BridgeEndpoint(QObject* parent);
};

}  // namespace korvo::cef
