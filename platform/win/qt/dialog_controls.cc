/*
 * Builds the child widgets of a dialog from its template and turns clicks and keys into WM_COMMAND
 * messages. AddDialogControls makes and places one widget per template entry, then links mnemonics
 * in a second pass, once every widget exists. Clicks and the shortcuts of AnswerEnterAndEscape
 * both end in SendCommand, so the dialog's handler sees one kind of message whichever way the user
 * answers.
 */
#include "win/qt/dialog_controls.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <vector>

#include "win/qt/icon_table.h"
#include "win/qt/window_table.h"

namespace korvo::win {
namespace {

// The desktop's large-icon size, the size a static icon control takes.
constexpr int kLargeIconSize = 32;

// SendMessageW runs the dialog's handler before this returns. LOWORD keeps the id to 16 bits,
// which leaves the high word zero.
void SendCommand(HWND dialog_hwnd, int id, HWND control) {
  // The notification code (BN_CLICKED, 0) goes in the high word.
  SendMessageW(dialog_hwnd, WM_COMMAND, WPARAM(LOWORD(id)), reinterpret_cast<LPARAM>(control));
}

QWidget* MakeStatic(QWidget* dialog, const DialogControl& control) {
  auto* label = new QLabel(dialog);
  // The kind of static is a value in the low bits, not a flag, so it is masked and compared as a
  // whole.
  if ((control.style & 0xF) == SS_ICON) {
    // An icon id that is not found gives a null handle and so an empty icon; the label still takes
    // its 32 by 32 pixels.
    const QIcon icon = IconFromHandle(LoadIconW(nullptr, control.icon_id));
    label->setPixmap(icon.pixmap(kLargeIconSize, kLargeIconSize));
    label->setFixedSize(kLargeIconSize, kLargeIconSize);
    return label;
  }
  // Plain text keeps markup in a template's text from being rendered as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromWCharArray(control.text ? control.text : L""));
  return label;
}

QWidget* MakeButton(QWidget* dialog, HWND dialog_hwnd, const DialogControl& control) {
  auto* button =
      new QPushButton(QString::fromWCharArray(control.text ? control.text : L""), dialog);
  button->setDefault(control.style & BS_DEFPUSHBUTTON);
  // Registered before the connection is made, because the click handler captures the handle to
  // send it as the message's LPARAM.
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
    // Buttons fail the cast and are skipped here; QPushButton handles '&' in its own text.
    if (!label || (control.style & 0xF) == SS_ICON || control.style & SS_NOPREFIX) continue;
    label->setBuddy(i + 1 < widgets.size() ? widgets[i + 1] : dialog);
  }
}

}  // namespace

void AnswerEnterAndEscape(QWidget* dialog, HWND dialog_hwnd,
                          const DialogTemplate& dialog_template) {
  // Without a default button IDOK stays; with several, the last one in the template wins.
  int default_id = IDOK;
  for (std::size_t i = 0; i < dialog_template.control_count; ++i) {
    const DialogControl& control = dialog_template.controls[i];
    if (control.control_class == DialogControlClass::kButton && control.style & BS_DEFPUSHBUTTON) {
      default_id = control.id;
    }
  }
  // Qt tells the main Return key from the keypad's Enter, so each needs its own shortcut.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    QObject::connect(new QShortcut(keys, dialog), &QShortcut::activated, dialog,
                     [dialog_hwnd, default_id] { SendCommand(dialog_hwnd, default_id, nullptr); });
  }
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), dialog), &QShortcut::activated,
                   dialog, [dialog_hwnd] { SendCommand(dialog_hwnd, IDCANCEL, nullptr); });
}

void AddDialogControls(QWidget* dialog, HWND dialog_hwnd, const DialogTemplate& dialog_template,
                       DialogBaseUnits base) {
  std::vector<QWidget*> widgets;
  for (std::size_t i = 0; i < dialog_template.control_count; ++i) {
    const DialogControl& control = dialog_template.controls[i];
    QWidget* widget = control.control_class == DialogControlClass::kButton
                          ? MakeButton(dialog, dialog_hwnd, control)
                          : MakeStatic(dialog, control);
    const QRect rect = DialogRectToPixels(control.x, control.y, control.cx, control.cy, base);
    // Equal minimum and maximum sizes mark a fixed-size widget, here an icon: it takes only its
    // position from the template.
    if (widget->minimumSize() == widget->maximumSize()) {
      widget->move(rect.topLeft());
    } else {
      widget->setGeometry(rect);
    }
    widget->setVisible(control.style & WS_VISIBLE);
    // Widget i must stay the one of template control i, since ConnectMnemonics pairs them by
    // index.
    widgets.push_back(widget);
  }
  ConnectMnemonics(dialog, dialog_template, widgets);
}

}  // namespace korvo::win
