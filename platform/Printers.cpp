// The printer over Qt Print Support (system printers through CUPS, PDF files through QPdfWriter on a
// QSaveFile) and the print preview window over QPrintPreviewWidget.
#include "platform/Printers.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

// Passes the PDF writer's bytes on to the file and keeps the first write that did not go through whole: the
// PDF engine does not look at what its writes return, and a write cut short by a full disk sets no error.
class TCheckedPdfOutput : public QIODevice {
public:
    // Opens itself at once, so the PDF writer finds a device ready for writing. File is held by
    // reference and must outlive this object.
    explicit TCheckedPdfOutput(QFileDevice& File) : file_(File) { open(QIODevice::WriteOnly); }
    qint64 Written() const { return written_; }
    // The system's words for the failure of the last call on File (Qt does not always keep them).
    static QString Reason(const QFileDevice& File)
    {
        // Meaningful only if errno was set to 0 just before the failing call, as writeData and
        // EndDoc do; otherwise an older error would be reported.
        if (errno != 0) return QString::fromLocal8Bit(std::strerror(errno));
        return File.error() != QFileDevice::NoError ? File.errorString() : QStringLiteral("Write failed");
    }
    QString Error() const { return error_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Len) override
    {
        // After the first failure every later block is refused, so nothing is written behind a gap
        // and the first reason is kept.
        if (!error_.isEmpty()) return -1;
        for (qint64 done = 0; done < Len;) {
            errno = 0;
            const qint64 n = file_.write(Data + done, Len - done);
            // Zero counts as a failure too, or the loop would not end. A short write is continued:
            // if 1000 of 4096 bytes go through, the next call offers the remaining 3096.
            if (n <= 0) {
                error_ = Reason(file_);
                return -1;
            }
            done += n;
        }
        // Counts whole blocks only; EndDoc compares the sum with the size of the file.
        written_ += Len;
        return Len;
    }

private:
    QFileDevice& file_;
    qint64 written_ = 0;
    QString error_;
};

namespace {

QPageLayout layoutFor(double wMM, double hMM, TPrinterPageOrientation o)
{
    // Width and height are those of the upright sheet; the landscape layout swaps them. ExactMatch
    // keeps a nearly standard size from being replaced by the standard one.
    const QPageSize size(QSizeF(wMM, hMM), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, o == ppoLandscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

}  // namespace

TPrinter::TPrinter() = default;

TPrinter::~TPrinter()
{
    // A document still open is discarded, not finished, so an unfinished PDF does not replace the
    // target file.
    if (printing_) Abort();
}

void TPrinter::SetPaperSizeMM(double Width, double Height)
{
    // Both sides change or neither does. The values reach a device when BeginDoc creates one.
    if (Width > 0 && Height > 0) paperW_ = Width, paperH_ = Height;
}

// Null when nothing is attached and no document is open; the size and resolution getters then
// calculate from the settings.
QPagedPaintDevice* TPrinter::device() const { return attached_ ? attached_ : own_.get(); }

void TPrinter::AttachDevice(QPagedPaintDevice* Device)
{
    // Must run before attached_ changes, because release() looks at it to decide about own_. The
    // attached device is not owned and has to outlive its use here; null switches back to the
    // printer's own output.
    if (printing_) Abort();
    attached_ = Device;
}

// Chooses the attached device, a PDF file or a system printer, in that order. The new objects stay
// in locals until they are set up, and printing_ is set last, so a failure leaves no document
// open.
void TPrinter::BeginDoc()
{
    if (printing_) throw EPrinter(QStringLiteral("Printing in progress"));
    pageNumber_ = 0;
    if (!attached_) {
        if (!outputFileName_.isEmpty()) {
            auto file = std::make_unique<QSaveFile>(outputFileName_);
            if (!file->open(QIODevice::WriteOnly))
                throw EPrinter(QStringLiteral("Cannot create file \"%1\": %2").arg(outputFileName_, file->errorString()));
            auto out = std::make_unique<TCheckedPdfOutput>(*file);
            auto pdf = std::make_unique<QPdfWriter>(out.get());
            pdf->setResolution(resolution_);
            pdf->setPageLayout(layoutFor(paperW_, paperH_, orientation_));
            pdf->setTitle(title_);
            pdf->setCreator(QStringLiteral("ZE40318 Configurator"));
            // The writer points to the output and the output to the file. Moving the unique_ptrs
            // does not move the objects, so those links stay valid.
            file_ = std::move(file);
            out_ = std::move(out);
            own_ = std::move(pdf);
        } else {
            const QPrinterInfo info =
                printerName_.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName_);
            if (info.isNull()) {
                throw EPrinter(printerName_.isEmpty()
                                   ? QStringLiteral("There is no default printer currently selected")
                                   : QStringLiteral("Printer \"%1\" is not available").arg(printerName_));
            }
            auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::NativeFormat);
            p->setDocName(title_);
            p->setPageLayout(layoutFor(paperW_, paperH_, orientation_));
            own_ = std::move(p);
        }
    } else if (auto* pr = dynamic_cast<QPrinter*>(attached_)) {
        // Only the orientation is applied to an attached printer; paper size, title and resolution
        // remain as its owner set them.
        pr->setPageOrientation(orientation_ == ppoLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    // Created after the page layout is set, since painting starts on that layout. The callback
    // below shows whether a painter could really be started on the device.
    canvas_ = std::make_unique<TCanvas>(device());
    canvas_->SetPixelsPerInch(PixelsPerInchX(), PixelsPerInchY());
    bool active = false;
    canvas_->PaintWithQt([&](QPainter& p) { active = p.isActive(); });
    if (!active) {
        // A PDF whose first bytes could not be written says why.
        const QString why = out_ && !out_->Error().isEmpty()
                                ? QStringLiteral("Cannot write file \"%1\": %2").arg(outputFileName_, out_->Error())
                                : QStringLiteral("Printer selected is not valid");
        if (file_) file_->cancelWriting();
        release();
        throw EPrinter(why);
    }
    printing_ = true;
    pageNumber_ = 1;
}

void TPrinter::NewPage()
{
    if (!printing_) throw EPrinter(QStringLiteral("Printer is not currently printing"));
    // The count goes up only once the device has accepted the page. Drawing continues on the same
    // canvas.
    if (!device()->newPage()) throw EPrinter(QStringLiteral("Cannot start a new page"));
    ++pageNumber_;
}

void TPrinter::EndDoc()
{
    if (!printing_) throw EPrinter(QStringLiteral("Printer is not currently printing"));
    // Cleared before anything can fail, so the printer can begin another document even when this
    // call throws.
    printing_ = false;
    canvas_.reset();  // ends the painter: the document is complete
    QString error;
    if (file_) {
        // The writer goes before the output is examined, so nothing can write to it any more.
        own_.reset();
        // The whole document must be in the temporary file before it replaces the target: a write that failed
        // on the way, a last block that does not reach the disk, or fewer bytes on disk than were written.
        QString why = out_->Error();
        errno = 0;
        if (why.isEmpty() && (!file_->flush() || file_->error() != QFileDevice::NoError))
            why = TCheckedPdfOutput::Reason(*file_);
        if (why.isEmpty() && file_->size() != out_->Written())
            why = QStringLiteral("%1 of %2 bytes written").arg(file_->size()).arg(out_->Written());
        // After a cancelled write the temporary file is dropped and an existing target stays as it
        // was.
        if (!why.isEmpty()) file_->cancelWriting();
        else if (!file_->commit()) why = file_->errorString();
        if (!why.isEmpty()) error = QStringLiteral("Cannot write file \"%1\": %2").arg(outputFileName_, why);
    }
    release();
    if (!error.isEmpty()) throw EPrinter(error);
}

void TPrinter::Abort()
{
    printing_ = false;
    // The job must be aborted before the canvas goes, because ending the painter would complete
    // the document. An attached device is not aborted. Each step tolerates null, so calling this
    // with no document open does no harm.
    if (auto* pr = dynamic_cast<QPrinter*>(own_.get())) pr->abort();
    canvas_.reset();
    own_.reset();
    if (file_) file_->cancelWriting();
    release();
}

void TPrinter::release()
{
    // The order follows the dependencies: the canvas paints on own_, own_ writes to out_, and out_
    // refers to file_.
    canvas_.reset();
    if (!attached_) own_.reset();
    out_.reset();
    file_.reset();
}

// The reference is valid until EndDoc or Abort destroys the canvas.
TCanvas& TPrinter::Canvas()
{
    if (!canvas_) throw EPrinter(QStringLiteral("Printer is not currently printing"));
    return *canvas_;
}

int TPrinter::PageWidth() const
{
    if (QPagedPaintDevice* d = device()) return d->width();
    // Without a device the width follows from paper and resolution: 210 mm at 600 dpi is 600 * 210
    // / 25.4 = 4960.6, so 4961 pixels. Landscape takes the paper's height instead, matching
    // layoutFor.
    return static_cast<int>(std::lround(resolution_ * (orientation_ == ppoLandscape ? paperH_ : paperW_) / 25.4));
}

int TPrinter::PageHeight() const
{
    if (QPagedPaintDevice* d = device()) return d->height();
    return static_cast<int>(std::lround(resolution_ * (orientation_ == ppoLandscape ? paperW_ : paperH_) / 25.4));
}

int TPrinter::PixelsPerInchX() const
{
    if (QPagedPaintDevice* d = device()) return d->logicalDpiX();
    return resolution_;
}

int TPrinter::PixelsPerInchY() const
{
    if (QPagedPaintDevice* d = device()) return d->logicalDpiY();
    return resolution_;
}

TPrinter& Printer()
{
    static TPrinter printer;
    return printer;
}

// ---------------------------------------------------------------------------------------------------------
// Preview

TPrintPreviewForm::TPrintPreviewForm(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("PrintPreview"));
    SetCaption(QStringLiteral("Print preview"));
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // A4 upright. This printer gives the preview its page layout and is the device later passed to
    // paintRequested.
    printer_->setPageLayout(layoutFor(210.0, 297.0, ppoPortrait));
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { paintRequested(p); });

    auto* prev = new QPushButton(QStringLiteral("<"), this);
    auto* next = new QPushButton(QStringLiteral(">"), this);
    auto* label = new QLabel(this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto showPage = [this, label] {
        label->setText(QStringLiteral("%1 / %2").arg(preview_->currentPage()).arg(preview_->pageCount()));
    };
    // Both buttons may ask for a page outside the document; SetCurrentPage ignores that, so they
    // need no disabling at the ends.
    connect(prev, &QPushButton::clicked, this, [this] { SetCurrentPage(CurrentPage() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { SetCurrentPage(CurrentPage() + 1); });
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, showPage);
    connect(close, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(prev);
    bar->addWidget(label);
    bar->addWidget(next);
    bar->addStretch(1);
    bar->addWidget(close);
    auto* box = new QVBoxLayout(this);
    box->addLayout(bar);
    box->addWidget(preview_, 1);
    resize(640, 800);
}

TPrintPreviewForm::~TPrintPreviewForm() = default;

void TPrintPreviewForm::SetOrientation(TPrinterPageOrientation Value)
{
    // Changes the layout only; UpdatePreview has the pages drawn again.
    printer_->setPageOrientation(Value == ppoLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPrintPreviewForm::paintRequested(QPrinter* p)
{
    lastError_.clear();
    if (!OnPaintPages) return;
    TPrinter target;
    target.AttachDevice(p);
    // Needed because BeginDoc applies the TPrinter's own orientation to an attached printer and
    // could otherwise turn a landscape preview back.
    target.SetOrientation(p->pageLayout().orientation() == QPageLayout::Landscape ? ppoLandscape : ppoPortrait);
    // This runs inside a Qt signal, which an exception must not leave.
    try {
        OnPaintPages(target);
    } catch (const std::exception& e) {
        // The preview shows what was drawn; the reason stays for the caller.
        lastError_ = QString::fromStdString(e.what());
        // As p is attached, Abort ends the painting without aborting p, so the pages drawn so far
        // remain.
        if (target.Printing()) target.Abort();
    }
}

void TPrintPreviewForm::UpdatePreview() { preview_->updatePreview(); }

int TPrintPreviewForm::PageCount() const { return preview_->pageCount(); }

int TPrintPreviewForm::CurrentPage() const { return preview_->currentPage(); }

void TPrintPreviewForm::SetCurrentPage(int Page)
{
    if (Page >= 1 && Page <= preview_->pageCount()) preview_->setCurrentPage(Page);
}
