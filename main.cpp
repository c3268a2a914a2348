#include "resources/resources.h"
#include "shell/information_switches.h"
#include "shell/korvo_app.h"

// The one application object; the framework's entry runs its InitInstance.
CKorvoApp theApp;

int main(int argc, char** argv) {
  // Answered before the framework opens the display.
  if (const std::optional<int> status = AnswerInformationSwitch(argc, argv)) return *status;
  // The windows are made from the executable's own templates and icons.
  AfxSetResources(KorvoResources());
  return AfxWinMain(argc, argv);
}
