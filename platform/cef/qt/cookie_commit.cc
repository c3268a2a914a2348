#include "qt/cookie_commit.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <QUrl>
#include <QWebEngineCookieStore>

namespace korvo::cef {
namespace {

// Chromium's batch: the changes after which it writes at once.
constexpr int kCommitBatch = 512;
// A host no page can be served from.
constexpr char kShellOrigin[] = "http://commit.korvo.invalid/";

}  // namespace

void CommitCookiesNow(QWebEngineCookieStore* cookies) {
  const QUrl origin(QString::fromLatin1(kShellOrigin));
  QNetworkCookie marker("korvo-commit");
  marker.setDomain(origin.host());
  marker.setPath("/");
  marker.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(60));
  // Replacing a kept cookie is two changes (the old one goes, the new one
  // comes), so a batch's worth of replacements reaches the batch's size from
  // any number of changes already pending.
  for (int change = 0; change < kCommitBatch; ++change) {
    marker.setValue(QByteArray::number(change));
    cookies->setCookie(marker, origin);
  }
  cookies->deleteCookie(marker, origin);
}

}  // namespace korvo::cef
