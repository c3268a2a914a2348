// Offers a page's new-window requests to its browser's life-span handler and
// drops them: this runtime opens no popup browsers.
#pragma once

#include <QObject>

#include "cef/qt/browser.h"

class QWebEngineNewWindowRequest;

namespace korvo::cef {

// A child of the page; holds its browser for as long as the page lives.
class PopupBlocker : public QObject {
 public:
  PopupBlocker(CefRefPtr<Browser> browser, QWebEnginePage* page);

 private:
  void OnNewWindowRequested(QWebEngineNewWindowRequest& request);

  const CefRefPtr<Browser> browser_;
};

}  // namespace korvo::cef
