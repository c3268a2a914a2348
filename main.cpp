#include "resources/resources.h"
#include "shell/korvo_app.h"

// The one application object; the framework's entry runs its InitInstance.
CKorvoApp theApp;

int main(int argc, char** argv) {
  // The windows are made from the executable's own templates and icons.
  AfxSetResources(KorvoResources());
  return AfxWinMain(argc, argv);
}
