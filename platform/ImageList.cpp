// Image list: images of one size drawn by number.
#include "platform/ImageList.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

TImageList::TImageList(int AWidth, int AHeight)
    : FWidth(std::clamp(AWidth, 1, 1024)), FHeight(std::clamp(AHeight, 1, 1024))
{
}

TImageList::~TImageList()
{
    // A holder told first may drop another holder's handle: each one is locked just before it is told.
    const std::vector<std::weak_ptr<TImageListRemoved>> holders = std::move(FHolders);
    for (const auto& h : holders)
        if (const TImageListFreeNotification n = h.lock()) (*n)(this);
}

TImageListFreeNotification TImageList::FreeNotification(TImageListRemoved Removed) const
{
    std::erase_if(FHolders, [](const std::weak_ptr<TImageListRemoved>& h) { return h.expired(); });
    auto n = std::make_shared<TImageListRemoved>(std::move(Removed));
    FHolders.push_back(n);
    return n;
}

void TImageList::SetSize(int AWidth, int AHeight)
{
    FWidth = std::clamp(AWidth, 1, 1024);
    FHeight = std::clamp(AHeight, 1, 1024);
    FImages.clear();
}

int TImageList::Add(const TBitmap& Image)
{
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(Image);
    FImages.push_back(std::move(copy));
    return Count() - 1;
}

void TImageList::Draw(TCanvas& Canvas, int X, int Y, int Index, bool Enabled) const
{
    if (Index < 0 || Index >= Count()) return;
    if (!Enabled) {
        drawDisabled(Canvas, X, Y, *FImages[static_cast<std::size_t>(Index)]);
        return;
    }
    const bool hadClip = Canvas.HasClip();
    const TRect box = Canvas.ClipBox();
    Canvas.IntersectClipRect(TRect{X, Y, X + FWidth, Y + FHeight});
    Canvas.Draw(X, Y, *FImages[static_cast<std::size_t>(Index)]);
    Canvas.ResetClip();
    if (hadClip) Canvas.IntersectClipRect(box);
}

void TImageList::drawDisabled(TCanvas& Canvas, int X, int Y, const TBitmap& Image) const
{
    // The image with its transparency, cut to the list's size, then greyed as the widget style greys a
    // disabled icon.
    QImage source(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    {
        TCanvas c(&source);
        c.Draw(0, 0, Image);
    }
    QPixmap pixmap = QPixmap::fromImage(source);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QStyleOption opt;
        opt.palette = QApplication::palette();
        pixmap = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &opt);
    }
    Canvas.PaintWithQt([&](QPainter& p) { p.drawPixmap(X, Y, pixmap); });
}
