#include "qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "qt/owned_windows.h"
#include "qt/window_registry.h"

namespace korvo::win {
namespace {

// The application's windows that are on screen. Qt lists hidden ones too:
// the engine's offscreen windows, menus not open, windows on their way out.
QObjectList ShownWindows() {
  QObjectList shown;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (!window->isVisible() || window->type() == Qt::Popup || window->type() == Qt::Desktop)
      continue;
    if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object())
      shown.append(root->object());
  }
  return shown;
}

class ApplicationAccessible : public QAccessibleApplication {
 public:
  int childCount() const override { return int(ShownWindows().size()); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child ? int(ShownWindows().indexOf(child->object())) : -1;
  }
  QAccessibleInterface* child(int index) const override {
    const QObjectList shown = ShownWindows();
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index])
                                              : nullptr;
  }
};

// Qt takes a plain top-level widget for a client area ("filler"), which a
// screen reader does not announce as a window.
QAccessibleInterface* WindowAccessible(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String("QApplication") && object == qApp)
    return new ApplicationAccessible;
  if (class_name != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (!widget->isWindow() || !HandleOfWidget(widget)) return nullptr;
  return new QAccessibleWidget(widget,
                               IsOwnedDialog(widget) ? QAccessible::Dialog : QAccessible::Window);
}

}  // namespace

void ExposeWindowsToAssistiveTechnology() {
  QAccessible::installFactory(WindowAccessible);
  // Qt may have made the application's interface already, as it started.
  QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
  if (application && !dynamic_cast<ApplicationAccessible*>(application)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(application));
    QAccessible::queryAccessibleInterface(qApp);
  }
}

}  // namespace korvo::win
