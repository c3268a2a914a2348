// Every engine callback and API entry runs on the main thread (the Qt event
// loop). A call from another thread is a bug that must fail loudly, in
// release builds too.
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#define REQUIRE_UI_THREAD()                                                           \
  do {                                                                                \
    if (QCoreApplication::instance() &&                                               \
        QThread::currentThread() != QCoreApplication::instance()->thread())           \
      qFatal("%s called off the main thread", static_cast<const char*>(Q_FUNC_INFO)); \
  } while (false)
