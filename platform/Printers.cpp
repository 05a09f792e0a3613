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

namespace {

QPageLayout layoutFor(double wMM, double hMM, TPrinterPageOrientation o)
{
    const QPageSize size(QSizeF(wMM, hMM), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, o == ppoLandscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

}  // namespace

TPrinter::TPrinter() = default;

TPrinter::~TPrinter()
{
    if (printing_) Abort();
}

void TPrinter::SetPaperSizeMM(double Width, double Height)
{
    if (Width > 0 && Height > 0) paperW_ = Width, paperH_ = Height;
}

QPagedPaintDevice* TPrinter::device() const { return attached_ ? attached_ : own_.get(); }

void TPrinter::AttachDevice(QPagedPaintDevice* Device)
{
    if (printing_) Abort();
    attached_ = Device;
}

void TPrinter::BeginDoc()
{
    if (printing_) throw EPrinter(QStringLiteral("Printing in progress"));
    pageNumber_ = 0;
    if (!attached_) {
        if (!outputFileName_.isEmpty()) {
            auto file = std::make_unique<QSaveFile>(outputFileName_);
            if (!file->open(QIODevice::WriteOnly))
                throw EPrinter(QStringLiteral("Cannot create file \"%1\": %2").arg(outputFileName_, file->errorString()));
            auto pdf = std::make_unique<QPdfWriter>(file.get());
            pdf->setResolution(resolution_);
            pdf->setPageLayout(layoutFor(paperW_, paperH_, orientation_));
            pdf->setTitle(title_);
            pdf->setCreator(QStringLiteral("ZE40318 Configurator"));
            file_ = std::move(file);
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
        pr->setPageOrientation(orientation_ == ppoLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    canvas_ = std::make_unique<TCanvas>(device());
    canvas_->SetPixelsPerInch(PixelsPerInchX(), PixelsPerInchY());
    bool active = false;
    canvas_->PaintWithQt([&](QPainter& p) { active = p.isActive(); });
    if (!active) {
        release();
        throw EPrinter(QStringLiteral("Printer selected is not valid"));
    }
    printing_ = true;
    pageNumber_ = 1;
}

void TPrinter::NewPage()
{
    if (!printing_) throw EPrinter(QStringLiteral("Printer is not currently printing"));
    if (!device()->newPage()) throw EPrinter(QStringLiteral("Cannot start a new page"));
    ++pageNumber_;
}

void TPrinter::EndDoc()
{
    if (!printing_) throw EPrinter(QStringLiteral("Printer is not currently printing"));
    printing_ = false;
    canvas_.reset();  // ends the painter: the document is complete
    QString error;
    if (file_) {
        own_.reset();
        if (!file_->commit()) error = QStringLiteral("Cannot write file \"%1\": %2").arg(outputFileName_, file_->errorString());
    }
    release();
    if (!error.isEmpty()) throw EPrinter(error);
}

void TPrinter::Abort()
{
    printing_ = false;
    if (auto* pr = dynamic_cast<QPrinter*>(own_.get())) pr->abort();
    canvas_.reset();
    own_.reset();
    if (file_) file_->cancelWriting();
    release();
}

void TPrinter::release()
{
    canvas_.reset();
    if (!attached_) own_.reset();
    file_.reset();
}

TCanvas& TPrinter::Canvas()
{
    if (!canvas_) throw EPrinter(QStringLiteral("Printer is not currently printing"));
    return *canvas_;
}

int TPrinter::PageWidth() const
{
    if (QPagedPaintDevice* d = device()) return d->width();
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
    printer_->setPageOrientation(Value == ppoLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPrintPreviewForm::paintRequested(QPrinter* p)
{
    lastError_.clear();
    if (!OnPaintPages) return;
    TPrinter target;
    target.AttachDevice(p);
    target.SetOrientation(p->pageLayout().orientation() == QPageLayout::Landscape ? ppoLandscape : ppoPortrait);
    try {
        OnPaintPages(target);
    } catch (const std::exception& e) {
        // The preview shows what was drawn; the reason stays for the caller.
        lastError_ = QString::fromStdString(e.what());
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
