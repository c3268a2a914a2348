// A browser's client: the table of handlers the runtime asks it for.
#pragma once

#include "cef/cef_base.h"
#include "cef/cef_browser.h"
#include "cef/cef_display_handler.h"
#include "cef/cef_download_handler.h"
#include "cef/cef_life_span_handler.h"
#include "cef/cef_load_handler.h"
#include "cef/cef_types.h"

// Handler kinds this runtime never asks for; a client answers none.
class CefContextMenuHandler : public virtual CefBase {};
// These empty classes are defined, not just declared, because the inline getters of CefClient
// return CefRefPtr objects of them, and that template's destructor calls Release on the type.
class CefDialogHandler : public virtual CefBase {};
class CefDragHandler : public virtual CefBase {};
class CefFindHandler : public virtual CefBase {};
class CefFocusHandler : public virtual CefBase {};
class CefGeolocationHandler : public virtual CefBase {};
class CefJSDialogHandler : public virtual CefBase {};
class CefKeyboardHandler : public virtual CefBase {};
class CefRenderHandler : public virtual CefBase {};
class CefRequestHandler : public virtual CefBase {};
class CefProcessMessage : public virtual CefBase {};

// Every getter defaults to null, so a client overrides only those whose events it wants. Client
// and handlers derive virtually from CefBase, so one class can be the client and several handlers
// at once, return itself from the getters, and still have a single reference count from one
// IMPLEMENT_REFCOUNTING.
class CefClient : public virtual CefBase {
 public:
  virtual CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() { return nullptr; }
  virtual CefRefPtr<CefDialogHandler> GetDialogHandler() { return nullptr; }
  virtual CefRefPtr<CefDisplayHandler> GetDisplayHandler() { return nullptr; }
  // Unlike the display, life span and load handlers, this one has a pure virtual method,
  // OnBeforeDownload, which a class returned here must implement.
  virtual CefRefPtr<CefDownloadHandler> GetDownloadHandler() { return nullptr; }
  virtual CefRefPtr<CefDragHandler> GetDragHandler() { return nullptr; }
  virtual CefRefPtr<CefFindHandler> GetFindHandler() { return nullptr; }
  virtual CefRefPtr<CefFocusHandler> GetFocusHandler() { return nullptr; }
  virtual CefRefPtr<CefGeolocationHandler> GetGeolocationHandler() { return nullptr; }
  virtual CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() { return nullptr; }
  virtual CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() { return nullptr; }
  virtual CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() { return nullptr; }
  virtual CefRefPtr<CefLoadHandler> GetLoadHandler() { return nullptr; }
  virtual CefRefPtr<CefRenderHandler> GetRenderHandler() { return nullptr; }
  virtual CefRefPtr<CefRequestHandler> GetRequestHandler() { return nullptr; }
  // CefProcessMessage adds nothing to CefBase, so an override learns only the browser and the
  // source process.
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source_process,
                                        CefRefPtr<CefProcessMessage> message) {
    return false;
  }
};
