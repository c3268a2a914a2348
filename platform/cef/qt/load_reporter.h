// Reports a page's loads to its browser's load handler.
#pragma once

#include <QObject>

#include "cef/qt/browser.h"

class QWebEngineLoadingInfo;

namespace korvo::cef {

// A child of the page; holds its browser for as long as the page lives.
class LoadReporter : public QObject {
 public:
  LoadReporter(CefRefPtr<Browser> browser, QWebEnginePage* page);

 private:
  void OnLoadingChanged(const QWebEngineLoadingInfo& info);
  void ReportEnd(CefRefPtr<CefLoadHandler> handler, const QWebEngineLoadingInfo& info);
  void ReportError(CefRefPtr<CefLoadHandler> handler, const QWebEngineLoadingInfo& info);
  void ReportLoadingState(CefRefPtr<CefLoadHandler> handler, bool is_loading);

  const CefRefPtr<Browser> browser_;
  QWebEnginePage* const page_;  // the parent
};

}  // namespace korvo::cef
