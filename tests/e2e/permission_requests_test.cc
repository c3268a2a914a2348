// What a page asks permission for, in the built shell under Xvfb with
// openbox: every request is refused at once, so the page's error path runs
// and nothing stays pending; the shell goes on. A fake camera and microphone
// are there (Chromium's switch, passed on by the shell), so media requests
// reach the question rather than fail for want of a device.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

struct PermissionCase {
  const char* name;
  // What the page learns: the text of the value it gets, or the name of the
  // error it meets.
  const char* request;
  const char* refusal;
};

const PermissionCase kCases[] = {
    // The time-out is far beyond the test's limit: the answer is a refusal,
    // not the end of waiting.
    {"Geolocation",
     "new Promise(done => navigator.geolocation.getCurrentPosition(() => done('granted'),"
     " error => done('error ' + error.code), {timeout: 60000}))",
     "error 1"},
    {"Notifications", "Notification.requestPermission()", "denied"},
    {"Camera", "navigator.mediaDevices.getUserMedia({video: true})", "NotAllowedError"},
    {"Microphone", "navigator.mediaDevices.getUserMedia({audio: true})", "NotAllowedError"},
    {"CameraAndMicrophone", "navigator.mediaDevices.getUserMedia({video: true, audio: true})",
     "NotAllowedError"},
    // Qt refuses screen capture itself, without asking, while the page's
    // ScreenCaptureEnabled setting is off, as the shell leaves it.
    {"Screen", "navigator.mediaDevices.getDisplayMedia({video: true})", "NotAllowedError"},
    {"ScreenWithAudio", "navigator.mediaDevices.getDisplayMedia({video: true, audio: true})",
     "NotAllowedError"},
    // Qt answers a clipboard read from the JavascriptCanPaste setting, off.
    {"ClipboardRead", "navigator.clipboard.readText()", "NotAllowedError"},
    {"PointerLock",
     "new Promise(done => { document.onpointerlockerror = () => done('refused');"
     " document.onpointerlockchange = () => done('locked'); document.body.requestPointerLock();"
     " })",
     "refused"},
    {"PersistentQuota",
     "new Promise(done => navigator.webkitPersistentStorage.requestQuota(1 << 20,"
     " granted => done('granted ' + granted), () => done('error')))",
     "granted 0"},
};

}  // namespace

// Each kind in turn, in one page: its promise settles within two seconds
// with the refusal, and the page and the shell go on.
TEST(PermissionRequestTest, EveryKindIsRefusedAtOnce) {
  ShellOnDisplay started("<html><body>asking</body></html>",
                         {{"--use-fake-device-for-media-stream"}});
  ASSERT_TRUE(started.ready()) << started.Errors();
  // The clipboard is read only by the focused page, as the user's own.
  started.x.Run("xdotool", {"windowactivate", "--sync", started.main_window});
  ASSERT_TRUE(started.pages.WaitFor("index.html", "document.hasFocus()"));

  for (const PermissionCase& permission : kCases) {
    SCOPED_TRACE(permission.name);
    QElapsedTimer answering;
    answering.start();
    const QString answer =
        started.pages
            .Evaluate("index.html",
                      QString("Promise.race([Promise.resolve().then(() => %1)"
                              ".then(String, error => error.name), new Promise(done =>"
                              " setTimeout(done, 5000, 'still pending'))])")
                          .arg(permission.request))
            .toString();
    EXPECT_EQ(answer, permission.refusal);
    EXPECT_LT(answering.elapsed(), 2000);
    ASSERT_TRUE(started.shell.IsRunning());
    EXPECT_TRUE(started.pages.WaitFor("index.html", "document.body.textContent === 'asking'"));
  }
}
