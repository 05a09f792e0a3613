// The cell graphic object: copying, the lent and given objects, the setters of the kinds and the picture size.
#include "controls/grid_edit/CellGraphic.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves go to the even neighbour.
int roundEven(double v)
{
    // This rests on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

// The address a reference holds, or null for none and for colours.
const void* addressOf(const TCellBitmapRef& Ref)
{
    // The visitor is compiled once per alternative, so every pointer kind, whatever its class,
    // comes out as a plain address that can be compared with the one held in FOwnedBitmap.
    return std::visit(
        [](const auto& v) -> const void* {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_pointer_v<V>)
                return v;
            else
                return nullptr;
        },
        Ref);
}

}  // namespace

// The target's own bitmap, icon, variant and three-state value stay as they were, so after a copy
// the kind may call for an object that the caller still has to set.
void TCellGraphic::Assign(const TCellGraphic& Source)
{
    if (&Source == this) return;
    FCellType = Source.FCellType;
    FCellVAlign = Source.FCellVAlign;
    FCellHAlign = Source.FCellHAlign;
    FCellIndex = Source.FCellIndex;
    FCellTransparent = Source.FCellTransparent;
    FCellValue = Source.FCellValue;
    FCellAngle = Source.FCellAngle;
    FCellBoolean = Source.FCellBoolean;
    FCellErrFrom = Source.FCellErrFrom;
    FCellErrLen = Source.FCellErrLen;
    FCellText = Source.FCellText;
    // The flag can now be true in a graphic that owns nothing; OwnsCellBitmap and OwnsCellIcon
    // tell the real ownership.
    FCellCreated = Source.FCellCreated;
}

// ---------------------------------------------------------------------------------------------------------
// Objects

void TCellGraphic::SetCellBitmap(const TCellBitmapRef& Value)
{
    // The given object stays when it is referenced again; anything else given before goes.
    if (FOwnedBitmap && addressOf(Value) != FOwnedBitmap.get()) FOwnedBitmap.reset();
    // A null pointer, a colour or an empty reference has the address null, so storing one of these
    // has already freed a given object above.
    FCellBitmap = Value;
}

TColor TCellGraphic::CellBitmapColor() const
{
    const auto* c = std::get_if<TColor>(&FCellBitmap);
    return c ? *c : clNone;
}

void TCellGraphic::SetCellIcon(const TCellIconRef& Value)
{
    const auto* icon = std::get_if<TIcon*>(&Value);
    // TIcon* is the one pointer alternative here, so a colour or an empty reference leaves icon
    // null and frees the given icon, as does a different or null TIcon*.
    if (FOwnedIcon && (!icon || *icon != FOwnedIcon.get())) FOwnedIcon.reset();
    FCellIcon = Value;
}

TIcon* TCellGraphic::CellIconObject() const
{
    const auto* p = std::get_if<TIcon*>(&FCellIcon);
    return p ? *p : nullptr;
}

TColor TCellGraphic::CellIconColor() const
{
    const auto* c = std::get_if<TColor>(&FCellIcon);
    return c ? *c : clNone;
}

TIcon* TCellGraphic::GiveCellIcon(std::unique_ptr<TIcon> Icon)
{
    // The address is taken first because the move below empties Icon.
    TIcon* p = Icon.get();
    SetCellIcon(TCellIconRef(p));
    // The shared pointer is made as one to TIcon before it is stored as one to void, so it keeps
    // the deleter for TIcon.
    FOwnedIcon = std::shared_ptr<TIcon>(std::move(Icon));
    FCellCreated = true;
    return p;
}

// ---------------------------------------------------------------------------------------------------------
// Setters of the kinds

void TCellGraphic::SetInterfacedCell(TObject* AObject)
{
    FCellType = ctInterface;
    // The reference is held as TObject* whatever the object's real class, so CellBitmapAs finds it
    // only when asked for TObject.
    SetCellBitmap(TCellBitmapRef(AObject));
}

void TCellGraphic::SetBitmap(TBitmap* ABmp, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = ctBitmap;
    SetCellBitmap(TCellBitmapRef(ABmp));
    FCellTransparent = Transparent;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetButton(int Width, int Height, const QString& Caption, TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = ctButton;
    const auto h = static_cast<std::uint32_t>(Height);
    const auto w = static_cast<std::uint32_t>(Width);
    // Working unsigned keeps the width's sign bits out of the height's half. Width 80 and height
    // 25 give 25 * 65536 + 80 = 1638480. Only the low 16 bits of each survive, so a width of 65616
    // would also be kept as 80.
    const std::uint32_t packed = (h << 16) | (w & 0xFFFFu);
    FCellIndex = static_cast<int>(packed);
    FCellBoolean = false;
    FCellText = Caption;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetBitButton(int Width, int Height, const QString& Caption, TBitmap* Glyph, TCellHAlign HAlign,
                                TCellVAlign VAlign)
{
    SetButton(Width, Height, Caption, HAlign, VAlign);
    // This must follow SetButton, which sets the kind to ctButton.
    FCellType = ctBitButton;
    SetCellBitmap(TCellBitmapRef(Glyph));
}

void TCellGraphic::SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, int Padding,
                              TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = ctPicture;
    SetCellBitmap(TCellBitmapRef(APicture));
    FCellTransparent = Transparent;
    // The angle field doubles as the stretch mode and the index field as the padding;
    // GetPictureSize reads both back, so a later change of CellAngle or CellIndex changes the
    // drawn size.
    FCellAngle = StretchMode;
    FCellIndex = Padding;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetFilePicture(TFilePicture* APicture, bool Transparent, TStretchMode StretchMode, int Padding,
                                  TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = ctFilePicture;
    SetCellBitmap(TCellBitmapRef(APicture));
    FCellTransparent = Transparent;
    FCellAngle = StretchMode;
    FCellIndex = Padding;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetCheckBox(bool Value, bool Data, bool Flat, TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = Data ? ctDataCheckBox : ctCheckBox;
    FCellAngle = 0;
    // The two-state kinds keep their state in CellBoolean, which Assign copies.
    FCellBoolean = Value;
    FCellTransparent = Flat;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetCheckBox(TCheckBoxState State, bool Flat, TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = ctTriStateCheckBox;
    // The state lives in its own field, which Assign leaves out, so a copied three-state box needs
    // its state set separately.
    FCellCheckBoxState = State;
    FCellBoolean = false;
    FCellTransparent = Flat;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetRadioButton(bool Value, bool Flat, TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = ctRadioButton;
    FCellAngle = 0;
    FCellBoolean = Value;
    FCellTransparent = Flat;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetIcon(TIcon* AIcon, TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = ctIcon;
    SetCellIcon(TCellIconRef(AIcon));
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetDataImage(int Idx, TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = ctDataImage;
    FCellIndex = Idx;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetImageIdx(int Idx, TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = ctImageList;
    FCellIndex = Idx;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetMultiImage(int Col, int Row, int Dir, TCellHAlign HAlign, TCellVAlign VAlign,
                                 const TImageChangeEvent& OnChange)
{
    FCellType = ctImages;
    FCellBoolean = Dir == 0;
    auto list = std::make_unique<TIntList>(Col, Row);
    // The handler is attached before the list is given away, since the move leaves list empty.
    list->OnChange = OnChange;
    // Giving the list frees a list or other object given earlier and sets CellCreated.
    GiveCellBitmap(std::move(list));
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetAngle(int AAngle)
{
    FCellType = ctRotated;
    // Whole turns at once: an absurd angle must not spin here.
    long long a = AAngle;
    // Rounding up to whole turns lands in 0..359: -90 gives 270, -360 gives 0 and -361 gives 359.
    // The wide type lets even the lowest int be negated without overflow.
    if (a < 0) a += ((-a + 359) / 360) * 360;
    // Subtracting 1 first keeps exact multiples at 360: 720 gives 360, while 361 gives 1.
    if (a > 360) a -= ((a - 1) / 360) * 360;
    FCellAngle = static_cast<int>(a);
}

// ---------------------------------------------------------------------------------------------------------
// Picture size

TPoint TCellGraphic::GetPictureSize(int CellWidth, int CellHeight, bool /*HasText*/) const
{
    // These stay 0 when the reference is null or holds another class than the kind expects.
    int W = 0;
    int H = 0;
    if (FCellType == ctPicture) {
        const TPicture* pic = CellBitmapAs<TPicture>();
        if (pic) {
            W = pic->Width();
            H = pic->Height();
        }
    } else if (FCellType == ctFilePicture) {
        const TFilePicture* pic = CellBitmapAs<TFilePicture>();
        if (pic) {
            W = pic->Width();
            H = pic->Height();
        }
    } else {
        return TPoint{0, 0};
    }
    // The padding is taken off each dimension once, not once per side: a width of 100 with padding
    // 4 leaves 96.
    const int CW = std::max(0, CellWidth - FCellIndex);
    const int CH = std::max(0, CellHeight - FCellIndex);
    const bool fits = CW >= W && CH >= H;
    auto aspect = [&](bool capped) {
        // A side of 0 gets the ratio 1, which avoids a division by zero.
        double RX = W > 0 ? static_cast<double>(CW) / W : 1.0;
        double RY = H > 0 ? static_cast<double>(CH) / H : 1.0;
        if (capped) {
            RX = std::min(RX, 1.0);
            RY = std::min(RY, 1.0);
        }
        // The smaller ratio decides, and its side takes the cell's size exactly while the other is
        // scaled. A 200 by 100 picture in 100 by 100 has ratios 0.5 and 1, so it becomes 100 by
        // 50.
        if (RX >= RY) return TPoint{roundEven(W * RY), CH};
        return TPoint{CW, roundEven(H * RX)};
    };
    switch (FCellAngle) {
    case Stretch:
        return TPoint{CW, CH};
    case StretchWithAspectRatio:
        return aspect(false);
    case Shrink:
        // When either side is too large both take the cell's size, whatever the proportions: 200
        // by 50 in 100 by 100 becomes 100 by 100.
        return fits ? TPoint{W, H} : TPoint{CW, CH};
    case ShrinkWithAspectRatio:
        // A 50 by 200 picture in 100 by 100 has ratios 2, capped to 1, and 0.5, so it becomes 25
        // by 100.
        return fits ? TPoint{W, H} : aspect(true);
    default:
        // noStretch and unknown modes keep the picture's own size, even when it exceeds the cell.
        return TPoint{W, H};
    }
}
