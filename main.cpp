#include "win/afxwin.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
