// The app's own origin, korvo://app, for tests: the scheme registered as the
// shell registers it and a handler serving a test's folder, until the
// shell's own handler is there.
#pragma once

#include <QString>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace korvo::test {

// Registers the scheme; before the engine starts.
void RegisterAppScheme();

// Serves korvo://app/<path> from the folder.
class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  explicit AppSchemeHandler(const QString& folder) : folder_(folder) {}
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  const QString folder_;
};

}  // namespace korvo::test
