// The dialog templates, string table and icon group of the executable.
#include "resources/resources.h"

#include "resources/resource.h"

// Made by rcc from resources.qrc: registers the icon images with Qt's
// resource system (Q_INIT_RESOURCE(resources) calls it).
int qInitResources_resources();

namespace {

constexpr DialogFont kShellDlg9{L"MS Shell Dlg", 9, 0, false, 1};
constexpr DialogFont kShellDlg8{L"MS Shell Dlg", 8, 400, false, 1};

// The icon control names its image by IDR_MAINFRAME and so has no text. SS_NOPREFIX makes the
// first line show an ampersand as it stands; in the second one it would underline the next
// character.
const DialogControl kAboutControls[] = {
    {DialogControlClass::kStatic, -1, nullptr, IDR_MAINFRAME, 14, 14, 21, 20,
     WS_CHILD | WS_VISIBLE | SS_ICON},
    {DialogControlClass::kStatic, -1, L"Korvo\uFF0C1.0 \u7248", 0, 42, 14, 114, 8,
     WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX},
    {DialogControlClass::kStatic, -1, L"\u7248\u6743\u6240\u6709 (C) 2026 Korvo", 0, 42, 26, 114, 8,
     WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT},
    {DialogControlClass::kButton, IDOK, L"\u786E\u5B9A", 0, 113, 41, 50, 14,
     WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

// Only the About box has controls here, counted from its array so that an added one is picked up.
// The popup's size and its title "Dialog" last only until CDlgPop::SetupPopup sets its own.
const DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, 0, 0, 170, 62, 0x80C800C8, 0, L"\u5173\u4E8E Korvo", kShellDlg9, kAboutControls,
     sizeof(kAboutControls) / sizeof(kAboutControls[0])},
    {IDD_KORVO_DIALOG, 0, 0, 319, 200, 0x90080048, WS_EX_APPWINDOW, L"", kShellDlg9, nullptr, 0},
    {IDD_DIALOG_POP, 0, 0, 316, 183, 0x80C800C8, WS_EX_APPWINDOW, L"Dialog", kShellDlg8, nullptr,
     0},
};

// The &A makes A the entry's access key. AddAboutEntry leaves the whole entry out if this text is
// empty.
const StringResource kStrings[] = {
    {IDS_ABOUTBOX, L"\u5173\u4E8E Korvo(&A)..."},
};

// Edge length in pixels, colour depth in bits, and path in Qt's resource system, which must match
// an image rcc compiled in. Sizes 16, 32 and 48 come in all three depths, the larger ones in 32
// bits only.
const IconImage kMainFrameImages[] = {
    {48, 4, ":/icons/korvo-48-4bit.png"}, {32, 4, ":/icons/korvo-32-4bit.png"},
    {16, 4, ":/icons/korvo-16-4bit.png"}, {48, 8, ":/icons/korvo-48-8bit.png"},
    {32, 8, ":/icons/korvo-32-8bit.png"}, {16, 8, ":/icons/korvo-16-8bit.png"},
    {256, 32, ":/icons/korvo-256.png"},   {128, 32, ":/icons/korvo-128.png"},
    {96, 32, ":/icons/korvo-96.png"},     {72, 32, ":/icons/korvo-72.png"},
    {64, 32, ":/icons/korvo-64.png"},     {48, 32, ":/icons/korvo-48.png"},
    {32, 32, ":/icons/korvo-32.png"},     {16, 32, ":/icons/korvo-16.png"},
};

const IconResource kIcons[] = {
    {IDR_MAINFRAME, kMainFrameImages, sizeof(kMainFrameImages) / sizeof(kMainFrameImages[0])},
};

// clang-format off
const ModuleResources kModuleResources = {
    kDialogs, sizeof(kDialogs) / sizeof(kDialogs[0]),
    kStrings, sizeof(kStrings) / sizeof(kStrings[0]),
    kIcons,   sizeof(kIcons) / sizeof(kIcons[0]),
    &qInitResources_resources,
};
// clang-format on

}  // namespace

// The tables have static storage, so the reference stays good for the whole run.
const ModuleResources& KorvoResources() { return kModuleResources; }
