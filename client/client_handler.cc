#include "client/client_handler.h"

void ClientHandler::RemoveFromBrowserList(CefRefPtr<CefBrowser> browser) {
  for (auto entry = browser_list_.begin(); entry != browser_list_.end(); ++entry) {
    if ((*entry)->IsSame(browser)) {
      browser_list_.erase(entry);
      return;
    }
  }
}
