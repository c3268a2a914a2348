// Reports what a page shows to its browser's display handler, and accepts its
// full-screen requests.
#pragma once

#include <QObject>

#include "cef/qt/browser.h"

class QUrl;
class QWebEngineFullScreenRequest;

namespace korvo::cef {

class Page;

// A child of the page; holds its browser for as long as the page lives.
class DisplayReporter : public QObject {
 public:
  DisplayReporter(CefRefPtr<Browser> browser, Page* page);

 private:
  void OnUrlChanged(const QUrl& url);
  void OnTitleChanged(const QString& title);
  void OnIconUrlChanged(const QUrl& url);
  void OnLinkHovered(const QString& url);
  void OnFullScreenRequested(QWebEngineFullScreenRequest request);
  bool OnConsoleMessage(const QString& message, const QString& source, int line);

  const CefRefPtr<Browser> browser_;
};

}  // namespace korvo::cef
