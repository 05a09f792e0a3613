// The printer the controls print on: a system printer (CUPS) or a PDF file, and the print preview window.
//
// A PDF file is written whole or not at all: the pages go into a temporary file beside the target, which
// replaces the target only when the document ends; an aborted or failed document leaves the previous file as
// it was. Failures raise EPrinter with the reason.
#pragma once

#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class QPagedPaintDevice;
class QPrinter;
class QPrintPreviewWidget;
class QSaveFile;
class TCheckedPdfOutput;

class EPrinter : public std::runtime_error {
public:
    explicit EPrinter(const QString& Msg) : std::runtime_error(Msg.toStdString()) {}
};

enum TPrinterPageOrientation { ppoPortrait, ppoLandscape };

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Where the pages go: a PDF file when not empty, else the system printer PrinterName (empty: the default).
    PROPERTY(QString, OutputFileName, outputFileName_)
    PROPERTY(QString, PrinterName, printerName_)
    // Document title for the print queue or the PDF's metadata.
    PROPERTY(QString, Title, title_)
    PROPERTY(TPrinterPageOrientation, Orientation, orientation_)
    // Dots per inch of the page device (a system printer may give another).
    PROPERTY(int, Resolution, resolution_)
    // Degrees the portrait page turns counterclockwise to give landscape, 90 or 270 (CUPS's landscape is 90).
    PROPERTY(int, OrientationAngle, orientationAngle_)
    // Paper size in millimetres (portrait); A4 by default.
    double PaperWidthMM() const { return paperW_; }
    double PaperHeightMM() const { return paperH_; }
    void SetPaperSizeMM(double Width, double Height);

    // Starts a document; raises EPrinter when the printer or the file cannot be opened.
    void BeginDoc();
    // Starts the next sheet of a running document.
    void NewPage();
    // Ends the document: the pages go to the printer, or the PDF replaces its target. Raises EPrinter when
    // that fails (the target then keeps what it had).
    void EndDoc();
    // Drops the running document; nothing is printed or written.
    void Abort();
    bool Printing() const { return printing_; }
    int PageNumber() const { return pageNumber_; }

    // While printing: the canvas of the current sheet (its pixels per inch are the device's).
    TCanvas& Canvas();
    // The printable area of a sheet in device pixels, and the device's pixels per inch.
    int PageWidth() const;
    int PageHeight() const;
    int PixelsPerInchX() const;
    int PixelsPerInchY() const;

    // Prints onto a page device another part owns (the preview's) instead of opening one; nullptr detaches.
    void AttachDevice(QPagedPaintDevice* Device);

private:
    void release();
    QPagedPaintDevice* device() const;

    QString outputFileName_;
    QString printerName_;
    QString title_;
    TPrinterPageOrientation orientation_ = ppoPortrait;
    int resolution_ = 600;
    int orientationAngle_ = 90;
    double paperW_ = 210.0;
    double paperH_ = 297.0;
    bool printing_ = false;
    int pageNumber_ = 0;
    QPagedPaintDevice* attached_ = nullptr;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<TCheckedPdfOutput> out_;  // between the PDF writer and file_
    std::unique_ptr<QPagedPaintDevice> own_;
    std::unique_ptr<TCanvas> canvas_;
};

// The program's printer object.
TPrinter& Printer();

// A window that shows the pages a painter draws and lets the user page through them. Paint is called with a
// printer attached to the preview's page device each time the pages are laid out anew.
class TPrintPreviewForm : public TForm {
public:
    explicit TPrintPreviewForm(QWidget* owner = nullptr);
    ~TPrintPreviewForm() override;

    std::function<void(TPrinter& Printer)> OnPaintPages;
    void SetOrientation(TPrinterPageOrientation Value);

    // Lays the pages out again (the first show does it by itself).
    void UpdatePreview();
    int PageCount() const;
    int CurrentPage() const;
    void SetCurrentPage(int Page);
    QPrintPreviewWidget* PreviewWidget() const { return preview_; }
    // The error of the last layout, empty when it succeeded.
    QString LastError() const { return lastError_; }

private:
    void paintRequested(QPrinter* p);
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QString lastError_;
};
