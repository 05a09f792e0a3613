// Small containers of the grid: integer lists bound to a cell, the multi-column sort index list, the
// controls placed in cells, pictures drawn from a file on demand, and line files.
//
// Invariants: every index argument is checked and raises platform::EListError when outside the list;
// a TIntList keeps entries in insertion order (row and column lists rely on it); a sort index entry holds
// the column in bits 0..30 and "descending" in bit 31, so stored columns are never negative.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "platform/Classes.h"
#include "platform/ClassErrors.h"
#include "platform/DateUtils.h"
#include "platform/FileUtils.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

// A list of integers that belongs to one cell (Col, Row), reported to OnChange when it changes.
class TIntList : public TObject {
public:
    TIntList(int Col, int Row);

    int Count() const { return static_cast<int>(items_.size()); }
    // Empties the list without an event.
    void Clear() { items_.clear(); }
    // Appends and fires OnChange; returns the new entry's index.
    int Add(int Value);
    // Inserts at Index (0..Count) without an event.
    void Insert(int Index, int Value);
    // Deletes entry Index and fires OnChange.
    void Delete(int Index);
    // Deletes the first entry equal to Value; nothing when absent.
    void DeleteValue(int Value);
    bool HasValue(int Value) const { return IndexOf(Value) >= 0; }
    int IndexOf(int Value) const;

    int Items(int Index) const { return GetInteger(Index); }
    void SetItems(int Index, int Value) { SetInteger(Index, Value); }
    int operator[](int Index) const { return GetInteger(Index); }
    int GetInteger(int Index) const;
    // Writes entry Index and fires OnChange.
    void SetInteger(int Index, int Value);

    // The entries in decimal joined by ",".
    QString StrValue() const;
    // Clears (no event), then adds every item of the comma text through Add; an item that is not an
    // integer raises platform::EConvertError, the items before it stay added.
    void SetStrValue(const QString& Value);

    int Col() const { return FCol; }
    int Row() const { return FRow; }

    TImageChangeEvent OnChange;

protected:
    void changed();
    void checkIndex(int Index) const;

private:
    std::vector<int> items_;
    int FCol;
    int FRow;
};

// Columns of a multi-column sort with their directions.
class TSortIndexList : public TIntList {
public:
    TSortIndexList(int Col = 0, int Row = 0) : TIntList(Col, Row) {}

    // Appends ColumnIndex (0 or above), descending when not Ascending; fires OnChange.
    void AddIndex(int ColumnIndex, bool Ascending);
    // Position of the first entry of the column (direction ignored); -1 when none.
    int FindIndex(int ColumnIndex) const;
    int SortColumns(int i) const;
    // Replaces the column of entry i and keeps its direction.
    void SetSortColumns(int i, int ColumnIndex);
    // True when entry i is ascending.
    bool SortDirections(int i) const;
    void SetSortDirections(int i, bool Ascending);
    // Flips the direction of the first entry of the column; nothing when absent.
    void ToggleIndex(int ColumnIndex);
    // "u<col>" or "d<col>" per entry joined by ";"; the column is written as its low 16 bits.
    QString SaveToString() const;
    // Reads the SaveToString form; pieces shorter than two characters are skipped, "u" means ascending and
    // any other first letter descending; a column that is not a number of 0 or above reads as 0.
    void LoadFromString(const QString& s);

private:
    static constexpr unsigned DescendingBit = 0x80000000u;
    static int checkedColumn(int ColumnIndex);
};

// A control placed in a cell; the control is not owned and may be destroyed before the item.
class TControlItem {
public:
    TControlItem(int X, int Y, QWidget* AObject) : FX(X), FY(Y), FObject(AObject) {}
    int X() const { return FX; }
    int Y() const { return FY; }
    QWidget* Control() const { return FObject.data(); }

private:
    int FX;
    int FY;
    QPointer<QWidget> FObject;
};

// The controls placed in cells; owns its items, not the controls.
class TControlList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TControlItem* Items(int i) const;
    QWidget* Control(int i) const { return Items(i)->Control(); }
    void AddControl(int X, int Y, QWidget* AObject);
    // Frees item i and removes it (the control itself stays).
    void RemoveControl(int i);
    // Index of the first item of the cell (X, Y); -1 when none.
    int ControlIndex(int X, int Y) const;
    // True when an item's control is a widget whose native window is Handle.
    bool HasHandle(WId Handle) const;
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TControlItem>> items_;
};

// A picture given by a file name and loaded only while it is measured or drawn.
class TFilePicture {
public:
    QString Filename() const { return FFilename; }
    // Stores the name and takes Width and Height from the file; a file that cannot be loaded (an empty name
    // included) raises platform::EInvalidGraphic, the name stays assigned and the size stays as it was.
    void SetFilename(const QString& Value);
    // Stores the name only, without opening the file (a name that came from outside the program): the size
    // stays 0 x 0 and the file is read only when the picture is drawn.
    void SetFilenameOnly(const QString& Value);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Stretches the file's picture, as the file is now, into r, blended by its own transparency; nothing for
    // an empty name or a file that cannot be loaded (a paint must never fail). The file is decoded again
    // only when its size or time changed.
    void DrawPicture(TCanvas& Canvas, const TRect& r) const;
    // Copies name, size and the decoded picture (shared), without loading.
    void Assign(const TFilePicture& Source);

private:
    void load() const;
    QString FFilename;
    int FWidth = 0;
    int FHeight = 0;
    // The last decode and the state of the file it came from.
    mutable QImage FImage;
    mutable platform::FileStamp FStamp;
};

// A string list read and written line by line.
class TFileStringList : public TStringList {
public:
    // Read position to the first line; the pending text is dropped.
    void Reset();
    bool Eof() const { return fp >= Count(); }
    // The line at the read position, which then advances; past the last line raises platform::EListError.
    void ReadLn(QString& s);
    // Appends s to the pending text of the line being written.
    void Write(const QString& s) { cache += s; }
    // Adds the pending text followed by s as a new line and empties the pending text.
    void WriteLn(const QString& s);

private:
    int fp = 0;
    QString cache;
};
