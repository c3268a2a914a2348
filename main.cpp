#include "shell/korvo_app.h"

// The one application object; the framework's entry runs its InitInstance.
CKorvoApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
