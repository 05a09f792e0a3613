// The grid's own pop-up windows: the hint window for cell hints (plain, mini-HTML with the grid's pictures,
// or wide text) and the balloon window with its icon and title. Both open without taking the focus and are
// kept on the monitor they open on.
#pragma once

#include "controls/foundation/AsgHTMLE.h"
#include "controls/foundation/PictureContainer.h"
#include "platform/Graphics.h"
#include "platform/ImageList.h"
#include "platform/Types.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class TZurIrovodUdav;

// Where a window of Window's size and place goes on Monitor: moved left so that its right edge lies 2 pixels
// inside the monitor when it reaches beyond it, and up likewise for its bottom. Its left or top edge may then
// lie outside the monitor (a window wider than the monitor keeps its right edge inside).
TRect placeHintOnMonitor(const TRect& Window, const TRect& Monitor);
// The available area of the monitor nearest to P (screen coordinates).
TRect monitorNearest(TPoint P);

class THTMLHintWindow : public QWidget {
public:
    explicit THTMLHintWindow(QWidget* AParent = nullptr);

    // With a grid as AData the window takes that grid's cell images and picture container; then ActivateHint.
    void ActivateHintData(const TRect& Rect, const QString& AHint, QObject* AData);
    // Measures AHint in a box 1008 pixels wide from Rect's top-left, sizes itself to it (wide text 8, other
    // text 16 pixels wider; 4 pixels taller), keeps on the monitor and shows without activation.
    void ActivateHint(const TRect& Rect, const QString& AHint);
    // The plain hint window's way: AHint as it stands, wrapped at MaxWidth (0: 1008), 6 pixels wider and
    // 2 taller than the text, kept on the monitor and shown without activation.
    void ActivatePlainHint(const TRect& Rect, const QString& AHint, int MaxWidth);
    bool IsPlain() const { return FPlain; }
    // (0, 0, width, height) of AHint measured in a box MaxWidth wide, nothing added.
    TRect CalcHintRect(int MaxWidth, const QString& AHint, QObject* AData);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    QString Caption() const { return FCaption; }
    // The decoded text of a wide hint (empty for any other).
    QString WideCaption() const { return FWideCaption; }
    int TextWidth() const { return FTextWidth; }
    int TextHeight() const { return FTextHeight; }
    const TImageList* Images() const { return FImages; }
    TPictureContainer* PictureContainer() const { return FPictureContainer.data(); }
    // The monitor area the window keeps to; tests give one of their own (empty: the nearest monitor's).
    void SetMonitorOverride(const TRect& Value) { FMonitorOverride = Value; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    // Measures Text in a box Width wide into FTextWidth/FTextHeight; true for a wide text.
    bool measure(const QString& Text, int Width);
    void takeImagesOf(QObject* AData);
    void setOptions(THTMLPaintOptions& O) const;

    // The grid the pictures come from: once it is gone its image list and cache are not touched.
    QPointer<QObject> FSource;
    const TImageList* FImages = nullptr;
    QPointer<TPictureContainer> FPictureContainer;
    THTMLPictureCache* FPictureCache = nullptr;
    int FTextHeight = 0;
    int FTextWidth = 0;
    QString FWideCaption;
    QString FCaption;
    bool FPlain = false;
    TColor FColor = clInfoBk;
    TRect FMonitorOverride{0, 0, 0, 0};
};

// The balloon: an icon (0 none, 1 information, 2 warning, 3 error) beside a bold title, the text below, in
// the settings' colours where they are not clNone, and with the alpha 255 - Transparency.
class TBalloonWindow : public QWidget {
public:
    explicit TBalloonWindow(QWidget* AParent = nullptr);

    // Fills the balloon and shows it below-right of At (screen coordinates), kept on the monitor.
    void ShowBalloon(TPoint At, const QString& Title, const QString& Text, int Icon, TColor TextColor,
                     TColor BackgroundColor, int MaxWidth);
    QString Title() const { return FTitle; }
    QString Text() const { return FText; }
    int Icon() const { return FIcon; }
    TColor ShownBackgroundColor() const { return FBack; }
    TColor ShownTextColor() const { return FFore; }
    void SetMonitorOverride(const TRect& Value) { FMonitorOverride = Value; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QString FTitle;
    QString FText;
    int FIcon = 0;
    TColor FBack = clInfoBk;
    TColor FFore = clInfoText;
    int FMaxWidth = 300;
    TRect FMonitorOverride{0, 0, 0, 0};
};
