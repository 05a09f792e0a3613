// Pop-up header and footer: the button collections, the looks, and the layout and painting of one bar.
#include "controls/dropdown/AdvDropDown_headerfooter.h"

#include "controls/foundation/AsgHTMLE.h"
#include "platform/ClassErrors.h"
#include "platform/ImageList.h"

#include <algorithm>

// ---- Button items and collections ----

int TDropDownButtonItem::Index() const
{
    // An item made without a collection has no place, so it answers -1 like one that is not found.
    // The search compares addresses, not values, so two buttons with equal captions still get
    // different indices.
    if (!FCollection) return -1;
    const auto& items = FCollection->FItems;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this) return static_cast<int>(i);
    return -1;
}

void TDropDownButtonItem::changed()
{
    if (FCollection && FCollection->OnChange) FCollection->OnChange(FCollection);
}

TDropDownButtonCollection::~TDropDownButtonCollection() = default;

void TDropDownButtonCollection::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    // Erasing destroys the item, so references obtained from Item or insertItem to it dangle
    // afterwards, and every later item moves down by one index.
    FItems.erase(FItems.begin() + Index);
}

TDropDownButtonItem& TDropDownButtonCollection::Item(int Index) const
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    return *FItems[static_cast<std::size_t>(Index)];
}

TDropDownButtonItem& TDropDownButtonCollection::insertItem(int Index, std::unique_ptr<TDropDownButtonItem> Item)
{
    // Index equal to Count is allowed here, unlike in Item and Delete, because Add appends through
    // it. When this throws, the unique_ptr parameter frees the new item.
    if (Index < 0 || Index > Count()) throw platform::EListError(Index);
    // The first dereference gives the unique_ptr, the second the item. The items live on the heap,
    // so the returned reference stays good when the vector reallocates.
    return **FItems.insert(FItems.begin() + Index, std::move(Item));
}

// ---- Looks ----

THeaderAppearance::THeaderAppearance(TObject* AOwner) : TDropDownBarAppearance(AOwner)
{
    FFont.SetName(QStringLiteral("Tahoma"));
}

// ---- Layout ----

bool FooterShowsSizeGrip(const TFooterAppearance& Look, const TDropDownBarHost* Host)
{
    return Look.SizeGrip() && Host && Host->DropDownSizeable;
}

TRect HeaderButtonArea(const TRect& Client)
{
    // A client of (0, 0, 200, 22) gives (2, 2, 198, 19), which leaves 17 pixels for the height of
    // a button.
    return TRect{Client.Left + 2, Client.Top + 2, Client.Right - 2, Client.Bottom - 3};
}

TRect FooterButtonArea(const TRect& Client, bool ShowsSizeGrip)
{
    // With the grip, (0, 0, 200, 22) gives (2, 2, 186, 20); without it the right edge is 198.
    return TRect{Client.Left + 2, Client.Top + 2, Client.Right - (ShowsSizeGrip ? 14 : 2), Client.Bottom - 2};
}

// Both tests are strict: in a footer of 200 x 22 the zone starts at X 189 and Y 8. There is no
// upper bound, so points beyond the corner count too.
bool InSizeGripZone(int X, int Y, int Width, int Height) { return X > Width - 12 && Y > Height - 15; }

std::vector<TRect> ArrangeBarButtons(TCanvas& Canvas, const TRect& Area, const TDropDownButtonCollection& Items,
                                     TButtonAlignment Alignment, const TDropDownBarHost* Host,
                                     const TImageList* Images)
{
    std::vector<TRect> out;
    if (!Host) return out;
    // A client lower than its insets makes Area's height negative; zero keeps the button heights
    // below from turning negative.
    const int areaHeight = std::max(0, Area.Height());
    int edge = Alignment == baRight ? Area.Right : Area.Left;
    for (int i = 0; i < Items.Count(); ++i) {
        const TDropDownButtonItem& item = Items.Item(i);
        TSize s = AdvButtonContentSize(Canvas, Host->ButtonAppearance, item.Caption(), Images, item.ImageIndex());
        if (item.Width() > 0) s.cx = item.Width();
        if (item.Height() > 0) s.cy = item.Height();
        // The limit comes after the item's own Height has been applied, so an explicit height is
        // cut to the area as well.
        s.cy = std::min(s.cy, areaHeight);
        // With Area from 2 to 19, a button 9 high gets (19 - 9) / 2 = 5 and ends at 14; one 17
        // high gets 1, which is raised to 2.
        const int top = std::max(Area.Top, (Area.Bottom - s.cy) / 2);
        if (Alignment == baRight) {
            // Item 0 ends up rightmost. From a right edge of 198, widths 50 and 40 give 148 to 198
            // and then 108 to 148. Nothing stops the row at Area's left edge.
            out.push_back(TRect{edge - s.cx, top, edge, top + s.cy});
            edge -= s.cx;
        } else {
            out.push_back(TRect{edge, top, edge + s.cx, top + s.cy});
            edge += s.cx;
        }
    }
    return out;
}

TRect BarCaptionLimit(const TRect& Area, const std::vector<TRect>& Buttons)
{
    if (Buttons.empty()) return TRect{-1, -1, -1, -1};
    TRect r = Area;
    // The last button placed is the leftmost one under baRight, so a button starting at 108 limits
    // the caption to 106.
    r.Right = Buttons.back().Left - 2;
    return r;
}

void DrawSizeGrip(TCanvas& Canvas, const TRect& G, TColor BorderColor)
{
    // Only the left and bottom edges of G position the squares; its right and top are not read.
    const int L = G.Left, B = G.Bottom;
    // Top-left corners of the white squares: three at the bottom, two above, one at the top.
    const TPoint squares[] = {{L + 5, B - 4}, {L + 9, B - 4}, {L + 13, B - 4}, {L + 9, B - 8}, {L + 13, B - 8},
                              {L + 13, B - 12}};
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(clWhite);
    for (const TPoint& p : squares) Canvas.FillRect(TRect{p.X, p.Y, p.X + 2, p.Y + 2});
    Canvas.Brush().SetColor(BorderColor);
    // Painted after the white squares and one pixel up and left of them, so each shadow covers the
    // top-left pixel of its white square. The reverse order would hide part of the shadow instead.
    for (const TPoint& p : squares) Canvas.FillRect(TRect{p.X - 1, p.Y - 1, p.X + 1, p.Y + 1});
}

// ---- Painting ----

namespace {

// A flat view of either look, so that one paintBar serves both bars. Font and Buttons are
// references into the look, which must therefore outlive it.
struct BarLook {
    bool Footer;
    TColor Color, ColorTo, BorderColor;
    int BorderWidth, ImageIndex;
    TGradientDirection Direction;
    QString Caption;
    const TFont& Font;
    TButtonAlignment Alignment;
    const TDropDownButtonCollection& Buttons;
};

void band(TCanvas& Canvas, const TRect& R, TColor Colour)
{
    if (R.IsEmpty()) return;
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(Colour);
    Canvas.FillRect(R);
}

// The line towards the content (bottom of the header, top of the footer) with a pen of the border width, the
// other three sides when the drop-down draws no frame of its own, then a light frame just inside, which covers
// the outer sides again where they fall on it.
void paintBorder(TCanvas& Canvas, const TRect& R, const BarLook& L, const TDropDownBarHost* Host)
{
    if (L.BorderColor == clNone || L.BorderWidth <= 0) return;
    // Pen and brush are copied here and assigned back at the end, so the caller's drawing settings
    // survive the border.
    const TPen pen = Canvas.Pen();
    const TBrush brush = Canvas.Brush();
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetMode(pmCopy);
    Canvas.Pen().SetWidth(L.BorderWidth);
    Canvas.Pen().SetColor(L.BorderColor);
    // A bar without a host counts as unframed and draws its outer sides itself.
    const bool outer = !Host || !Host->FramesBars();
    if (L.Footer) {
        Canvas.MoveTo(R.Left, R.Top);
        Canvas.LineTo(R.Right, R.Top);
        if (outer) {
            Canvas.MoveTo(R.Left, R.Top);
            Canvas.LineTo(R.Left, R.Bottom);
            Canvas.LineTo(R.Right, R.Bottom);
            Canvas.LineTo(R.Right, R.Top);
        }
    } else {
        Canvas.MoveTo(R.Left, R.Bottom - 1);
        Canvas.LineTo(R.Right, R.Bottom - 1);
        if (outer) {
            Canvas.MoveTo(R.Left, R.Bottom - 1);
            Canvas.LineTo(R.Left, R.Top);
            Canvas.LineTo(R.Right, R.Top);
            Canvas.LineTo(R.Right, R.Bottom - 1);
        }
    }
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetColor(BlendColor(L.BorderColor, clWhite, 20));
    Canvas.Brush().SetStyle(bsClear);
    // The frame starts beyond the border width on the content side, so the line drawn there stays
    // visible.
    if (L.Footer) Canvas.Rectangle(R.Left, R.Top + L.BorderWidth, R.Right, R.Bottom);
    else Canvas.Rectangle(R.Left, R.Top, R.Right, R.Bottom - L.BorderWidth);
    Canvas.Pen().Assign(pen);
    Canvas.Brush().Assign(brush);
}

void paintBar(TCanvas& Canvas, const TRect& R, const BarLook& L, const TDropDownBarContext& C, bool Grip)
{
    const TDropDownBarHost* host = C.Host;
    const TRect area = L.Footer ? FooterButtonArea(R, Grip) : HeaderButtonArea(R);
    // The layout is computed before anything is painted because the caption needs its limit from
    // it; the buttons themselves are drawn last.
    const std::vector<TRect> buttons = ArrangeBarButtons(Canvas, area, L.Buttons, L.Alignment, host, C.Images);

    // A bar drawn by its owner shows only what the owner draws (and its button controls).
    if (C.OnDrawBackGround) {
        C.OnDrawBackGround(C.Sender, Canvas, R);
    } else {
        if (L.ColorTo == clNone) {
            // With both colours clNone nothing is filled, and whatever the canvas already holds
            // shows through.
            if (L.Color != clNone) band(Canvas, R, L.Color);
        } else {
            PaintGradientBands(Canvas, L.Color, L.ColorTo, 80, R, L.Direction == gdHorizontal);
        }
        paintBorder(Canvas, R, L, host);

        // Inset by the border width as it is, also a negative one or one wider than the bar (T then runs
        // backwards and its caption is not drawn); bounded only so that the insets cannot overflow.
        constexpr int Limit = 1 << 24;
        const int bw = std::clamp(L.BorderWidth, -Limit, Limit);
        TRect T{R.Left + bw, R.Top + bw, R.Right - bw, R.Bottom - bw};
        if (L.ImageIndex >= 0 && C.Images) {
            C.Images->Draw(Canvas, T.Left + 4, T.Top + (T.Height() - C.Images->Height()) / 2, L.ImageIndex);
            // The 8 is the 4 pixels before the image plus 4 after it: a 16 pixel image moves the
            // caption 24 to the right.
            T.Left += C.Images->Width() + 8;
        }
        QString caption = L.Caption;
        // The handler edits a local copy, so the look keeps its caption. It runs before the empty
        // test and can thus supply a text for a bar that has none, or suppress one.
        if (C.OnGetText) C.OnGetText(C.Sender, caption);
        if (!caption.isEmpty()) {
            if (!C.PaintButtons) {
                // Here the button controls decide the limit, not the layout computed above; when
                // no limit is given the caption keeps the full width.
                if (C.ButtonControlsCaptionLimit) T.Right = C.ButtonControlsCaptionLimit->Right;
            } else if (!buttons.empty()) {
                T.Right = BarCaptionLimit(area, buttons).Right;
            }
            if (!T.IsEmpty()) {
                Canvas.SetFont(L.Font);
                Canvas.Brush().SetStyle(bsClear);
                THTMLPaintOptions o;
                o.ImageList = C.Images;
                o.WordWrap = true;
                // Measured first, so that a caption lower than the bar sits in its middle.
                THTMLPaintOptions measure = o;
                measure.MeasureOnly = true;
                THTMLPaintResult size;
                PaintHTMLText(Canvas, caption, T, measure, size);
                // In a bar 22 high with border 1, T runs from 1 to 21; a text 13 high moves down
                // by 7 / 2 = 3 to 4. A text higher than T starts at its top.
                if (size.TotalHeight < T.Height()) T.Top += (T.Height() - size.TotalHeight) / 2;
                THTMLPaintResult res;
                PaintHTMLText(Canvas, caption, T, o, res);
            }
        }
        if (Grip) {
            DrawSizeGrip(Canvas, TRect{R.Right - bw - 16, R.Top + 1, R.Right - bw - 1, R.Bottom}, L.BorderColor);
        }
    }

    // The buttons lie over whatever the background painted, as child controls do.
    if (host && C.PaintButtons) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // Rectangle i belongs to item i because the layout adds one per item. The event
            // handlers above run in between, so they must not remove buttons: Item would raise
            // EListError.
            const TDropDownButtonItem& item = L.Buttons.Item(static_cast<int>(i));
            TAdvButtonPaintState state;
            // Only the enabled state is passed on; the rest of the paint state keeps its defaults.
            state.Enabled = item.Enabled();
            DrawAdvButton(Canvas, buttons[i], host->ButtonAppearance, state, item.Caption(), C.Images,
                          item.ImageIndex());
        }
    }
}

}  // namespace

namespace {

// Keeps a bar's paint inside the bar, as a control's window keeps it; a clip the caller set is left alone.
class ClipToBar {
public:
    // HasClip is asked before the constructor body sets a clip; afterwards the answer would no
    // longer tell whose clip it is.
    ClipToBar(TCanvas& Canvas, const TRect& R) : c(Canvas), own(!Canvas.HasClip())
    {
        if (own) c.IntersectClipRect(R);
    }
    ~ClipToBar()
    {
        // ResetClip is right only because no clip existed before; a caller's own clip would be
        // lost here.
        if (own) c.ResetClip();
    }
    // A copy would reset the clip when it was destroyed, while the original still relied on it.
    ClipToBar(const ClipToBar&) = delete;
    ClipToBar& operator=(const ClipToBar&) = delete;

private:
    TCanvas& c;
    bool own;
};

}  // namespace

void PaintHeaderBar(TCanvas& Canvas, const TRect& Client, const THeaderAppearance& Look,
                    const TDropDownBarContext& Context)
{
    // The object needs its name: an unnamed temporary would end with this statement and drop the
    // clip before the painting.
    const ClipToBar clip(Canvas, Client);
    // The values are matched to BarLook by position, so a field added or moved there must be
    // changed here and in PaintFooterBar.
    const BarLook l{false,           Look.Color(),  Look.ColorTo(), Look.BorderColor(), Look.BorderWidth(),
                    Look.ImageIndex(), Look.GradientDirection(), Look.Caption(), Look.Font(),
                    Look.ButtonAlignment(), Look.Buttons()};
    paintBar(Canvas, Client, l, Context, false);
}

void PaintFooterBar(TCanvas& Canvas, const TRect& Client, const TFooterAppearance& Look,
                    const TDropDownBarContext& Context)
{
    const ClipToBar clip(Canvas, Client);
    const BarLook l{true,            Look.Color(),  Look.ColorTo(), Look.BorderColor(), Look.BorderWidth(),
                    Look.ImageIndex(), Look.GradientDirection(), Look.Caption(), Look.Font(),
                    Look.ButtonAlignment(), Look.Buttons()};
    // The one grip decision serves both the button area and the drawing, so the space reserved and
    // the grip agree.
    paintBar(Canvas, Client, l, Context, FooterShowsSizeGrip(Look, Context.Host));
}
