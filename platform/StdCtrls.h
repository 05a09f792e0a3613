// Labels, link labels, shapes and panels.
#pragma once

#include "platform/Controls.h"
#include "platform/Graphics.h"  // ToQColor, ColorToRGB

#include <QFrame>
#include <QLabel>

enum TEllipsisPosition { epNone, epEndEllipsis };

class TLabel : public TControlT<QLabel> {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    // Labels size themselves to their caption, as the class library's labels do by default.
    void SetCaption(const QString& c);
    // Turning it on sizes the label at once.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool a);
    // With epEndEllipsis a caption wider than a label that does not size itself ends in "…" at its edge.
    TEllipsisPosition EllipsisPosition() const { return ellipsis_; }
    void SetEllipsisPosition(TEllipsisPosition e);
    // What the label shows of its caption.
    QString ShownCaption() const;

    TNotifyEvent OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool autoSize_ = true;
    TEllipsisPosition ellipsis_ = epNone;
};

// A label whose caption holds HTML anchors; a click on one reports its link.
enum TSysLinkType { sltURL, sltID };

class TLinkLabel : public TControlT<QLabel> {
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c);

    std::function<void(TObject* Sender, const QString& Link, TSysLinkType LinkType)> OnLinkClick;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
enum TBrushStyleSimple { bssSolid, bssClear };

// A painted rectangle outline (and fill), used for frames and rules on windows.
class TShape : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr);
    TColor PenColor = clBlack;
    TColor BrushColor = clWhite;
    TBrushStyleSimple BrushStyle = bssSolid;
    TShapeType Shape = stRectangle;

protected:
    void paintEvent(QPaintEvent* e) override;
};

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TControlT<QFrame> {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut b);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut b);

private:
    void applyBevels();
    QString caption_;
    QLabel* label_ = nullptr;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
};
