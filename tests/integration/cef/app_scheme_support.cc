/*
 * Registers the korvo scheme and answers its requests with whole files from one folder, sent as
 * HTML whatever their type.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "app_scheme.h"

namespace korvo::test {

void RegisterAppScheme() {
  QWebEngineUrlScheme scheme("korvo");
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                  QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);
}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  // Without its leading slash /a.html becomes a.html; filePath would return an absolute path
  // unchanged, ignoring the folder.
  QFile file(QDir(folder_).filePath(job->requestUrl().path().mid(1)));
  if (job->requestUrl().host() != QLatin1String("app") || !file.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // Owned by the job, because the engine still reads it after this call returns.
  auto* body = new QBuffer(job);
  body->setData(file.readAll());
  job->reply("text/html", body);
}

}  // namespace korvo::test
