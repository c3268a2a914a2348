#include "cef/qt/browser.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include "cef/qt/engine.h"
#include "cef/qt/main_frame.h"
#include "cef/qt/thread_check.h"

namespace korvo::cef {

Browser::Browser(int id, CefRefPtr<CefClient> client, QWebEngineView* view, QWebEnginePage* page)
    : id_(id), client_(client), view_(view), page_(page) {}

CefRefPtr<CefBrowserHost> Browser::GetHost() { return this; }

bool Browser::IsSame(CefRefPtr<CefBrowser> that) { return that.get() == this; }

bool Browser::IsPopup() { return false; }

bool Browser::HasDocument() { return has_document_; }

CefRefPtr<CefFrame> Browser::GetMainFrame() { return new MainFrame(this); }

int Browser::GetIdentifier() { return id_; }

CefRefPtr<CefBrowser> Browser::GetBrowser() { return this; }

void Browser::CloseBrowser(bool force_close) {
  REQUIRE_UI_THREAD();
  if (closed_) return;
  CefRefPtr<CefLifeSpanHandler> life_span = LifeSpanHandler();
  // True: the client closes the parent window itself, and the view goes with it.
  if (life_span && life_span->DoClose(this)) return;
  FinishClose();
}

CefWindowHandle Browser::GetWindowHandle() { return closed_ ? nullptr : handle_; }

CefRefPtr<CefDisplayHandler> Browser::DisplayHandler() {
  return closed_ || !client_ ? nullptr : client_->GetDisplayHandler();
}

CefRefPtr<CefDownloadHandler> Browser::DownloadHandler() {
  return closed_ || !client_ ? nullptr : client_->GetDownloadHandler();
}

CefRefPtr<CefLifeSpanHandler> Browser::LifeSpanHandler() {
  return closed_ || !client_ ? nullptr : client_->GetLifeSpanHandler();
}

CefRefPtr<CefLoadHandler> Browser::LoadHandler() {
  return closed_ || !client_ ? nullptr : client_->GetLoadHandler();
}

void Browser::ViewDestroyed() {
  REQUIRE_UI_THREAD();
  if (closed_) return;
  view_.clear();
  FinishClose();
}

void Browser::Discard() {
  closed_ = true;
  handle_ = nullptr;
}

void Browser::FinishClose() {
  CefRefPtr<Browser> keep_alive(this);
  CefRefPtr<CefLifeSpanHandler> life_span = LifeSpanHandler();
  closed_ = true;
  if (life_span) life_span->OnBeforeClose(this);
  handle_ = nullptr;
  if (Engine* engine = Engine::Get()) engine->RemoveBrowser(this);
  if (view_) {
    view_->hide();
    view_->deleteLater();
  }
}

}  // namespace korvo::cef
