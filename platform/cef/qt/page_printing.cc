#include "qt/page_printing.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWebEngineView>

#include "qt/download_file_name.h"
#include "qt/owned_dialog.h"
#include "qt/thread_check.h"
#include "win/shellapi.h"

namespace korvo::cef {
namespace {

// Where "Print to File (PDF)" writes unless the user says otherwise: the
// downloads folder, the file named after the page's title, "page" when it has
// none. The page chooses its title, so it is made a plain file name.
QString DefaultPdfPath(const QWebEngineView& view) {
  QString title = view.title();
  // Without a title element the engine shows the page's address instead, or
  // a file page's file name.
  if (view.url().toString().contains(title)) title.clear();
  // A slash in a title separates words, not folders.
  title.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
  const QString name = title.trimmed().isEmpty() ? QStringLiteral("page") : title;
  return QDir(QString::fromStdWString(GetDownloadsFolderPath()))
      .filePath(SafeDownloadFileName(name + QStringLiteral(".pdf")));
}

}  // namespace

PagePrinting::PagePrinting(QWebEngineView* view) : view_(view) {}

PagePrinting::~PagePrinting() {
  // The dialog works on the printer until it goes.
  delete dialog_.data();
  // The engine's printing thread may still draw into it: Qt wants it kept
  // until the print has finished, which a view that is gone never reports.
  if (printing_) static_cast<void>(printer_.release());
}

void PagePrinting::Print() {
  REQUIRE_UI_THREAD();
  if (!view_ || dialog_ || printing_) return;
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setDocName(view_->title());
  // A default printer set up in CUPS comes first; without one the dialog
  // offers the file.
  if (QPrinterInfo::defaultPrinterName().isEmpty())
    printer_->setOutputFileName(DefaultPdfPath(*view_));
  dialog_ = new QPrintDialog(printer_.get(), view_->window());
  dialog_->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog_, &QDialog::accepted, view_, [this] { PrintAccepted(); });
  ShowOwnedDialog(dialog_);
}

void PagePrinting::Cancel() {
  if (dialog_) dialog_->reject();
}

void PagePrinting::PrintAccepted() {
  REQUIRE_UI_THREAD();
  printing_ = true;
  const auto finished = [this] { printing_ = false; };
  // Qt draws the pages onto a printer as pictures; a PDF file the engine
  // writes itself keeps the page's text.
  if (printer_->outputFormat() == QPrinter::PdfFormat) {
    QObject::connect(view_, &QWebEngineView::pdfPrintingFinished, view_, finished,
                     Qt::SingleShotConnection);
    view_->printToPdf(printer_->outputFileName(), printer_->pageLayout(), printer_->pageRanges());
  } else {
    QObject::connect(view_, &QWebEngineView::printFinished, view_, finished,
                     Qt::SingleShotConnection);
    view_->print(printer_.get());
  }
}

}  // namespace korvo::cef
