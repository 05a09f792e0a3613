// Grid: the public family that puts pictures, icons, progress bars, comments, shapes, ratings, markers,
// buttons, images and rotated text into cells, reads them back, changes and removes them.
#include "controls/grid/AdvGrid.h"

#include <memory>

// Stores what a cell shows as fields of one TCellGraphic and reads it back by kind. The usual path
// of an Add method is a bounds check on real column indexes, then CreateCellGraphic, which
// replaces the graphic the cell had, then the fields. Those fields are shared between kinds:
// CellAngle may be a height, a percentage, a shape or a colour, and the bitmap and icon fields may
// hold colours. Readers therefore check the kind first, often through graphicOfKind. Create
// methods also give the graphic a new object and return a plain pointer to it, and Remove methods
// mostly go through RemoveCellGraphicOfType, which spares other kinds.
bool TZurIrovodUdav::inGridCell(int ACol, int ARow) const
{
    return ACol >= 0 && ARow >= 0 && ACol < TotalColCount() && ARow < RowCount();
}

// Asks at the cell that BaseCell names, so cells sharing a base give the same answer.
// graphicOfKind below looks at the very cell it is given.
bool TZurIrovodUdav::HasGraphicOfKind(int ACol, int ARow, std::initializer_list<TCellType> Kinds)
{
    if (!inGridCell(ACol, ARow)) return false;
    const QPoint b = BaseCell(ACol, ARow);
    const TCellGraphic* g = storedGraphic(b.x(), b.y());
    if (!g) return false;
    for (TCellType k : Kinds)
        if (g->CellType() == k) return true;
    return false;
}

// Built on storedGraphic, so the lent row check box does not come out here and out-of-range cells
// give null. Callers may then read the shared fields in the sense that belongs to Kind.
TCellGraphic* TZurIrovodUdav::graphicOfKind(int ACol, int ARow, TCellType Kind)
{
    TCellGraphic* g = storedGraphic(ACol, ARow);
    return g && g->CellType() == Kind ? g : nullptr;
}

// Drops the graphic the cell had. Null comes back for a cell out of range and for a grid that is
// being destroyed, so callers test the result before setting fields.
TCellGraphic* TZurIrovodUdav::newGraphic(int ACol, int ARow, TCellType Kind)
{
    if (!inGridCell(ACol, ARow)) return nullptr;
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (g) g->SetCellType(Kind);
    return g;
}

// ---------------------------------------------------------------------------------------------------------
// Expand cells and interfaced cells

void TZurIrovodUdav::AddExpand(int ACol, int ARow, int ExpandedHeight)
{
    TCellGraphic* g = newGraphic(ACol, ARow, ctExpand);
    if (!g) return;
    g->SetCellAngle(ExpandedHeight);
    // The collapsed height is the row height at the moment of this call, so set the row height
    // first. With a row of 22 and ExpandedHeight 80, GetExpandHeight gives 80 for expanded and 22
    // for collapsed.
    g->SetCellIndex(RowHeights(ARow));
    g->SetCellVar(false);
}

void TZurIrovodUdav::RemoveExpand(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctExpand);
}

bool TZurIrovodUdav::GetExpandState(int ACol, int ARow)
{
    if (!inGridCell(ACol, ARow)) return false;
    const QPoint b = BaseCell(ACol, ARow);
    const TCellGraphic* g = storedGraphic(b.x(), b.y());
    // A cell without a graphic counts as collapsed; AddExpand also starts collapsed by storing
    // false.
    return g && g->CellVar().toBool();
}

int TZurIrovodUdav::GetExpandHeight(int ACol, int ARow, bool Expanded)
{
    // BaseCell is asked only after the range check. A cell out of range, or one without a graphic,
    // answers with the default row height, so the caller gets a usable height in both cases.
    if (!inGridCell(ACol, ARow)) return DefaultRowHeight();
    const QPoint b = BaseCell(ACol, ARow);
    const TCellGraphic* g = storedGraphic(b.x(), b.y());
    if (!g) return DefaultRowHeight();
    return Expanded ? g->CellAngle() : g->CellIndex();
}

void TZurIrovodUdav::AddInterfacedCell(int ACol, int ARow, TObject* AObject)
{
    if (!inGridCell(ACol, ARow)) return;
    // CalcCellGraphicSize takes a size from the object only if it implements ICellGraphic; another
    // class adds no size of its own.
    if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetInterfacedCell(AObject);
}

void TZurIrovodUdav::RemoveInterfacedCell(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctInterface);
}

TObject* TZurIrovodUdav::GetInterfacedCell(int ACol, int ARow)
{
    const TCellGraphic* g = graphicOfKind(ACol, ARow, ctInterface);
    // The object comes back as a plain TObject; the caller has to cast it to the class it put in.
    return g ? g->CellBitmapAs<TObject>() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Bitmaps, pictures and icons

void TZurIrovodUdav::AddBitmap(int ACol, int ARow, TBitmap* ABmp, bool Transparent, TCellHAlign HAlign,
                               TCellVAlign VAlign)
{
    if (!inGridCell(ACol, ARow)) return;
    // The caller's bitmap is passed as a plain pointer here, while CreateBitmap below hands over a
    // unique_ptr.
    if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetBitmap(ABmp, Transparent, HAlign, VAlign);
}

TBitmap* TZurIrovodUdav::CreateBitmap(int ACol, int ARow, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (!inGridCell(ACol, ARow)) return nullptr;
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return nullptr;
    // Sets kind and layout with no bitmap yet; GiveCellBitmap then fills the gap, so the order
    // matters.
    g->SetBitmap(nullptr, Transparent, HAlign, VAlign);
    // Ownership moves to the graphic. The caller may draw on the returned bitmap but must not
    // delete it, and must drop the pointer once the cell's graphic is replaced or removed.
    return g->GiveCellBitmap(std::make_unique<TBitmap>());
}

bool TZurIrovodUdav::HasBitmap(int ACol, int ARow)
{
    // Also false for a ctBitmap graphic whose bitmap is null, so a true result means GetBitmap can
    // be used.
    return GetBitmap(ACol, ARow) != nullptr;
}

TBitmap* TZurIrovodUdav::GetBitmap(int ACol, int ARow)
{
    const TCellGraphic* g = graphicOfKind(ACol, ARow, ctBitmap);
    return g ? g->CellBitmapAs<TBitmap>() : nullptr;
}

void TZurIrovodUdav::RemoveBitmap(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctBitmap);
}

void TZurIrovodUdav::AddPicture(int ACol, int ARow, TPicture* APicture, bool Transparent, TStretchMode StretchMode,
                                int Padding, TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (!inGridCell(ACol, ARow)) return;
    if (TCellGraphic* g = CreateCellGraphic(ACol, ARow))
        g->SetPicture(APicture, Transparent, StretchMode, Padding, HAlign, VAlign);
}

TPicture* TZurIrovodUdav::CreatePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Padding,
                                        TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (!inGridCell(ACol, ARow)) return nullptr;
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return nullptr;
    g->SetPicture(nullptr, Transparent, StretchMode, Padding, HAlign, VAlign);
    // Same ownership as in CreateBitmap: the picture starts out empty, belongs to the graphic, and
    // is filled by the caller through the returned pointer.
    return g->GiveCellBitmap(std::make_unique<TPicture>());
}

bool TZurIrovodUdav::HasPicture(int ACol, int ARow)
{
    return GetPicture(ACol, ARow) != nullptr;
}

TPicture* TZurIrovodUdav::GetPicture(int ACol, int ARow)
{
    // ctFilePicture is a kind of its own, so a cell filled by AddFilePicture gives null here and
    // needs GetFilePicture.
    const TCellGraphic* g = graphicOfKind(ACol, ARow, ctPicture);
    return g ? g->CellBitmapAs<TPicture>() : nullptr;
}

void TZurIrovodUdav::RemovePicture(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctPicture);
}

void TZurIrovodUdav::AddFilePicture(int ACol, int ARow, TFilePicture* APicture, bool Transparent,
                                    TStretchMode StretchMode, int Padding, TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (!inGridCell(ACol, ARow)) return;
    if (TCellGraphic* g = CreateCellGraphic(ACol, ARow))
        g->SetFilePicture(APicture, Transparent, StretchMode, Padding, HAlign, VAlign);
}

TFilePicture* TZurIrovodUdav::CreateFilePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode,
                                                int Padding, TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (!inGridCell(ACol, ARow)) return nullptr;
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return nullptr;
    g->SetFilePicture(nullptr, Transparent, StretchMode, Padding, HAlign, VAlign);
    // The graphic owns the new object, and the returned pointer ends with it. Null comes back if
    // the cell is out of range or the graphic was not taken.
    return g->GiveCellBitmap(std::make_unique<TFilePicture>());
}

TFilePicture* TZurIrovodUdav::GetFilePicture(int ACol, int ARow)
{
    const TCellGraphic* g = graphicOfKind(ACol, ARow, ctFilePicture);
    return g ? g->CellBitmapAs<TFilePicture>() : nullptr;
}

void TZurIrovodUdav::RemoveFilePicture(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctFilePicture);
}

void TZurIrovodUdav::AddIcon(int ACol, int ARow, TIcon* AIcon, TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (!inGridCell(ACol, ARow)) return;
    if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetIcon(AIcon, HAlign, VAlign);
}

TIcon* TZurIrovodUdav::CreateIcon(int ACol, int ARow, TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (!inGridCell(ACol, ARow)) return nullptr;
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return nullptr;
    g->SetIcon(nullptr, HAlign, VAlign);
    // An icon has its own holder, apart from the one for bitmaps and pictures. For progress bars
    // and range indicators that same holder carries a colour instead.
    return g->GiveCellIcon(std::make_unique<TIcon>());
}

void TZurIrovodUdav::RemoveIcon(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctIcon);
}

// ---------------------------------------------------------------------------------------------------------
// Progress bars, pies and range indicators

void TZurIrovodUdav::AddProgressPie(int ACol, int ARow, TColor Color, int Value)
{
    TCellGraphic* g = newGraphic(ACol, ARow, ctProgressPie);
    if (!g) return;
    // For this kind the bitmap field holds a colour and no object, so code must check for
    // ctProgressPie before it reads the field.
    g->SetCellBitmap(TCellBitmapRef(Color));
    g->SetCellAngle(Value);
    g->SetCellHAlign(haBeforeText);
    g->SetCellVAlign(vaTop);
}

// Changes an existing pie and does nothing on other cells. Value is stored as given, without a
// limit.
void TZurIrovodUdav::SetProgressPie(int ACol, int ARow, int Value)
{
    TCellGraphic* g = graphicOfKind(ACol, ARow, ctProgressPie);
    if (!g) return;
    g->SetCellAngle(Value);
    // No new graphic is created on this path, so the repaint that CreateCellGraphic asks for has
    // to be requested here.
    repaintGraphicCell(ACol, ARow);
}

void TZurIrovodUdav::RemoveProgressPie(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctProgressPie);
}

void TZurIrovodUdav::AddAdvProgress(int ACol, int ARow, int Min, int Max)
{
    TCellGraphic* g = newGraphic(ACol, ARow, ctXPProgress);
    if (!g) return;
    g->SetCellErrFrom(Min);
    // CellErrLen takes the upper bound itself and not a length: Min 20 and Max 80 store 20 and 80.
    g->SetCellErrLen(Max);
    g->SetCellHAlign(haLeft);
    g->SetCellVAlign(vaTop);
    g->SetCellBoolean(false);
    g->SetCellText(QString());
}

void TZurIrovodUdav::RemoveAdvProgress(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctXPProgress);
}

namespace {
// Common ground of the three ctProgress variants: foreground in the bitmap field, background in
// the icon field, range 0 to 100 and no format text. CellBoolean is left to the caller, since the
// variants differ there.
void setProgress(TCellGraphic& G, TColor FGColor, TColor BKColor)
{
    G.SetCellHAlign(haLeft);
    G.SetCellVAlign(vaTop);
    G.SetCellBitmap(TCellBitmapRef(FGColor));
    G.SetCellIcon(TCellIconRef(BKColor));
    G.SetCellErrFrom(0);
    G.SetCellErrLen(100);
    G.SetCellText(QString());
}
}  // namespace

void TZurIrovodUdav::AddProgress(int ACol, int ARow, TColor FGColor, TColor BKColor)
{
    TCellGraphic* g = newGraphic(ACol, ARow, ctProgress);
    if (!g) return;
    setProgress(*g, FGColor, BKColor);
    // False goes with having no text colours; the two variants below store such colours and set it
    // to true.
    g->SetCellBoolean(false);
    // The alignment belongs to the cell and not to the graphic, so RemoveProgress, which takes out
    // just the graphic, does not bring the old one back.
    if (AutoNumAlign()) SetAlignments(ACol, ARow, taRightJustify);
}

void TZurIrovodUdav::AddProgressEx(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                                   TColor BKTextColor)
{
    TCellGraphic* g = newGraphic(ACol, ARow, ctProgress);
    if (!g) return;
    setProgress(*g, FGColor, BKColor);
    // Text colours travel as integers in the index and angle fields, as the bitmap and icon fields
    // already hold the bar colours.
    g->SetCellIndex(static_cast<int>(FGTextColor));
    g->SetCellAngle(static_cast<int>(BKTextColor));
    g->SetCellBoolean(true);
    if (AutoNumAlign()) SetAlignments(ACol, ARow, taRightJustify);
}

void TZurIrovodUdav::AddProgressFormatted(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                                          TColor BKTextColor, const QString& Fmt, double Min, double Max)
{
    TCellGraphic* g = newGraphic(ACol, ARow, ctProgress);
    if (!g) return;
    setProgress(*g, FGColor, BKColor);
    g->SetCellIndex(static_cast<int>(FGTextColor));
    g->SetCellAngle(static_cast<int>(BKTextColor));
    // Has to follow setProgress, which writes 0 and 100. The cast cuts off fractions, so a Max of
    // 99.9 is stored as 99, and both bounds must fit in an int.
    g->SetCellErrFrom(static_cast<int>(Min));
    g->SetCellErrLen(static_cast<int>(Max));
    g->SetCellText(Fmt);
    g->SetCellBoolean(true);
    if (AutoNumAlign()) SetAlignments(ACol, ARow, taRightJustify);
}

void TZurIrovodUdav::RemoveProgress(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctProgress);
}

bool TZurIrovodUdav::HasProgress(int ACol, int ARow)
{
    // Counts ctProgress alone; a bar made by AddAdvProgress is ctXPProgress and gives false.
    return HasGraphicOfKind(ACol, ARow, {ctProgress});
}

void TZurIrovodUdav::AddRangeIndicator(int ACol, int ARow, int Range, TColor Color1, TColor Color2, bool Flag)
{
    TCellGraphic* g = newGraphic(ACol, ARow, ctRangeIndicator);
    if (!g) return;
    g->SetCellIndex(Range);
    // Both colours sit in the object fields, as with progress bars, which leaves CellIndex free
    // for Range.
    g->SetCellBitmap(TCellBitmapRef(Color1));
    g->SetCellIcon(TCellIconRef(Color2));
    g->SetCellBoolean(Flag);
    g->SetCellHAlign(haLeft);
    g->SetCellVAlign(vaTop);
}

void TZurIrovodUdav::RemoveRangeIndicator(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctRangeIndicator);
}

// ---------------------------------------------------------------------------------------------------------
// Comments

void TZurIrovodUdav::AddComment(int ACol, int ARow, const QString& Comment)
{
    // The colour is read now and stored in the graphic, so a later change of CommentColor leaves
    // existing comments as they are.
    AddColorComment(ACol, ARow, Comment, ControlLook().CommentColor());
}

void TZurIrovodUdav::AddColorComment(int ACol, int ARow, const QString& Comment, TColor Color)
{
    TCellGraphic* g = newGraphic(ACol, ARow, ctComment);
    if (!g) return;
    g->SetCellText(Comment);
    g->SetCellIndex(static_cast<int>(Color));
}

QString TZurIrovodUdav::GetComment(int ACol, int ARow)
{
    const TCellGraphic* g = graphicOfKind(ACol, ARow, ctComment);
    // An empty result can mean no comment or an empty one; IsComment tells the two apart.
    return g ? g->CellText() : QString();
}

void TZurIrovodUdav::SetComment(int ACol, int ARow, const QString& Value)
{
    if (!inGridCell(ACol, ARow)) return;
    TCellGraphic* g = storedGraphic(ACol, ARow);
    // Three outcomes: a cell without a graphic gets a new comment in the default colour, an
    // existing comment changes its text and keeps its colour, and a graphic of another kind is
    // left alone.
    if (!g) {
        AddComment(ACol, ARow, Value);
    } else if (g->CellType() == ctComment) {
        g->SetCellText(Value);
        repaintGraphicCell(ACol, ARow);
    }
}

bool TZurIrovodUdav::IsComment(int ACol, int ARow, QString& Comment)
{
    const TCellGraphic* g = graphicOfKind(ACol, ARow, ctComment);
    if (!g) return false;
    // Written on success only; when the result is false, Comment keeps the value the caller gave
    // it.
    Comment = g->CellText();
    return true;
}

void TZurIrovodUdav::RemoveComment(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctComment);
}

void TZurIrovodUdav::RemoveAllComments()
{
    // c counts displayed columns while the removal wants a real index, hence RealColIndex.
    for (int c = 0; c < ColCount(); ++c)
        for (int r = 0; r < RowCount(); ++r) RemoveComment(RealColIndex(c), r);
}

// ---------------------------------------------------------------------------------------------------------
// Shapes and ratings

void TZurIrovodUdav::AddShape(int ACol, int ARow, TCellShape Shape, TColor FillColor, TColor LineColor,
                              TCellHAlign HAlign, TCellVAlign VAlign)
{
    TCellGraphic* g = newGraphic(ACol, ARow, ctShape);
    if (!g) return;
    // The shape goes into the angle field and the fill colour into CellIndex, which is where
    // SetShapeColor and GetShapeColor look for it.
    g->SetCellAngle(Shape);
    g->SetCellIndex(static_cast<int>(FillColor));
    g->SetCellBitmap(TCellBitmapRef(LineColor));
    g->SetCellHAlign(HAlign);
    g->SetCellVAlign(VAlign);
}

void TZurIrovodUdav::RemoveShape(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctShape);
}

void TZurIrovodUdav::SetShapeColor(int ACol, int ARow, TColor FillColor)
{
    // GetCellType answers ctRowCheckBox for column 0 under HotmailRowSelect, so a shape stored
    // beneath the check box is not recoloured while that mode is on.
    if (GetCellType(ACol, ARow) != ctShape) return;
    if (TCellGraphic* g = storedGraphic(ACol, ARow)) {
        g->SetCellIndex(static_cast<int>(FillColor));
        repaintGraphicCell(ACol, ARow);
    }
}

TColor TZurIrovodUdav::GetShapeColor(int ACol, int ARow)
{
    const TCellGraphic* g = graphicOfKind(ACol, ARow, ctShape);
    // Undoes the cast made in AddShape: a colour with its top bit set was stored as a negative
    // int, and uint32_t brings the same 32 bits back. clNone stands for no shape here.
    return g ? static_cast<TColor>(static_cast<std::uint32_t>(g->CellIndex())) : clNone;
}

void TZurIrovodUdav::AddRating(int ACol, int ARow, int Scale, TColor FillColor, TColor EmptyColor)
{
    TCellGraphic* g = newGraphic(ACol, ARow, ctRating);
    if (!g) return;
    // CalcCellGraphicSize multiplies this by 18 for the width, so a Scale of 10 asks for 180
    // pixels.
    g->SetCellAngle(Scale);
    g->SetCellIndex(static_cast<int>(FillColor));
    g->SetCellBitmap(TCellBitmapRef(EmptyColor));
    // The rating case of CalcCellGraphicSize switches off the rule that stretches haFull to the
    // cell width, so the width still follows Scale.
    g->SetCellHAlign(haFull);
}

void TZurIrovodUdav::RemoveRating(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctRating);
}

// ---------------------------------------------------------------------------------------------------------
// Markers

void TZurIrovodUdav::AddMarker(int ACol, int ARow, int ErrPos, int ErrLen)
{
    if (!inGridCell(ACol, ARow)) return;
    TCellGraphic* g = storedGraphic(ACol, ARow);
    // A marker joins the graphic already there instead of replacing it. A bare cell gets a ctEmpty
    // graphic whose one task is to carry the two marker fields.
    if (!g) g = newGraphic(ACol, ARow, ctEmpty);
    if (!g) return;
    g->SetCellErrFrom(ErrPos);
    g->SetCellErrLen(ErrLen);
    repaintGraphicCell(ACol, ARow);
}

void TZurIrovodUdav::RemoveMarker(int ACol, int ARow)
{
    TCellGraphic* g = storedGraphic(ACol, ARow);
    if (!g) return;
    // A ctEmpty graphic is the carrier made by AddMarker, so it goes as a whole. Another kind has
    // to stay, and just its marker fields are cleared.
    if (g->CellType() == ctEmpty) {
        RemoveCellGraphic(ACol, ARow);
        return;
    }
    g->SetCellErrFrom(0);
    g->SetCellErrLen(0);
    // Needed on this path alone, since RemoveCellGraphic asks for its own repaint.
    repaintGraphicCell(ACol, ARow);
}

void TZurIrovodUdav::RemoveAllMarkers()
{
    for (int c = 0; c < ColCount(); ++c)
        for (int r = 0; r < RowCount(); ++r) RemoveMarker(RealColIndex(c), r);
}

// Both outputs are written in each case. 0 and 0 mean no marker, which is also what RemoveMarker
// leaves behind on a graphic that stays.
void TZurIrovodUdav::GetMarker(int ACol, int ARow, int& ErrPos, int& ErrLen)
{
    const TCellGraphic* g = storedGraphic(ACol, ARow);
    ErrPos = g ? g->CellErrFrom() : 0;
    ErrLen = g ? g->CellErrLen() : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Buttons

void TZurIrovodUdav::AddButton(int ACol, int ARow, int Width, int Height, const QString& Caption,
                               TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (!inGridCell(ACol, ARow)) return;
    // The size methods read a button's size from CellIndex as two 16-bit halves, so Width and
    // Height must each lie between 0 and 65535.
    if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetButton(Width, Height, Caption, HAlign, VAlign);
}

void TZurIrovodUdav::AddBitButton(int ACol, int ARow, int Width, int Height, const QString& Caption, TBitmap* Glyph,
                                  TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (!inGridCell(ACol, ARow)) return;
    if (TCellGraphic* g = CreateCellGraphic(ACol, ARow))
        g->SetBitButton(Width, Height, Caption, Glyph, HAlign, VAlign);
}

TBitmap* TZurIrovodUdav::CreateBitButton(int ACol, int ARow, int Width, int Height, const QString& Caption,
                                         TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (!inGridCell(ACol, ARow)) return nullptr;
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return nullptr;
    // The button is set up without a glyph and then receives the new bitmap. As with CreateBitmap,
    // the graphic owns it and the caller just draws on it.
    g->SetBitButton(Width, Height, Caption, nullptr, HAlign, VAlign);
    return g->GiveCellBitmap(std::make_unique<TBitmap>());
}

void TZurIrovodUdav::RemoveButton(int ACol, int ARow)
{
    // Covers both button kinds. If the first call removes a plain button, the second finds no
    // ctBitButton and does nothing; RemoveBitButton, in contrast, leaves plain buttons in place.
    RemoveCellGraphicOfType(ACol, ARow, ctButton);
    RemoveCellGraphicOfType(ACol, ARow, ctBitButton);
}

void TZurIrovodUdav::RemoveBitButton(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctBitButton);
}

void TZurIrovodUdav::RemoveAllButtons()
{
    for (int c = 0; c < ColCount(); ++c)
        for (int r = 0; r < RowCount(); ++r) {
            // HasButton and RemoveButton both get the real index, converted from the displayed
            // column c.
            const int rc = RealColIndex(c);
            if (HasButton(rc, r)) RemoveButton(rc, r);
        }
}

void TZurIrovodUdav::SetButtonText(int ACol, int ARow, const QString& Caption)
{
    // Unlike AddButton, this takes a displayed column: it is checked against ColCount and
    // converted for storedGraphic, which also checks the row.
    if (ACol < 0 || ACol >= ColCount()) return;
    TCellGraphic* g = storedGraphic(DisplToRealCol(ACol), ARow);
    if (!g) return;
    g->SetCellText(Caption);
    // RepaintCell gets the displayed column, so ACol is passed on unconverted.
    RepaintCell(ACol, ARow);
}

QString TZurIrovodUdav::GetButtonText(int ACol, int ARow)
{
    if (ACol < 0 || ACol >= ColCount()) return QString();
    const TCellGraphic* g = storedGraphic(DisplToRealCol(ACol), ARow);
    return g ? g->CellText() : QString();
}

// ---------------------------------------------------------------------------------------------------------
// Images of the grid's image list

void TZurIrovodUdav::AddDataImage(int ACol, int ARow, int Idx, TCellHAlign HAlign, TCellVAlign VAlign)
{
    // With no images in the grid's list the call changes nothing, and a graphic already in the
    // cell stays.
    if (GridImages().Count() == 0 || !inGridCell(ACol, ARow)) return;
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return;
    // Painting takes the image from the cell text; Idx fills an empty cell.
    g->SetDataImage(Idx, HAlign, VAlign);
    // A cell that already reads 7 keeps its 7 when Idx is 3, and so shows image 7; an empty cell
    // gets 3.
    if (Cells(ACol, ARow).isEmpty()) SetInts(ACol, ARow, Idx);
}

void TZurIrovodUdav::RemoveDataImage(int ACol, int ARow)
{
    if (GridImages().Count() == 0 || !inGridCell(ACol, ARow)) return;
    RemoveCellGraphicOfType(ACol, ARow, ctDataImage);
    // The text is the image number, so it goes along with the graphic. This does not depend on the
    // removal above, so call it just for cells known to hold a data image.
    SetCells(ACol, ARow, QString());
}

bool TZurIrovodUdav::HasDataImage(int ACol, int ARow)
{
    return HasGraphicOfKind(ACol, ARow, {ctDataImage});
}

void TZurIrovodUdav::AddMultiImage(int ACol, int ARow, int Dir, TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (GridImages().Count() == 0 || !inGridCell(ACol, ARow)) return;
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return;
    // The callback is kept by the graphic and could run when the grid is gone. QPointer turns null
    // once the grid is destroyed, and the test inside the callback then skips the repaint.
    QPointer<TZurIrovodUdav> self(this);
    g->SetMultiImage(ACol, ARow, Dir, HAlign, VAlign, [self](TObject*, int C, int R) {
        if (self) self->RepaintMultiImageCell(C, R);
    });
}

void TZurIrovodUdav::RemoveMultiImage(int ACol, int ARow)
{
    // Nothing is removed while the grid has no images, so take these graphics out before emptying
    // the list.
    if (GridImages().Count() == 0) return;
    RemoveCellGraphicOfType(ACol, ARow, ctImages);
}

void TZurIrovodUdav::AddImageIdx(int ACol, int ARow, int Idx, TCellHAlign HAlign, TCellVAlign VAlign)
{
    if (GridImages().Count() == 0 || !inGridCell(ACol, ARow)) return;
    if (TCellGraphic* g = CreateCellGraphic(ACol, ARow)) g->SetImageIdx(Idx, HAlign, VAlign);
}

void TZurIrovodUdav::RemoveImageIdx(int ACol, int ARow)
{
    if (GridImages().Count() == 0) return;
    RemoveCellGraphicOfType(ACol, ARow, ctImageList);
}

bool TZurIrovodUdav::GetImageIdx(int ACol, int ARow, int& Idx)
{
    if (GridImages().Count() == 0) return false;
    const TCellGraphic* g = graphicOfKind(ACol, ARow, ctImageList);
    if (!g) return false;
    // Idx is written on success only; with no images, or with another kind in the cell, it keeps
    // the caller's value.
    Idx = g->CellIndex();
    return true;
}

void TZurIrovodUdav::SetImageIdx(int ACol, int ARow, int Idx)
{
    if (GridImages().Count() == 0) return;
    // Works on an existing ctImageList graphic; a cell without one stays as it is, and AddImageIdx
    // is the way to create it.
    if (TCellGraphic* g = graphicOfKind(ACol, ARow, ctImageList)) g->SetCellIndex(Idx);
}

// ---------------------------------------------------------------------------------------------------------
// Rotated text

void TZurIrovodUdav::AddRotated(int ACol, int ARow, int AAngle, const QString& Text)
{
    if (!inGridCell(ACol, ARow)) return;
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return;
    g->SetAngle(AAngle);
    // The text is stored in the cell and not in the graphic, so RemoveRotated takes away the
    // rotation and leaves the text.
    SetCells(ACol, ARow, Text);
}

void TZurIrovodUdav::SetRotated(int ACol, int ARow, int AAngle)
{
    if (!inGridCell(ACol, ARow)) return;
    TCellGraphic* g = storedGraphic(ACol, ARow);
    // Reuses the graphic that is there and creates one just for a bare cell. The cell text stays
    // untouched, which is the difference from AddRotated.
    if (!g) g = CreateCellGraphic(ACol, ARow);
    if (!g) return;
    g->SetAngle(AAngle);
    repaintGraphicCell(ACol, ARow);
}

void TZurIrovodUdav::RemoveRotated(int ACol, int ARow)
{
    RemoveCellGraphicOfType(ACol, ARow, ctRotated);
}

bool TZurIrovodUdav::IsRotated(int ACol, int ARow, int& AAngle)
{
    // Under HotmailRowSelect column 0 answers ctRowCheckBox, so it counts as not rotated. AAngle
    // is written only when the result is true.
    if (GetCellType(ACol, ARow) != ctRotated) return false;
    const TCellGraphic* g = storedGraphic(ACol, ARow);
    if (!g) return false;
    AAngle = g->CellAngle();
    return true;
}
