// Has the engine write its cookies to disk now, for the ends that leave the
// engine as it is. Chromium writes pending cookie changes every 30 s, and at
// once when a batch of 512 changes has built up; Qt WebEngine offers no call
// to write them, so the shell makes up the batch with changes of its own to a
// cookie that no page can see and that expires within the minute.
#pragma once

class QWebEngineCookieStore;

namespace korvo::cef {

void CommitCookiesNow(QWebEngineCookieStore* cookies);

}  // namespace korvo::cef
