// Dialogs: CDialog, modeless and modal, and the windows made from the dialog
// templates of the resources with their controls.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "qt/dialog_units.h"
#include "qt/module_resources.h"
#include "qt/owned_windows.h"
#include "qt/system_menu.h"
#include "qt/to_qstring.h"
#include "qt/window_frame.h"
#include "qt/window_registry.h"
#include "win/afxwin.h"
#include "win/nested_loops.h"

namespace korvo::win {
namespace {

// The desktop's large-icon size, the size a static icon control takes.
constexpr int kLargeIconSize = 32;

void SendCommand(HWND dialog_hwnd, int id, HWND control) {
  // The notification code (BN_CLICKED, 0) goes in the high word.
  SendMessageW(dialog_hwnd, WM_COMMAND, WPARAM(LOWORD(id)), reinterpret_cast<LPARAM>(control));
}

QWidget* MakeStatic(QWidget* dialog, const DialogControl& control) {
  auto* label = new QLabel(dialog);
  if ((control.style & 0xF) == SS_ICON) {
    const QIcon icon = IconFromHandle(LoadIconW(nullptr, control.icon_id));
    label->setPixmap(icon.pixmap(kLargeIconSize, kLargeIconSize));
    label->setFixedSize(kLargeIconSize, kLargeIconSize);
    return label;
  }
  label->setTextFormat(Qt::PlainText);
  label->setText(ToQString(control.text));
  return label;
}

QWidget* MakeButton(QWidget* dialog, HWND dialog_hwnd, const DialogControl& control) {
  auto* button = new QPushButton(ToQString(control.text), dialog);
  button->setDefault(control.style & BS_DEFPUSHBUTTON);
  const HWND button_hwnd = RegisterWidget(button, nullptr);
  const int id = control.id;
  QObject::connect(button, &QPushButton::clicked, dialog,
                   [dialog_hwnd, id, button_hwnd] { SendCommand(dialog_hwnd, id, button_hwnd); });
  return button;
}

// A static text without SS_NOPREFIX takes '&' as a mnemonic for the control
// after it (or the dialog when it is the last one); with SS_NOPREFIX, '&' is
// plain text.
void ConnectMnemonics(QWidget* dialog, const DialogTemplate& dialog_template,
                      const std::vector<QWidget*>& widgets) {
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const DialogControl& control = dialog_template.controls[i];
    auto* label = qobject_cast<QLabel*>(widgets[i]);
    if (!label || (control.style & 0xF) == SS_ICON || control.style & SS_NOPREFIX) continue;
    label->setBuddy(i + 1 < widgets.size() ? widgets[i + 1] : dialog);
  }
}

// Adds the template's controls to the dialog window, in template (and tab)
// order. Buttons send WM_COMMAND with their id to the dialog.
void AddDialogControls(QWidget* dialog, HWND dialog_hwnd, const DialogTemplate& dialog_template,
                       DialogBaseUnits base) {
  std::vector<QWidget*> widgets;
  for (std::size_t i = 0; i < dialog_template.control_count; ++i) {
    const DialogControl& control = dialog_template.controls[i];
    QWidget* widget = control.control_class == DialogControlClass::kButton
                          ? MakeButton(dialog, dialog_hwnd, control)
                          : MakeStatic(dialog, control);
    const QRect rect = DialogRectToPixels(control.x, control.y, control.cx, control.cy, base);
    if (widget->minimumSize() == widget->maximumSize()) {
      widget->move(rect.topLeft());
    } else {
      widget->setGeometry(rect);
    }
    widget->setVisible(control.style & WS_VISIBLE);
    widgets.push_back(widget);
  }
  ConnectMnemonics(dialog, dialog_template, widgets);
}

// From now on Enter presses the default button (IDOK when there is none) and
// Escape sends IDCANCEL. Only a modal dialog answers them: a modeless window
// (the main window, the popup) leaves every key to what it shows.
void AnswerEnterAndEscape(QWidget* dialog, HWND dialog_hwnd,
                          const DialogTemplate& dialog_template) {
  int default_id = IDOK;
  for (std::size_t i = 0; i < dialog_template.control_count; ++i) {
    const DialogControl& control = dialog_template.controls[i];
    if (control.control_class == DialogControlClass::kButton && control.style & BS_DEFPUSHBUTTON) {
      default_id = control.id;
    }
  }
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    QObject::connect(new QShortcut(keys, dialog), &QShortcut::activated, dialog,
                     [dialog_hwnd, default_id] { SendCommand(dialog_hwnd, default_id, nullptr); });
  }
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), dialog), &QShortcut::activated,
                   dialog, [dialog_hwnd] { SendCommand(dialog_hwnd, IDCANCEL, nullptr); });
}

Qt::WindowFlags WindowFlagsOf(const DialogTemplate& dialog, bool owned) {
  // An owned window is a dialog to Qt, which marks it transient for its owner
  // before mapping it; one with a taskbar button of its own (WS_EX_APPWINDOW)
  // is a normal window to the window manager all the same.
  return (owned ? Qt::Dialog : Qt::Window) | FrameFlagsOf(dialog.style);
}

// Makes the template's window, hidden, with its controls: a top-level widget
// owned by the owner window (transient for it and destroyed with it), framed
// as its style says and sized in its font's dialog units. Its messages get
// DefWindowProcW until a handler is set.
HWND CreateDialogWindow(const DialogTemplate& dialog, HWND owner) {
  QWidget* owner_window = WidgetFromHandle(owner);
  if (owner_window) owner_window = owner_window->window();
  auto* window = new QWidget(owner_window, WindowFlagsOf(dialog, owner_window != nullptr));
  const QFont font = DialogFontOf(dialog.font);
  window->setFont(font);
  window->setWindowTitle(ToQString(dialog.caption));

  // The template gives the client area, placed from the owner's client area.
  const DialogBaseUnits base = BaseUnitsOf(font);
  const QRect client = DialogRectToPixels(dialog.x, dialog.y, dialog.cx, dialog.cy, base);
  window->move(owner_window ? owner_window->mapToGlobal(client.topLeft()) : client.topLeft());

  if (owner_window) MakeOwnedWindow(window, owner_window, (dialog.ex_style & WS_EX_APPWINDOW) != 0);

  const HWND hwnd = RegisterWidget(window, nullptr);
  SetWindowLongW(hwnd, GWL_STYLE, long(dialog.style & ~WS_VISIBLE));
  SetClientSize(window, client.size());
  AddDialogControls(window, hwnd, dialog, base);
  if (dialog.style & WS_SYSMENU) InstallSystemMenuShortcut(window, hwnd);
  return hwnd;
}

// A template's WS_VISIBLE shows the window once the turn of the loop that
// made it is over, unless the program showed or hid it meanwhile: a window
// shown before the page's view joins it is made anew by Qt, a second window
// for the window manager. Nothing is handled in between, so nobody sees the
// difference.
void ShowOnceCreated(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return;
  record->show_pending = true;
  QTimer::singleShot(0, record->widget.data(), [hwnd] {
    if (const WindowRecord* pending = FindWindowRecord(hwnd); pending && pending->show_pending)
      ShowWindow(hwnd, SW_SHOW);
  });
}

// The owner of a modal dialog run without a parent, as the framework picks
// it: the application's main window, the unowned top-level window above the
// active one, else the first shown unowned top-level window.
CWnd* DefaultModalOwner() {
  QWidget* window = QApplication::activeWindow();
  while (window && window->parentWidget()) window = window->parentWidget()->window();
  if (!window || !HandleOfWidget(window)) {
    window = nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
      if (!candidate->parentWidget() && candidate->isVisible() && HandleOfWidget(candidate)) {
        window = candidate;
        break;
      }
    }
  }
  return window ? CWnd::FromHandle(HandleOfWidget(window)) : nullptr;
}

}  // namespace
}  // namespace korvo::win

const CRuntimeClass CDialog::classCDialog = {"CDialog", &CWnd::classCWnd};

const CRuntimeClass* CDialog::GetRuntimeClass() const { return &classCDialog; }

CDialog::CDialog(UINT template_id, CWnd* parent) : template_id_(template_id), parent_(parent) {}

BOOL CDialog::Create(UINT template_id, CWnd* parent) {
  const DialogTemplate* dialog_template = korvo::win::FindDialogTemplate(template_id);
  if (!dialog_template) return FALSE;
  template_id_ = template_id;
  parent_ = parent;
  ended_ = false;
  const HWND hwnd =
      korvo::win::CreateDialogWindow(*dialog_template, parent ? parent->m_hWnd : nullptr);
  korvo::win::AttachWindowObject(this, hwnd);
  SendMessage(WM_INITDIALOG);
  if (dialog_template->style & WS_VISIBLE && !modal_) korvo::win::ShowOnceCreated(hwnd);
  return TRUE;
}

std::intptr_t CDialog::DoModal() {
  modal_ = true;
  modal_result_ = IDCANCEL;
  // Owned by the main window when no parent is given, and centred over it.
  CWnd* const parent = parent_;
  const BOOL created = Create(template_id_, parent ? parent : korvo::win::DefaultModalOwner());
  parent_ = parent;
  if (!created) {
    modal_ = false;
    return -1;
  }
  const HWND hwnd = m_hWnd;
  QWidget* window = korvo::win::WidgetFromHandle(hwnd);
  window->setWindowModality(Qt::ApplicationModal);
  korvo::win::AnswerEnterAndEscape(window, hwnd, *korvo::win::FindDialogTemplate(template_id_));
  CenterWindow();
  ShowWindow(SW_SHOW);
  // The dialog's own loop; it ends with EndDialog or with the window, and
  // as cancelled when the process ends meanwhile. Whether it is over is
  // looked at whenever the loop has handled what came and would wait: a
  // handler's EndDialog, a window gone under the dialog, or a deeper loop
  // that has just returned.
  {
    QEventLoop loop;
    const auto over = [this, hwnd] { return ended_ || !IsWindow(hwnd); };
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, [&loop, over] {
                       if (over()) loop.quit();
                     });
    const korvo::win::NestedLoopScope scope([this] { EndDialog(IDCANCEL); });
    if (!over()) loop.exec();
  }
  modal_ = false;
  if (IsWindow(hwnd)) DestroyWindow();
  return modal_result_;
}

void CDialog::EndDialog(int result) {
  modal_result_ = result;
  if (modal_) ended_ = true;
  ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_CLOSE:
      // The dialog manager answers a close request as the Cancel command.
      SendMessage(WM_COMMAND, IDCANCEL, 0);
      return 0;
    default:
      return CWnd::DefWindowProc(message, wparam, lparam);
  }
}

BOOL CDialog::OnCommand(WPARAM wparam, LPARAM lparam) {
  switch (LOWORD(LPARAM(wparam))) {
    case IDOK:
      OnOK();
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    default:
      return FALSE;
  }
}
