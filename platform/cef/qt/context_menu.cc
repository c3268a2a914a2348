#include "qt/context_menu.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWebEngineContextMenuRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "qt/thread_check.h"

namespace korvo::cef {
namespace {

using EditFlag = QWebEngineContextMenuRequest::EditFlag;

// Adds one of the page's own actions, whose texts come translated with the
// engine, enabled as the request says.
void AddPageAction(QMenu* menu, QWebEnginePage* page, QWebEnginePage::WebAction action,
                   bool enabled) {
  QAction* entry = page->action(action);
  entry->setEnabled(enabled);
  menu->addAction(entry);
}

// The page has no action for Delete: the Delete key does the same in the
// field, which has the focus back once the menu is gone.
void PressDelete(QWebEngineView* view) {
  QWidget* target = view->focusProxy();
  if (!target) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  QCoreApplication::sendEvent(target, &release);
}

// Undo, Redo | Cut, Copy, Paste, Delete | Select all, each as the field allows.
void AddEditingEntries(QMenu* menu, QWebEngineView* view,
                       QWebEngineContextMenuRequest::EditFlags flags) {
  QWebEnginePage* page = view->page();
  AddPageAction(menu, page, QWebEnginePage::Undo, flags.testFlag(EditFlag::CanUndo));
  AddPageAction(menu, page, QWebEnginePage::Redo, flags.testFlag(EditFlag::CanRedo));
  menu->addSeparator();
  AddPageAction(menu, page, QWebEnginePage::Cut, flags.testFlag(EditFlag::CanCut));
  AddPageAction(menu, page, QWebEnginePage::Copy, flags.testFlag(EditFlag::CanCopy));
  AddPageAction(menu, page, QWebEnginePage::Paste, flags.testFlag(EditFlag::CanPaste));
  QAction* remove = menu->addAction(QCoreApplication::translate("QLineEdit", "Delete"), view,
                                    [view] { PressDelete(view); });
  remove->setEnabled(flags.testFlag(EditFlag::CanDelete));
  menu->addSeparator();
  AddPageAction(menu, page, QWebEnginePage::SelectAll, flags.testFlag(EditFlag::CanSelectAll));
}

// Back, Forward | Print | View source. Back and Forward keep the page's own
// state, which follows its history.
void AddPageEntries(QMenu* menu, QWebEnginePage* page) {
  menu->addAction(page->action(QWebEnginePage::Back));
  menu->addAction(page->action(QWebEnginePage::Forward));
  menu->addSeparator();
  // The page's own print path, as if the page had called it.
  menu->addAction(QCoreApplication::translate("QPrintDialog", "Print"), page,
                  [page] { page->runJavaScript(QStringLiteral("window.print()")); });
  menu->addSeparator();
  menu->addAction(page->action(QWebEnginePage::ViewSource));
}

QMenu* MakeMenu(QWebEngineView* view, const QWebEngineContextMenuRequest& request) {
  auto* menu = new QMenu(view);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (request.isContentEditable()) {
    AddEditingEntries(menu, view, request.editFlags());
  } else if (!request.selectedText().isEmpty()) {
    AddPageAction(menu, view->page(), QWebEnginePage::Copy,
                  request.editFlags().testFlag(EditFlag::CanCopy));
  } else {
    AddPageEntries(menu, view->page());
  }
  return menu;
}

}  // namespace

void UseContextMenu(QWebEngineView* view) {
  // The view then signals each request of the page instead of showing Qt's menu.
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, view,
                   [view](const QPoint& position) {
                     REQUIRE_UI_THREAD();
                     const QWebEngineContextMenuRequest* request = view->lastContextMenuRequest();
                     if (request) MakeMenu(view, *request)->popup(view->mapToGlobal(position));
                   });
}

}  // namespace korvo::cef
