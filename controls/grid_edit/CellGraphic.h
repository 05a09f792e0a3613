// The graphic a cell may carry besides its text (check box, radio button or group, button, bitmap, icon,
// picture, progress bar, comment mark, ...), held in the cell's properties object.
//
// Invariants:
// - The graphic frees exactly the objects that were given to it (the Give* operations and the Create
//   operations of the grid); an object it was only lent (the Set* setters, SetCellBitmap, SetCellIcon) is
//   never freed by it, whatever CellType or CellCreated say later. Replacing a given object frees it.
// - CellCreated is the published flag of the graphic having made its object; Assign copies it like the
//   other plain values but never an object, so a copy owns nothing.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "controls/foundation/AdvObj_lists.h"
#include "controls/foundation/PictureContainer.h"
#include "platform/Classes.h"
#include "platform/GridCellStore.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <variant>

class TZurIrovodUdav;

// How a picture fits its cell.
enum TStretchMode : std::uint8_t { noStretch, Stretch, StretchWithAspectRatio, Shrink, ShrinkWithAspectRatio };

// The picture of picture cells: any format the program decodes.
using TPicture = THTMLPicture;

// The icon of icon cells: a bitmap whose see-through pixels stay unpainted.
class TIcon : public TBitmap {
public:
    TIcon() { SetTransparent(true); }
};

// What an interfaced cell object offers: it draws itself and tells its size (0: the cell's).
class ICellGraphic {
public:
    virtual ~ICellGraphic() = default;
    virtual void Draw(TCanvas& Canvas, const TRect& R, TZurIrovodUdav* Grid, int ACol, int ARow, bool Printing) = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // True asks to be painted under the cell text instead of over it.
    virtual bool PaintBeforeText() { return false; }
};

// What CellBitmap refers to, by kind: the kind's object, or a colour kept as a number.
using TCellBitmapRef =
    std::variant<std::monostate, TBitmap*, TPicture*, TFilePicture*, TStringList*, TIntList*, TObject*, TColor>;
// What CellIcon refers to: the icon of ctIcon, or a colour of the progress kinds.
using TCellIconRef = std::variant<std::monostate, TIcon*, TColor>;

class TCellGraphic : public TCellObject {
public:
    TCellGraphic() = default;

    // Copies kind, placement, index, transparency, value, angle, flag, marker, text and CellCreated; not
    // the bitmap, icon, variant or three-state value.
    virtual void Assign(const TCellGraphic& Source);

    // --- Published values.
    PROPERTY(TCellType, CellType, FCellType)
    PROPERTY(TCellVAlign, CellVAlign, FCellVAlign)
    PROPERTY(TCellHAlign, CellHAlign, FCellHAlign)
    PROPERTY(int, CellIndex, FCellIndex)
    PROPERTY(bool, CellTransparent, FCellTransparent)
    PROPERTY(bool, CellCreated, FCellCreated)
    PROPERTY(bool, CellBoolean, FCellBoolean)
    PROPERTY(TCheckBoxState, CellCheckBoxState, FCellCheckBoxState)
    PROPERTY(int, CellAngle, FCellAngle)
    PROPERTY(double, CellValue, FCellValue)
    PROPERTY(int, CellErrFrom, FCellErrFrom)
    PROPERTY(int, CellErrLen, FCellErrLen)
    PROPERTY(QString, CellText, FCellText)
    PROPERTY(QVariant, CellVar, FCellVar)

    // --- The kind's object. Setting a reference lends it; a given object the graphic held is freed.
    const TCellBitmapRef& CellBitmap() const { return FCellBitmap; }
    void SetCellBitmap(const TCellBitmapRef& Value);
    // The object when it is of that class, else nullptr.
    template <class T>
    T* CellBitmapAs() const
    {
        const auto* p = std::get_if<T*>(&FCellBitmap);
        return p ? *p : nullptr;
    }
    // A colour kept in CellBitmap; clNone when it holds none.
    TColor CellBitmapColor() const;
    // Hands an object to the graphic, which frees it with itself or when it is replaced; CellCreated := true.
    template <class T>
    T* GiveCellBitmap(std::unique_ptr<T> Obj)
    {
        T* p = Obj.get();
        SetCellBitmap(TCellBitmapRef(p));
        FOwnedBitmap = std::shared_ptr<T>(std::move(Obj));
        FCellCreated = true;
        return p;
    }
    bool OwnsCellBitmap() const { return static_cast<bool>(FOwnedBitmap); }

    const TCellIconRef& CellIcon() const { return FCellIcon; }
    void SetCellIcon(const TCellIconRef& Value);
    TIcon* CellIconObject() const;
    TColor CellIconColor() const;
    TIcon* GiveCellIcon(std::unique_ptr<TIcon> Icon);
    bool OwnsCellIcon() const { return static_cast<bool>(FOwnedIcon); }

    // --- Setters of the kinds (each sets CellType and the fields of its kind).
    void SetInterfacedCell(TObject* AObject);
    void SetBitmap(TBitmap* ABmp, bool Transparent, TCellHAlign HAlign, TCellVAlign VAlign);
    // Width and height are packed into CellIndex as 16 bits each (height in the high half).
    void SetButton(int Width, int Height, const QString& Caption, TCellHAlign HAlign, TCellVAlign VAlign);
    void SetBitButton(int Width, int Height, const QString& Caption, TBitmap* Glyph, TCellHAlign HAlign,
                      TCellVAlign VAlign);
    void SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, int Padding, TCellHAlign HAlign,
                    TCellVAlign VAlign);
    void SetFilePicture(TFilePicture* APicture, bool Transparent, TStretchMode StretchMode, int Padding,
                        TCellHAlign HAlign, TCellVAlign VAlign);
    void SetCheckBox(bool Value, bool Data, bool Flat, TCellHAlign HAlign, TCellVAlign VAlign);
    void SetCheckBox(TCheckBoxState State, bool Flat, TCellHAlign HAlign, TCellVAlign VAlign);
    void SetRadioButton(bool Value, bool Flat, TCellHAlign HAlign, TCellVAlign VAlign);
    void SetIcon(TIcon* AIcon, TCellHAlign HAlign, TCellVAlign VAlign);
    void SetDataImage(int Idx, TCellHAlign HAlign, TCellVAlign VAlign);
    void SetImageIdx(int Idx, TCellHAlign HAlign, TCellVAlign VAlign);
    // A new image index list for (Col, Row), owned by the graphic, whose changes go to OnChange.
    void SetMultiImage(int Col, int Row, int Dir, TCellHAlign HAlign, TCellVAlign VAlign,
                       const TImageChangeEvent& OnChange);
    // The angle is brought into 0..360 (360 stays 360).
    void SetAngle(int AAngle);

    // The size a ctPicture or ctFilePicture graphic is drawn at in a cell of that size (its padding taken
    // off; a cell smaller than the padding counts as 0); (0, 0) for other kinds.
    TPoint GetPictureSize(int CellWidth, int CellHeight, bool HasText) const;

private:
    TCellType FCellType = ctNone;
    TCellBitmapRef FCellBitmap;
    TCellIconRef FCellIcon;
    TCellVAlign FCellVAlign = vaTop;
    TCellHAlign FCellHAlign = haLeft;
    int FCellIndex = 0;
    bool FCellTransparent = false;
    bool FCellCreated = false;
    bool FCellBoolean = false;
    int FCellAngle = 0;
    double FCellValue = 0.0;
    int FCellErrFrom = 0;
    int FCellErrLen = 0;
    QString FCellText;
    QVariant FCellVar;
    TCheckBoxState FCellCheckBoxState = cbUnchecked;
    // What was given to the graphic (null when its references are lent).
    std::shared_ptr<void> FOwnedBitmap;
    std::shared_ptr<void> FOwnedIcon;
};

// The graphic in a cell's graphic slot, or nullptr when the slot is empty or holds another class.
inline TCellGraphic* asCellGraphic(TCellObject* Obj)
{
    return dynamic_cast<TCellGraphic*>(Obj);
}
