// CDialog: modeless and modal dialogs from the templates of the resources.
#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

#include "win/qt/dialog_controls.h"
#include "win/qt/dialog_window.h"
#include "win/qt/module_resources.h"
#include "win/qt/window_objects.h"
#include "win/qt/window_table.h"

const CRuntimeClass CDialog::classCDialog = {"CDialog", &CWnd::classCWnd};

const CRuntimeClass* CDialog::GetRuntimeClass() const { return &classCDialog; }

CDialog::CDialog(UINT template_id, CWnd* parent) : template_id_(template_id), parent_(parent) {}

BOOL CDialog::Create(UINT template_id, CWnd* parent) {
  const DialogTemplate* dialog_template = korvo::win::FindDialogTemplate(template_id);
  if (!dialog_template) return FALSE;
  template_id_ = template_id;
  parent_ = parent;
  // Cleared so that the object can run again after an earlier EndDialog.
  ended_ = false;
  const HWND hwnd =
      korvo::win::CreateDialogWindow(*dialog_template, parent ? parent->m_hWnd : nullptr);
  // Attaching sets m_hWnd and the message handler; without it WM_INITDIALOG would not reach
  // OnInitDialog.
  korvo::win::AttachWindowObject(this, hwnd);
  SendMessage(WM_INITDIALOG);
  if (dialog_template->style & WS_VISIBLE && !modal_) ShowWindow(SW_SHOW);
  return TRUE;
}

std::intptr_t CDialog::DoModal() {
  // Set before Create, so that an EndDialog called from OnInitDialog already counts and the loop
  // below is not entered.
  modal_ = true;
  // The answer when the window is destroyed without EndDialog.
  modal_result_ = IDCANCEL;
  if (!Create(template_id_, parent_)) {
    modal_ = false;
    return -1;
  }
  // A local copy, because DestroyWindow clears m_hWnd while the loop still has to ask about this
  // window.
  const HWND hwnd = m_hWnd;
  QWidget* window = korvo::win::WidgetFromHandle(hwnd);
  // Qt applies a change of modality only when the window is next shown, so this comes before
  // ShowWindow.
  window->setWindowModality(Qt::ApplicationModal);
  korvo::win::AnswerEnterAndEscape(window, hwnd, *korvo::win::FindDialogTemplate(template_id_));
  ShowWindow(SW_SHOW);
  // The dialog's own loop; it ends with EndDialog or with the window.
  while (!ended_ && IsWindow(hwnd)) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  modal_ = false;
  if (IsWindow(hwnd)) DestroyWindow();
  return modal_result_;
}

// Hides the window but does not destroy it. For a modal dialog the flag ends the loop in DoModal,
// which then destroys the window; a modeless dialog keeps its hidden window.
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
  // Only the id in the low word counts: a wparam of 0x00010002 is still IDCANCEL (2), whatever the
  // notification code.
  switch (LOWORD(LPARAM(wparam))) {
    case IDOK:
      OnOK();
      return TRUE;
    case IDCANCEL:
      OnCancel();
      return TRUE;
    default:
      // Lets CWnd::WindowProc pass the command on to DefWindowProc.
      return FALSE;
  }
}
