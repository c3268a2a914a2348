/*
 * Carries a page's native call to the extension handler registered for its name. AttachTo
 * publishes the endpoint; invoke then looks up the handler, parses the payload and executes, in
 * that order.
 */
#include "cef/qt/bridge_endpoint.h"

#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "cef/qt/bridge_payload.h"
#include "cef/qt/bridge_script.h"
#include "cef/qt/extensions.h"
#include "cef/qt/qt_string.h"
#include "cef/qt/thread_check.h"

namespace korvo::cef {

void BridgeEndpoint::AttachTo(QWebEnginePage* page) {
  auto* channel = new QWebChannel(page);
  // Parenting endpoint to channel and channel to page lets Qt delete all three together.
  channel->registerObject(QLatin1String(kBridgeObjectName), new BridgeEndpoint(channel));
  page->setWebChannel(channel, QWebEngineScript::MainWorld);
}

BridgeEndpoint::BridgeEndpoint(QObject* parent) : QObject(parent) {}

void BridgeEndpoint::invoke(const QString& name, const QString& payload) {
  REQUIRE_UI_THREAD();
  CefRefPtr<CefV8Handler> handler = Extensions().HandlerFor(name);
  if (!handler) return;
  const std::optional<CefV8ValueList> arguments = ParseBridgePayload(payload);
  if (!arguments) return;
  // Execute's signature needs both; whatever the handler stores in them is dropped on return.
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  handler->Execute(FromQString(name), CefV8Value::CreateUndefined(), *arguments, retval, exception);
}

}  // namespace korvo::cef
