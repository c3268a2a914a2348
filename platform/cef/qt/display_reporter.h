// Reports what a page shows to its browser's display handler, and accepts its
// full-screen requests, which Escape ends.
#pragma once

#include <QObject>

#include "cef/qt/browser.h"

class QShortcut;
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
  // Enabled while the page is in full screen; a child of the view.
  QShortcut* exit_full_screen_;
};

}  // namespace korvo::cef
