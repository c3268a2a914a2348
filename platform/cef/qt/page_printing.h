// Printing a page: its window.print(), and the right-click menu's Print that
// calls it, open Qt's print dialog over the page's window, and the page is
// printed as shown once the user accepts. The engine lets the request be
// answered later, so the dialog runs without a loop of its own and the pages
// go on while it is open.
#pragma once

#include <QPointer>
#include <memory>

class QPrintDialog;
class QPrinter;
class QWebEngineView;

namespace korvo::cef {

// One per page. Used on the main thread only.
class PagePrinting {
 public:
  // The view shows the page and prints it; its window owns the dialog.
  explicit PagePrinting(QWebEngineView* view);
  ~PagePrinting();

  // Opens the print dialog, unless one is open or a print is under way: a
  // page calling print() again meanwhile gets no second dialog.
  void Print();
  // Answers an open print dialog as cancelled: nothing is printed.
  void Cancel();

 private:
  void PrintAccepted();

  const QPointer<QWebEngineView> view_;
  // The dialog's and the print's; made for each request, kept until the next.
  std::unique_ptr<QPrinter> printer_;
  QPointer<QPrintDialog> dialog_;  // deleted once closed
  bool printing_ = false;
};

}  // namespace korvo::cef
