/*
 * Implements the colour panels shown in a pop-up: a honeycomb of fixed cells, a spectrum picture
 * read by pixel, and a palette of boxes, on a common base that paints the background and filters
 * hints. In each panel the mouse position is turned into a hot cell, colour or box, and a press
 * makes it the selection and raises the panel's event, after the panel's own state is up to date.
 * Layout comes before use: InitializeCells, PreparePanel and ArrangeItems set the positions that
 * drawing and hit testing share.
 */
#include "controls/dropdown/AdvColorSelectorPanels.h"

#include "platform/ClassErrors.h"
#include "platform/EventGuard.h"

#include <QBitmap>
#include <QImage>
#include <QColor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

// ---- Common base ---------------------------------------------------------------------------------------------

TAdvCustomColorSelectorPanel::TAdvCustomColorSelectorPanel(QWidget* AOwner) : TControlT<QWidget>(AOwner) {}

// With the parent's colour in force it is read from the parent's palette on each call and packed
// with red in the low byte; FColor stays stored and serves again when that mode ends or there is
// no parent.
TColor TAdvCustomColorSelectorPanel::Color() const
{
    if (!FParentColor || !parentWidget()) return FColor;
    const QColor c = parentWidget()->palette().color(parentWidget()->backgroundRole());
    return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

void TAdvCustomColorSelectorPanel::SetColor(TColor Value)
{
    // The same FColor still has work to do while the parent's colour is in force, because setting
    // a colour also ends that mode.
    if (FColor == Value && !FParentColor) return;
    FColor = Value;
    FParentColor = false;
    update();
}

void TAdvCustomColorSelectorPanel::SetParentColor(bool Value)
{
    if (FParentColor == Value) return;
    FParentColor = Value;
    update();
}

bool TAdvCustomColorSelectorPanel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && !FShowHint) {
        // With hints off, the event is ignored so that Qt offers it to the parent widget, and
        // returning here keeps the base class from showing this panel's hint.
        e->ignore();
        return true;
    }
    // The background is taken from the parent's palette, so a new parent or palette changes it
    // without any setter being called.
    if ((e->type() == QEvent::ParentChange || e->type() == QEvent::PaletteChange) && FParentColor) update();
    return TControlT<QWidget>::event(e);
}

void TAdvCustomColorSelectorPanel::paintBackground(TCanvas& Canvas)
{
    const TColor c = Color();
    // No colour means no fill: what lies behind the panel stays as it is.
    if (c == clNone) return;
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(c);
    Canvas.FillRect(TRect{0, 0, width(), height()});
}

namespace {
// The three helpers undo the packing: 0x4D50C0 is red 192, green 80 and blue 77.
int redOf(TColor c) { return int(c & 0xFF); }
int greenOf(TColor c) { return int((c >> 8) & 0xFF); }
int blueOf(TColor c) { return int((c >> 16) & 0xFF); }
}  // namespace

// ---- Cube ----------------------------------------------------------------------------------------------------

namespace {
// Thirteen rows of the honeycomb, left to right; cell 64 in the middle is white.
const std::array<std::vector<TColor>, 13> cubeRows{{
    {0x663300, 0x996633, 0xCC6633, 0x993300, 0x990000, 0xCC0000, 0x660000},
    {0x666600, 0x996600, 0xCC9900, 0xCC6600, 0xCC3300, 0xFF0000, 0xFF3333, 0x993333},
    {0x808000, 0x999900, 0xCCCC33, 0xFFCC00, 0xFF9900, 0xFF6600, 0xFF6633, 0xCC3333, 0x996666},
    {0x669933, 0x99CC00, 0xCCFF00, 0xFFFF00, 0xFFCC33, 0xFF9933, 0xFF9966, 0xFF6666, 0xFF0066, 0xCC0066},
    {0x339933, 0x66CC00, 0x99FF00, 0xCCFF66, 0xFFFF66, 0xFFCC66, 0xFFCC99, 0xFF9999, 0xFF6699, 0xFF3399, 0xFF0099},
    {0x006600, 0x00CC00, 0x00FF00, 0x99FF66, 0xCCFF99, 0xFFFFCC, 0xFFECCC, 0xFFCCCC, 0xFF99CC, 0xFF66CC, 0xFF00CC,
     0xCC0099},
    {0x003300, 0x008000, 0x33CC33, 0x66FF66, 0x99FF99, 0xCCFFCC, 0xFFFFFF, 0xFFCCFF, 0xFF99FF, 0xFF66FF, 0xFF00FF,
     0xCC00CC, 0x660066},
    {0x006633, 0x009900, 0x33FF66, 0x66FF99, 0x99FFCC, 0xCCFFFF, 0xCCCCFF, 0xCC99FF, 0xCC66FF, 0xCC33FF, 0x9900CC,
     0x800080},
    {0x003333, 0x009966, 0x33FF99, 0x66FFCC, 0x99FFFF, 0x99CCFF, 0x9999FF, 0x9966FF, 0x9933FF, 0x9933CC, 0x990099},
    {0x336666, 0x00CC99, 0x33FFCC, 0x66FFFF, 0x66CCFF, 0x6699FF, 0x807CFF, 0x6600FF, 0x9300D6, 0x663399},
    {0x008080, 0x00CCCC, 0x00FFFF, 0x00CCFF, 0x3399FF, 0x0066FF, 0x5050FF, 0x6600CC, 0x330066},
    {0x336699, 0x0099CC, 0x0099FF, 0x0066CC, 0x0033FF, 0x0000FF, 0x0000CC, 0x330099},
    {0x003366, 0x006699, 0x0033CC, 0x003399, 0x000099, 0x000080, 0x2100A5},
}};
}  // namespace

TAdvColorCubePanel::TAdvColorCubePanel(QWidget* AOwner) : TAdvCustomColorSelectorPanel(AOwner)
{
    // Without tracking, Qt sends moves only while a button is held, and the hot cell would not
    // follow the pointer.
    setMouseTracking(true);
    InitializeCells();
    SetShowRGBHint(true);
    resize(182, 160);
}

void TAdvColorCubePanel::SetShowRGBHint(bool Value)
{
    FShowRGBHint = Value;
    SetShowHint(Value);
    // The pop-up's window is not the active one: its hints must show all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips, Value);
}

// Numbers the 127 cells from 1, row by row, leaving entry 0 unused. Rows grow from 7 cells to 13
// and shrink again, and each starts half a cell further left or right than the one before: x is 55
// in row 1, 19 in row 7 and 55 in row 13. Cells are 12 apart, rows 10. Cell 64 is the seventh of
// row 7, at 19 + 72 = 91 and 80, the middle of the 182 by 160 panel.
void TAdvColorCubePanel::InitializeCells()
{
    FCubeSize = TPoint{6, 3};
    int i = 1;
    for (int r = 1; r <= 13; ++r) {
        const int y = 20 + 10 * (r - 1);
        const int x0 = r <= 7 ? 55 - FCubeSize.X * (r - 1) : 19 + FCubeSize.X * (r - 7);
        const std::vector<TColor>& row = cubeRows[std::size_t(r - 1)];
        for (std::size_t k = 0; k < row.size(); ++k, ++i)
            FCubeCells[std::size_t(i)] = TCubeCell{TPoint{x0 + 2 * FCubeSize.X * int(k), y}, row[k]};
    }
}

// An index outside 1 to CellCount gives a default cell instead of reading past the array.
TCubeCell TAdvColorCubePanel::Cell(int Index) const
{
    return Index >= 1 && Index <= CellCount ? FCubeCells[std::size_t(Index)] : TCubeCell{};
}

// A valid Index is taken as given, without comparing its colour. With another index the first cell
// of that colour is searched; if there is none, the colour is still kept and no cell is marked.
// Nothing is repainted here, that is left to the caller.
void TAdvColorCubePanel::SetSelection(TColor Color, int Index)
{
    FSelectedColor = Color;
    if (Index >= 1 && Index <= CellCount) {
        FSelectedIndex = Index;
        return;
    }
    FSelectedIndex = -1;
    for (int i = 1; i <= CellCount; ++i)
        if (FCubeCells[std::size_t(i)].Color == Color) {
            FSelectedIndex = i;
            return;
        }
}

// Clears the hot cell so that a reopened panel does not show the mark of the last visit. The
// selection is kept.
void TAdvColorCubePanel::PreparePanel()
{
    FHotIndex = -1;
    resize(182, 160);
    update();
}

// Tests a circle of radius FCubeSize.X around each centre and not the hexagon itself. At 95, 83
// the distance to cell 64 is 4 and 3, and 16 + 9 = 25 is within 36. At 97, 80 cells 64 and 65 are
// both exactly 6 away, and the lower number wins. Outside all circles the result is -1.
int TAdvColorCubePanel::CellAtPos(int X, int Y) const
{
    const long long r = FCubeSize.X;
    for (int i = 1; i <= CellCount; ++i) {
        const TPoint c = FCubeCells[std::size_t(i)].Center;
        const long long dx = c.X - X, dy = c.Y - Y;
        if (dx * dx + dy * dy <= r * r) return i;
    }
    return -1;
}

// W is half the width and H a quarter of the height. With 6 and 3 around 91, 80 the corners span
// 85 to 97 and 74 to 86. As rows are 10 apart and the cell is 12 high, the points of one row reach
// between those of the next.
void TAdvColorCubePanel::DrawHexagon(TCanvas& Canvas, TPoint C, int W, int H)
{
    Canvas.Polygon({{C.X - W, C.Y - H},
                    {C.X, C.Y - 2 * H},
                    {C.X + W, C.Y - H},
                    {C.X + W, C.Y + H},
                    {C.X, C.Y + 2 * H},
                    {C.X - W, C.Y + H}});
}

// Draws two nested outlines, the inner one white, so that the mark stands out on dark and light
// cells alike. The brush is clear meanwhile, as a filled polygon would cover the cell's colour.
void TAdvColorCubePanel::DrawMarkedCell(TCanvas& Canvas, int Index, TColor Outer)
{
    const TPoint c = FCubeCells[std::size_t(Index)].Center;
    Canvas.Brush().SetStyle(bsClear);
    Canvas.Pen().SetColor(Outer);
    DrawHexagon(Canvas, c, FCubeSize.X - 1, FCubeSize.Y);
    Canvas.Pen().SetColor(clWhite);
    DrawHexagon(Canvas, c, FCubeSize.X - 2, FCubeSize.Y - 1);
    Canvas.Brush().SetStyle(bsSolid);
}

void TAdvColorCubePanel::DrawCell(TCanvas& Canvas, int Index)
{
    if (Index < 1 || Index > CellCount) return;
    const TCubeCell& cell = FCubeCells[std::size_t(Index)];
    Canvas.Pen().SetColor(cell.Color);
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(cell.Color);
    DrawHexagon(Canvas, cell.Center, FCubeSize.X, FCubeSize.Y);
    // Drawn before the selection mark, which uses the same outline: a cell that is both hot and
    // selected ends up with the black one.
    if (Index == FHotIndex) DrawMarkedCell(Canvas, Index, clRed);
    if (Index == FSelectedIndex) DrawMarkedCell(Canvas, Index, clBlack);
}

// Accepts -1, so callers can pass an old index without testing it. For cell 64 the box starts at
// 84, 73 and is 15 by 15.
void TAdvColorCubePanel::invalidateCell(int Index)
{
    if (Index < 1 || Index > CellCount) return;
    const TPoint c = FCubeCells[std::size_t(Index)].Center;
    // The neighbours overlap the outline by a pixel: the whole box around the cell is painted again.
    update(c.X - FCubeSize.X - 1, c.Y - 2 * FCubeSize.Y - 1, 2 * FCubeSize.X + 3, 4 * FCubeSize.Y + 3);
}

void TAdvColorCubePanel::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        paintBackground(canvas);
        for (int i = 1; i <= CellCount; ++i) DrawCell(canvas, i);
    });
}

void TAdvColorCubePanel::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    platform::Guarded([&] {
        const QPoint p = e->position().toPoint();
        const int i = CellAtPos(p.x(), p.y());
        if (i < 1) return;
        // The old cell has to be invalidated on its own, because SetSelection overwrites the index
        // and repaints nothing.
        if (FSelectedIndex >= 1) {
            const int old = FSelectedIndex;
            FSelectedIndex = -1;
            invalidateCell(old);
        }
        SetSelection(FCubeCells[std::size_t(i)].Color, i);
        invalidateCell(i);
        // Raised last, since the handler reads SelectedColor() and may close the pop-up.
        if (OnSelect) OnSelect(this);
    });
}

void TAdvColorCubePanel::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    platform::Guarded([&] {
        const QPoint p = e->position().toPoint();
        const int i = CellAtPos(p.x(), p.y());
        // The hot cell changes when the pointer enters another cell; over a gap or the margin the
        // last one stays marked.
        if (i >= 1 && i != FHotIndex) {
            const int old = FHotIndex;
            FHotIndex = i;
            invalidateCell(old);
            invalidateCell(i);
            if (FShowRGBHint) {
                const TColor c = FCubeCells[std::size_t(i)].Color;
                SetHint(QStringLiteral("Red: %1,  Green: %2,  Blue: %3").arg(redOf(c)).arg(greenOf(c)).arg(blueOf(c)));
                // A tooltip still on screen shows the previous cell's numbers, so it is taken down
                // and the next one appears with the new hint.
                QToolTip::hideText();
            }
        } else if (i < 1 && FShowRGBHint && !Hint().isEmpty()) {
            SetHint(QString());
            QToolTip::hideText();
        }
    });
}

// ---- Spectrum ------------------------------------------------------------------------------------------------

const TBitmap& SpectrumPicture()
{
    // Built at the first call and shared by later ones, because filling 16384 pixels through HSL
    // for every paint would be wasteful.
    static TBitmap picture;
    if (picture.Empty()) {
        QImage img(128, 128, QImage::Format_RGB32);
        for (int y = 0; y < 128; ++y) {
            // White at the top, the full hue at lightness one half (the middle rows), black at the bottom.
            const double l = double(127 - y) / 127.0;
            // Hue runs along x from 0 to 127/128, just short of 1, which would be the red of the
            // left edge again. Lightness falls from 1 at y 0 through 64/127, about one half, at y
            // 63 to 0 at y 127.
            for (int x = 0; x < 128; ++x) img.setPixel(x, y, QColor::fromHslF(float(x) / 128.0f, 1.0f, float(l)).rgb());
        }
        picture.LoadFromImage(img);
    }
    return picture;
}

QCursor SpectrumPointerCursor()
{
    // An eyedropper from its tip at the bottom left up to its bulb at the top right, drawn in black on a
    // white outline.
    QBitmap shape(32, 32), mask(32, 32);
    shape.fill(Qt::color0);
    mask.fill(Qt::color0);
    auto draw = [](QBitmap& b, int width) {
        QPainter p(&b);
        p.setPen(QPen(Qt::color1, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(1, 30, 18, 13);                        // the tube
        p.setBrush(Qt::color1);
        p.drawEllipse(QPoint(24, 7), 4 + width / 2, 4 + width / 2);  // the bulb
        p.drawLine(15, 12, 20, 17);                      // the collar
    };
    // Qt shows a cursor pixel black where both bitmaps are set and white where only the mask is.
    // Drawn with pen 5 against 2, and a bulb radius of 6 against 5, the mask sticks out around the
    // shape and forms the white outline.
    draw(mask, 5);
    draw(shape, 2);
    // The hot spot 1, 30 is the start of the tube line, so the colour is read at the tip.
    return QCursor(shape, mask, 1, 30);
}

// The picture child of the spectrum panel: it shows the spectrum unscaled and hands its mouse to the panel.
class TSpectrumImage : public TControlT<QWidget> {
public:
    // The panel is both the Qt parent, which deletes this child, and the receiver of its mouse
    // positions.
    explicit TSpectrumImage(TAdvColorSpectrumPanel* Panel) : TControlT<QWidget>(Panel), FPanel(Panel)
    {
        setMouseTracking(true);
        resize(128, 128);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        platform::GuardedPaint(this, [&] {
            TCanvas canvas(this);
            canvas.Draw(0, 0, SpectrumPicture());
        });
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        QWidget::mouseMoveEvent(e);
        // The position is relative to the picture and can be negative or beyond 128 while a button
        // is held outside it; ImageMouseMove deals with that.
        const QPoint p = e->position().toPoint();
        platform::Guarded([&] { FPanel->ImageMouseMove(p.x(), p.y()); });
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        QWidget::mousePressEvent(e);
        const QPoint p = e->position().toPoint();
        platform::Guarded([&] {
            // The press picks what is under it, also without a move before it.
            FPanel->ImageMouseMove(p.x(), p.y());
            FPanel->ImageMouseDown();
        });
    }

private:
    TAdvColorSpectrumPanel* FPanel;
};

TAdvColorSpectrumPanel::TAdvColorSpectrumPanel(QWidget* AOwner) : TAdvCustomColorSelectorPanel(AOwner)
{
    FSpectrumImage = new TSpectrumImage(this);
    FSpectrumImage->setCursor(SpectrumPointerCursor());
    // Needs the picture child created above, since it reads and sets that child's geometry.
    PreparePanel();
}

TAdvColorSpectrumPanel::~TAdvColorSpectrumPanel() = default;

// Defined here because turning the pointer into a QWidget* needs the class definition above.
QWidget* TAdvColorSpectrumPanel::SpectrumImage() const { return FSpectrumImage; }

// Centres the picture and places the two swatches beneath it. The panel is 150 wide and the
// picture 128, so left is 11 and b is 138; the selected swatch becomes 10, 146, 73, 166 and the
// hot one 77, 146, 140, 166, both 63 wide with a gap of 4. The hot colour is dropped, the selected
// one kept.
void TAdvColorSpectrumPanel::PreparePanel()
{
    resize(150, 174);
    const int left = (width() - FSpectrumImage->width()) / 2;
    FSpectrumImage->move(left, 10);
    const int b = FSpectrumImage->y() + FSpectrumImage->height();
    FSelectedRect = TRect{left - 1, b + 8, left + FSpectrumImage->width() / 2 - 2, b + 28};
    FHotRect = TRect{FSelectedRect.Right + 4, FSelectedRect.Top, left + FSpectrumImage->width() + 1, FSelectedRect.Bottom};
    FHotColor = clNone;
    update();
}

void TAdvColorSpectrumPanel::ImageMouseMove(int X, int Y)
{
    // The colour the panel shows there (the picture, or the panel itself around it); a position off the panel
    // (while the mouse is held) keeps the last.
    const QPoint at = FSpectrumImage->pos() + QPoint(X, Y);
    if (!rect().contains(at)) return;
    // Renders one pixel of the panel with its child, so what is picked is what the user sees. With
    // the picture at 11, 10, a position of -5, 20 is 6, 30 on the panel and gives the colour
    // around the picture.
    const QImage shown = grab(QRect(at, QSize(1, 1))).toImage();
    if (shown.isNull()) return;
    const QColor q = shown.pixelColor(0, 0);
    const TColor c = TColor(q.red() | (q.green() << 8) | (q.blue() << 16));
    // Neighbouring pixels often share a colour; the swatch is repainted only when it would change.
    if (c == FHotColor) return;
    FHotColor = c;
    const TRect& r = FHotRect;
    // One pixel more on each side, because DrawSwatch puts its grey frame just outside the
    // rectangle.
    update(r.Left - 1, r.Top - 1, r.Width() + 2, r.Height() + 2);
}

// Takes the colour that ImageMouseMove read last, so a move to the pressed position has to come
// first.
void TAdvColorSpectrumPanel::ImageMouseDown()
{
    FSelectedColor = FHotColor;
    const TRect& r = FSelectedRect;
    update(r.Left - 1, r.Top - 1, r.Width() + 2, r.Height() + 2);
    if (OnSelect) OnSelect(this);
}

// Draws a grey frame around R and a white one on its edge. Without a colour the brush stays clear
// and the inside shows the background, so an empty swatch differs from a white one.
void TAdvColorSpectrumPanel::DrawSwatch(TCanvas& Canvas, const TRect& R, TColor Color)
{
    Canvas.Pen().SetColor(clGray);
    Canvas.Brush().SetStyle(bsClear);
    Canvas.Rectangle(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
    Canvas.Pen().SetColor(clWhite);
    if (Color == clNone) {
        Canvas.Rectangle(R);
    } else {
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(Color);
        Canvas.Rectangle(R);
    }
    Canvas.Brush().SetStyle(bsSolid);
}

void TAdvColorSpectrumPanel::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        paintBackground(canvas);
        const QRect p = FSpectrumImage->geometry();
        canvas.Brush().SetStyle(bsClear);
        canvas.Pen().SetColor(clWhite);
        // QRect::right() and bottom() name the last pixel inside, hence the + 2 and + 3 against -
        // 1 and - 2: the white frame lies one pixel outside the picture and the grey one two.
        canvas.Rectangle(p.left() - 1, p.top() - 1, p.right() + 2, p.bottom() + 2);
        canvas.Pen().SetColor(clGray);
        canvas.Rectangle(p.left() - 2, p.top() - 2, p.right() + 3, p.bottom() + 3);
        DrawSwatch(canvas, FSelectedRect, FSelectedColor);
        DrawSwatch(canvas, FHotRect, FHotColor);
    });
}

// ---- Palette boxes ------------------------------------------------------------------------------------------

void TColorBoxItem::SetColor(TColor Value)
{
    if (FColor == Value) return;
    FColor = Value;
    if (OnChanged) OnChanged();
}

// The colour goes through its setter and raises OnChanged if it differs; the enabled state is
// copied without an announcement.
void TColorBoxItem::Assign(const TColorBoxItem& Source)
{
    SetColor(Source.FColor);
    FEnabled = Source.FEnabled;
}

// ---- Palette ---------------------------------------------------------------------------------------------------

namespace {
// A row of ten boxes with the same position in their strip. The position decides which edges
// DrawItem draws and whether ArrangeItems leaves a gap below the row.
struct PaletteRow {
    TItemPos Pos;
    std::array<TColor, 10> Colors;
};
// Ten columns: a row of plain colours, then strips of five shades of each below it.
const std::array<PaletteRow, 6> defaultPalette{{
    {ipStandAlone, {0xFFFFFF, 0x000000, 0xE1ECEE, 0x7D491F, 0xBD814F, 0x4D50C0, 0x59BB9B, 0xA26480, 0xC6AC4B, 0x4696F7}},
    {ipTop, {0xF2F2F2, 0x7F7F7F, 0xC3D9DD, 0xDACEC2, 0xF1E5DB, 0xDBDCF2, 0xDDF1EB, 0xECE0E5, 0xF3EEDB, 0xDAEAFD}},
    {ipMiddle, {0xD8D8D8, 0x595959, 0x97BDC4, 0xE2B38D, 0xE4CCB8, 0xB7B9E5, 0xBCE3D7, 0xD9C1CC, 0xE8DDB7, 0xB5D5FB}},
    {ipMiddle, {0xBFBFBF, 0x3F3F3F, 0x538993, 0xD48D54, 0xD7B395, 0x9496D9, 0x9BD6C3, 0xC7A2B2, 0xDCCD92, 0x8FC0FA}},
    {ipMiddle, {0xA5A5A5, 0x262626, 0x294449, 0x5D3617, 0x926036, 0x343795, 0x3C9276, 0x7A495F, 0x9B8531, 0x096CE3}},
    {ipBottom, {0x7F7F7F, 0x0C0C0C, 0x101B1D, 0x3E240F, 0x614024, 0x232463, 0x28614F, 0x51313F, 0x675820, 0x064897}},
}};
}  // namespace

TCustomColorSelector::TCustomColorSelector(QWidget* AOwner) : TAdvCustomColorSelectorPanel(AOwner)
{
    // The hot box has to follow the pointer without a button held.
    setMouseTracking(true);
    SetItemColorStyle(scOffice2007);
    // Holds until a colour is set: preparePanel calls SetColor, which ends the parent's colour.
    SetParentColor(true);
    ArrangeItems();
}

TCustomColorSelector::~TCustomColorSelector() = default;

// Fills in sixty boxes row by row. The strips stand below each other only while the palette has
// ten columns, and the boxes get their rectangles from ArrangeItems, which the drop-down calls
// afterwards.
void TCustomColorSelector::AddDefaultBoxes()
{
    // The selected and the hot box are kept: refilled, the palette shows them at the same places.
    FItems.Clear();
    for (const PaletteRow& row : defaultPalette)
        for (TColor c : row.Colors) {
            TColorBoxItem& box = FItems.Add();
            box.SetColor(c);
            box.SetColorBoxPos(row.Pos);
        }
}

void TCustomColorSelector::SetItemColorStyle(TSelectionColorStyle Value)
{
    if (FItemColorStyle == Value) return;
    FItemColorStyle = Value;
    // The custom style leaves the appearance as it stands; any other style overwrites the five
    // colours below, including ones set by hand.
    if (Value == scCustom) return;
    TColorBoxAppearance& a = FColorBoxAppearance;
    a.SetOuterBorderColorSelected(0x0000FF);
    a.SetInnerBorderColorSelected(0x94E2FF);
    a.SetOuterBorderColorHot(0x3694F2);
    a.SetInnerBorderColorHot(0x94E2FF);
    a.SetBorderColor(0xC5C5C5);
    update();
}

// Shared by the four layout setters: an unchanged value costs nothing, a new one lays out the
// boxes and resizes the panel.
void TCustomColorSelector::storeAndArrange(int& Field, int Value)
{
    if (Field == Value) return;
    Field = Value;
    ArrangeItems();
}

void TCustomColorSelector::SetColumns(int Value) { storeAndArrange(FColumns, Value); }
void TCustomColorSelector::SetColumnGap(int Value) { storeAndArrange(FColumnGap, Value); }
void TCustomColorSelector::SetColorBoxWidth(int Value) { storeAndArrange(FColorBoxWidth, Value); }
void TCustomColorSelector::SetColorBoxHeight(int Value) { storeAndArrange(FColorBoxHeight, Value); }

void TCustomColorSelector::GetItemsArea(TRect& R)
{
    R = TRect{FOffSetX, FOffSetY, width() - FOffSetX, height() - FOffSetY};
}

void TCustomColorSelector::GetItemSize(TSize& Size) { Size = TSize{FColorBoxWidth, FColorBoxHeight}; }

// Places the boxes row by row and fits the panel to them. With left offset 5, boxes of 14, gap 4
// and ten columns, x runs 5, 23 and so on to 167, and the width is 167 + 14 + 5 + 1 = 187.
void TCustomColorSelector::ArrangeItems()
{
    if (FItems.Count() == 0) {
        resize(100, 50);
        return;
    }
    // The boxes are about to move, so the one under the pointer may be another.
    FItemHot = -1;
    TSize s;
    GetItemSize(s);
    TRect a;
    GetItemsArea(a);
    // Absurd sizes or gaps would overflow the sums: they run wide, and each coordinate is kept within a range
    // whose differences still fit.
    static constexpr long long limit = 1LL << 30;
    const auto coord = [](long long v) { return static_cast<int>(std::clamp(v, -limit, limit)); };
    long long x = a.Left, y = a.Top, widest = 0;
    int counter = 0;
    bool gap = false;
    const int n = FItems.Count();
    for (int i = 0; i < n; ++i) {
        TColorBoxItem* box = FItems.GetItem(i);
        box->SetRect(TRect{coord(x), coord(y), coord(x + s.cx), coord(y + s.cy)});
        ++counter;
        // Leaves before stepping on, so x and y still belong to the last box. Otherwise a full
        // last row would add an empty row to the height.
        if (i == n - 1) break;
        // One stand-alone box is enough to put a gap below its row. Other rows follow without one,
        // so that the boxes of a strip touch: with boxes of 14 and gap 4, rows start at 5, 23, 37
        // and 51 when the first is stand-alone.
        if (box->ColorBoxPos() == ipStandAlone) gap = true;
        if (counter < FColumns) {
            x = std::clamp(x + s.cx + FColumnGap, -limit, limit);
        } else {
            // Holds the left edge of the last box in the widest full row; the box width is added
            // in the final resize, where a shorter last row cannot shrink the panel.
            widest = std::max(widest, x);
            x = a.Left;
            y = std::clamp(y + s.cy + (gap ? FColumnGap : 0), -limit, limit);
            counter = 0;
            gap = false;
        }
    }
    resize(coord(std::max(widest, x) + s.cx + a.Left + 1), coord(y + s.cy + a.Top));
    update();
}

// Right and bottom edges are exclusive, so of two touching boxes exactly one is hit: a box from 5
// to 19 covers 5 to 18. A position in a gap gives -1.
int TCustomColorSelector::ItemAtPos(int X, int Y) const
{
    for (int i = 0; i < FItems.Count(); ++i) {
        const TRect r = FItems.GetItem(i)->Rect();
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
    }
    return -1;
}

void TCustomColorSelector::InvalidateItem(int Index)
{
    const TColorBoxItem* box = FItems.GetItem(Index);
    // Lets callers pass -1 for no box.
    if (!box) return;
    const TRect r = box->Rect();
    update(r.Left, r.Top, r.Width(), r.Height());
}

void TCustomColorSelector::DrawItem(int Index, TCanvas& Canvas)
{
    const TColorBoxItem* box = FItems.GetItem(Index);
    if (!box) return;
    TRect R = box->Rect();
    if (R.IsEmpty()) return;
    const TColorBoxAppearance& a = FColorBoxAppearance;
    TColor border = a.BorderColor(), inner = clNone;
    bool marked = false;
    // Tested before the hot box, so a box that is both looks selected.
    if (Index == FItemIndex) {
        border = a.OuterBorderColorSelected();
        inner = a.InnerBorderColorSelected();
        marked = true;
    } else if (Index == FItemHot) {
        border = a.OuterBorderColorHot();
        inner = a.InnerBorderColorHot();
        marked = true;
    }
    if (box->Color() != clNone) {
        Canvas.Pen().SetColor(box->Color());
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(box->Color());
        Canvas.Rectangle(R);
    }
    if (marked) {
        Canvas.Brush().SetStyle(bsClear);
        if (border != clNone) {
            Canvas.Pen().SetColor(border);
            Canvas.Rectangle(R);
            // The inner frame goes one pixel inside the outer one. Without an outer colour R stays
            // as it is and the inner frame takes the edge.
            R = TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
        }
        if (inner != clNone) {
            Canvas.Pen().SetColor(inner);
            Canvas.Rectangle(R);
        }
        Canvas.Brush().SetStyle(bsSolid);
        return;
    }
    if (border == clNone) return;
    Canvas.Pen().SetColor(border);
    const TItemPos pos = box->ColorBoxPos();
    // The last pixels inside the box. LineTo stops before its end point, which is why the lines
    // below run to b + 1 and r + 1.
    const int l = R.Left, t = R.Top, r = R.Right - 1, b = R.Bottom - 1;
    auto line = [&](int x0, int y0, int x1, int y1) {
        Canvas.MoveTo(x0, y0);
        Canvas.LineTo(x1, y1);
    };
    line(l, t, l, b + 1);  // left
    line(r, t, r, b + 1);  // right (down to the corner)
    // A middle box gets its sides alone, a top or bottom box one edge more, so that a strip looks
    // like a single column with a frame around it.
    if (pos == ipStandAlone || pos == ipTop) line(l, t, r + 1, t);
    if (pos == ipStandAlone || pos == ipBottom) line(l, b, r + 1, b);
}

void TCustomColorSelector::paintEvent(QPaintEvent* e)
{
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        const QRect c = e->rect();
        // Boxes outside the update area are still passed to DrawItem but cut off here; QRect's
        // edges are inclusive, hence the + 1.
        canvas.IntersectClipRect(TRect{c.left(), c.top(), c.right() + 1, c.bottom() + 1});
        paintBackground(canvas);
        for (int i = 0; i < FItems.Count(); ++i) DrawItem(i, canvas);
    });
}

// Also false for an index without a box, so the mouse handlers can pass ItemAtPos's -1 directly.
bool TCustomColorSelector::selectable(int Index) const
{
    const TColorBoxItem* box = FItems.GetItem(Index);
    return box && box->Enabled();
}

// An index beyond the boxes throws, unlike SetItemHot, which ignores it, and a disabled box is
// refused without a change. Selecting the current box again still raises OnItemSelect, so clicking
// it counts as a pick.
void TCustomColorSelector::SetItemIndex(int Index)
{
    if (Index >= FItems.Count()) throw platform::EListError(Index);
    if (Index >= 0 && !selectable(Index)) return;
    if (FItemIndex >= 0 && FItemIndex != Index) {
        const int old = FItemIndex;
        FItemIndex = -1;
        InvalidateItem(old);
    }
    // A negative index is kept as given and means no box.
    FItemIndex = Index;
    // Clearing the selection leaves FSelectedColor alone and raises no event. SetSelectedColor
    // relies on this to keep a colour that no box has.
    if (FItemIndex < 0) return;
    FSelectedColor = FItems.GetItem(FItemIndex)->Color();
    InvalidateItem(FItemIndex);
    if (OnItemSelect) OnItemSelect(this);
}

void TCustomColorSelector::SetItemHot(int Index)
{
    if (Index == FItemHot || Index >= FItems.Count()) return;
    if (Index >= 0 && !selectable(Index)) return;
    if (FItemHot >= 0) {
        const int old = FItemHot;
        FItemHot = -1;
        InvalidateItem(old);
    }
    // Any negative index is stored as -1, and no event is raised: the hot box is a mark and not a
    // value.
    FItemHot = std::max(-1, Index);
    InvalidateItem(FItemHot);
}

// Stores the colour, then selects the first box that has it, which raises OnItemSelect through
// SetItemIndex. Without such a box the colour stays, no box is marked and nothing is raised.
void TCustomColorSelector::SetSelectedColor(TColor Value)
{
    if (FSelectedColor == Value) return;
    FSelectedColor = Value;
    if (Value == clNone) SetItemIndex(-1);
    // A box without a colour is found for none as well.
    for (int i = 0; i < FItems.Count(); ++i)
        if (FItems.GetItem(i)->Color() == Value) {
            SetItemIndex(i);
            return;
        }
    SetItemIndex(-1);
}

void TCustomColorSelector::SelectFirst()
{
    if (FItems.Count() > 0) SetItemIndex(0);
}

void TCustomColorSelector::SelectLast()
{
    if (FItems.Count() > 0) SetItemIndex(FItems.Count() - 1);
}

// With nothing selected this takes the first box; at the last box it stays there and does not wrap
// round.
void TCustomColorSelector::SelectNext()
{
    if (FItemIndex + 1 < FItems.Count()) SetItemIndex(FItemIndex < 0 ? 0 : FItemIndex + 1);
}

void TCustomColorSelector::SelectPrevious()
{
    if (FItemIndex - 1 >= 0) SetItemIndex(FItemIndex - 1);
}

// Steps the mark alone, so turning the wheel over an open palette leaves the value unchanged.
void TCustomColorSelector::HotNext()
{
    if (FItemHot + 1 < FItems.Count()) SetItemHot(FItemHot < 0 ? 0 : FItemHot + 1);
}

void TCustomColorSelector::HotPrevious()
{
    if (FItemHot - 1 >= 0) SetItemHot(FItemHot - 1);
}

void TCustomColorSelector::HandleKey(int Key, bool EditorEnabled, bool DroppedDown)
{
    if (!isEnabled()) return;
    // In an editable edit with the pop-up closed, Left and Right belong to the text cursor and
    // must not change the colour.
    const bool moveSideways = !(EditorEnabled && !DroppedDown);
    // Moves by a whole row, or to the first box when none is selected. With ten columns, Down from
    // 23 gives 33; Up from 5 would give -5, which is out of range, so the selection stays. The sum
    // is done in 64 bits, as FColumns may be huge.
    auto byRow = [&](long long Step) {
        const long long target = FItemIndex < 0 ? 0 : FItemIndex + Step;
        if (target >= 0 && target < FItems.Count()) SetItemIndex(int(target));
    };
    switch (Key) {
    case Qt::Key_PageUp:
    case Qt::Key_Home: SelectFirst(); break;
    case Qt::Key_PageDown:
    case Qt::Key_End: SelectLast(); break;
    case Qt::Key_Left:
        if (moveSideways) SelectPrevious();
        break;
    case Qt::Key_Right:
        if (moveSideways) SelectNext();
        break;
    case Qt::Key_Up:
        // With the pop-up closed no rows are visible, so Up and Down step by one box.
        if (DroppedDown) byRow(-static_cast<long long>(FColumns));
        else SelectPrevious();
        break;
    case Qt::Key_Down:
        if (DroppedDown) byRow(FColumns);
        else SelectNext();
        break;
    default: break;
    }
}

void TCustomColorSelector::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    platform::Guarded([&] {
        const QPoint p = e->position().toPoint();
        const int i = ItemAtPos(p.x(), p.y());
        // The event raised from here closes the pop-up when the drop-down has attached its
        // handler.
        if (selectable(i)) SetItemIndex(i);
    });
}

void TCustomColorSelector::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    platform::Guarded([&] {
        const QPoint p = e->position().toPoint();
        const int i = ItemAtPos(p.x(), p.y());
        // A gap or a disabled box clears the mark, unlike the cube, where the last cell stays hot.
        SetItemHot(selectable(i) ? i : -1);
    });
}

void TCustomColorSelector::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    // No move event arrives once the pointer is outside, so the mark has to be cleared here.
    SetItemHot(-1);
}
