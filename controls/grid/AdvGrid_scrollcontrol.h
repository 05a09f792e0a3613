// The grid's small painted widgets: the thin scroll controls of the Metro scroll style and the floating
// header button shown while a column or row is moved.
#pragma once

#include "platform/Graphics.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class TZurIrovodUdav;

enum TScrollDirection : std::uint8_t { sdVertical = 0, sdHorizontal = 1 };
// The directions wheel-click panning moves in.
enum TIntelliPan : std::uint8_t { ipVertical = 0, ipHorizontal = 1, ipBoth = 2, ipNone = 3 };

// A thin scroll bar painted over the grid's cells: only a thumb, no arrows and no groove, so the cells stay
// visible around it. A press before or after the thumb pages, a drag of the thumb scrolls. Its owner is the
// grid; it keeps itself on the grid's right (vertical) or bottom (horizontal) edge.
class TScrollControl : public QWidget {
public:
    TScrollControl(TZurIrovodUdav* AOwner, TScrollDirection ADirection);

    TColor Color() const { return FColor; }
    // Stores the colour and repaints when it changed; an explicit colour wins over the grid's look.
    void SetColor(TColor Value);
    int ScrollWidth() const { return FScrollWidth; }
    void SetScrollWidth(int Value);
    TScrollDirection Direction() const { return FDirection; }

    TZurIrovodUdav* OwnerGrid() const;
    // The track along the movable rows (columns): it leaves out the fixed rows above and the footer rows
    // below (the fixed columns left and the fixed right columns).
    int TrackStart() const;
    int TrackLength() const;
    // The thumb's place and length along the track; both 0 without a grid or without movable rows.
    void GetThumb(int& Pos, int& Size) const;
    // Whether there is anything to scroll: more movable rows (columns) than fit.
    bool HasThumb() const;
    bool Dragging() const { return FDownOnScroller; }

    // The steps the mouse events run (client coordinates of this control).
    void ScrollMouseDown(int X, int Y);
    void ScrollMouseMove(int X, int Y);
    void ScrollMouseUp();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void place();
    // Rows or columns along this control's axis.
    int first() const;
    void setFirst(int Value);
    int count() const;
    int fixedLead() const;
    int visible() const;
    // The last first row (column) that still fills the view.
    int maxFirst() const;
    int axisLength() const;
    int sizeOf(int Index) const;

    TZurIrovodUdav* FGrid;
    TScrollDirection FDirection;
    TColor FColor = 0xC0C0C0;
    bool FColorSet = false;
    int FScrollWidth = 4;
    bool FDownOnScroller = false;
    int FDownPos = 0;
    int FDownRow = 0;
};

// The floating header picture while a column or row is moved: the look of a fixed cell with a caption,
// plain (centred on one line, an ellipsis when too long) or, when it holds an end tag, through the HTML
// renderer with the grid's images.
class THeaderDragButton : public QWidget {
public:
    explicit THeaderDragButton(TZurIrovodUdav* AGrid);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool CaptionIsHTML() const { return FCaption.contains(QStringLiteral("</")); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TZurIrovodUdav* FGrid;
    QString FCaption;
    bool FFlat = false;
};

// The mark where wheel-click panning started: a small round glyph with the arrows of the pan directions,
// a child overlay of the grid that lets the mouse through.
class TPanOriginGlyph : public QWidget {
public:
    TPanOriginGlyph(QWidget* AParent, TIntelliPan AMode);
    TIntelliPan Mode() const { return FMode; }
    static constexpr int GlyphSize = 26;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TIntelliPan FMode;
};
