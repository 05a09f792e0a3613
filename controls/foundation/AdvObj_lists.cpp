// Integer lists, sort index list, cell control list, file pictures and line files.
#include "controls/foundation/AdvObj_lists.h"

#include "controls/foundation/AdvErrors.h"
#include "platform/FileUtils.h"
#include "platform/Pictures.h"
#include "platform/SysUtils.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// Splits comma text as the class library does: items end at a comma or a blank (code <= 32), blanks
// around items are skipped, a double quote groups up to the next lone quote ("" stands for one quote),
// an empty item stands between two commas and after a trailing comma.
QStringList splitCommaText(const QString& text)
{
    QStringList out;
    const int n = static_cast<int>(text.size());
    // Code 0 is not a blank: it ends the scan, and text behind it is dropped.
    auto blank = [&](int i) { return i < n && text.at(i).unicode() >= 1 && text.at(i).unicode() <= 32; };
    int p = 0;
    while (blank(p)) ++p;
    // For 1, 2,,3 the items are 1, 2, an empty one and 3: the second of the two adjacent commas
    // stops the unquoted scan at once, which yields the empty item.
    while (p < n && text.at(p).unicode() != 0) {
        QString item;
        if (text.at(p) == QLatin1Char('"')) {
            ++p;
            // A quote that is never closed takes the rest of the text.
            while (p < n) {
                if (text.at(p) == QLatin1Char('"')) {
                    if (p + 1 < n && text.at(p + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text.at(p++);
            }
        } else {
            const int start = p;
            while (p < n && text.at(p).unicode() > 32 && text.at(p) != QLatin1Char(',')) ++p;
            item = text.mid(start, p - start);
        }
        out.append(item);
        while (blank(p)) ++p;
        if (p < n && text.at(p) == QLatin1Char(',')) {
            // A comma as the very last character needs its empty item added here, since the outer
            // loop ends before it could add one.
            if (p + 1 >= n) out.append(QString());
            do {
                ++p;
            } while (blank(p));
        }
    }
    return out;
}

}  // namespace

// ---- TIntList ----

TIntList::TIntList(int Col, int Row) : FCol(Col), FRow(Row) {}

void TIntList::changed()
{
    // The column and row given at construction tell a shared handler which list changed.
    if (OnChange) OnChange(this, FCol, FRow);
}

void TIntList::checkIndex(int Index) const
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
}

int TIntList::Add(int Value)
{
    items_.push_back(Value);
    const int idx = Count() - 1;
    changed();
    return idx;
}

void TIntList::Insert(int Index, int Value)
{
    // Unlike checkIndex, this allows Index equal to Count, which appends.
    if (Index < 0 || Index > Count()) throw platform::EListError(Index);
    items_.insert(items_.begin() + Index, Value);
}

void TIntList::Delete(int Index)
{
    checkIndex(Index);
    items_.erase(items_.begin() + Index);
    changed();
}

void TIntList::DeleteValue(int Value)
{
    // Removes the first match only; a value that is not in the list is passed over without a
    // notification.
    const int idx = IndexOf(Value);
    if (idx >= 0) Delete(idx);
}

int TIntList::IndexOf(int Value) const
{
    const auto it = std::find(items_.begin(), items_.end(), Value);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TIntList::GetInteger(int Index) const
{
    checkIndex(Index);
    return items_[static_cast<size_t>(Index)];
}

void TIntList::SetInteger(int Index, int Value)
{
    checkIndex(Index);
    items_[static_cast<size_t>(Index)] = Value;
    changed();
}

QString TIntList::StrValue() const
{
    QString s;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) s += QLatin1Char(',');
        s += QString::number(items_[i]);
    }
    return s;
}

void TIntList::SetStrValue(const QString& Value)
{
    // The old content goes before the new text is parsed, and items are added one by one, each
    // with its own OnChange. In 1,x,3 the 1 is already stored when x is found to be invalid.
    Clear();
    for (const QString& item : splitCommaText(Value)) {
        int v = 0;
        if (!platform::TryStrToInt(item, v)) raiseInvalidIntegerValue(item);
        Add(v);
    }
}

// ---- TSortIndexList ----

int TSortIndexList::checkedColumn(int ColumnIndex)
{
    // A negative column cannot be stored beside the direction bit.
    if (ColumnIndex < 0) throw platform::EListError(ColumnIndex);
    return ColumnIndex;
}

void TSortIndexList::AddIndex(int ColumnIndex, bool Ascending)
{
    // Column and direction share one integer: the column in the lower bits, DescendingBit set for
    // descending. An ascending entry is therefore just the column number.
    unsigned v = static_cast<unsigned>(checkedColumn(ColumnIndex));
    if (!Ascending) v |= DescendingBit;
    Add(static_cast<int>(v));
}

int TSortIndexList::FindIndex(int ColumnIndex) const
{
    // A negative number would carry bits that no stored column can have, so it is answered without
    // a search.
    if (ColumnIndex < 0) return -1;
    for (int i = 0; i < Count(); ++i)
        if (SortColumns(i) == ColumnIndex) return i;
    return -1;
}

int TSortIndexList::SortColumns(int i) const
{
    return static_cast<int>(static_cast<unsigned>(GetInteger(i)) & ~DescendingBit);
}

void TSortIndexList::SetSortColumns(int i, int ColumnIndex)
{
    // The direction bit is kept while the column is replaced. A negative column throws before
    // anything is stored.
    const unsigned dir = static_cast<unsigned>(GetInteger(i)) & DescendingBit;
    SetInteger(i, static_cast<int>(dir | static_cast<unsigned>(checkedColumn(ColumnIndex))));
}

bool TSortIndexList::SortDirections(int i) const
{
    return (static_cast<unsigned>(GetInteger(i)) & DescendingBit) == 0;
}

void TSortIndexList::SetSortDirections(int i, bool Ascending)
{
    unsigned v = static_cast<unsigned>(GetInteger(i));
    // Touches the direction bit alone; SetInteger then notifies, even when the direction was
    // already the one asked for.
    v = Ascending ? (v & ~DescendingBit) : (v | DescendingBit);
    SetInteger(i, static_cast<int>(v));
}

void TSortIndexList::ToggleIndex(int ColumnIndex)
{
    // A column that is not in the sort list is left out, not added.
    const int i = FindIndex(ColumnIndex);
    if (i >= 0) SetSortDirections(i, !SortDirections(i));
}

QString TSortIndexList::SaveToString() const
{
    QString s;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) s += QLatin1Char(';');
        const unsigned v = static_cast<unsigned>(GetInteger(i));
        // Column 3 ascending followed by column 5 descending is written as u3;d5.
        s += (v & DescendingBit) ? QLatin1Char('d') : QLatin1Char('u');
        // The mask drops the direction bit and writes 16 bits of the column, so a column must lie
        // within 0 to 65535 to be read back unchanged.
        s += QString::number(v & 0xFFFFu);
    }
    return s;
}

void TSortIndexList::LoadFromString(const QString& s)
{
    Clear();
    QString rest = s;
    while (!rest.isEmpty()) {
        QString piece;
        const qsizetype sep = rest.indexOf(QLatin1Char(';'));
        if (sep >= 0) {
            piece = rest.left(sep);
            rest.remove(0, sep + 1);
        } else {
            piece = rest;
            rest.clear();
        }
        // A piece needs a letter and at least one more character; this also skips the empty pieces
        // between doubled separators.
        if (piece.size() < 2) continue;
        int col = 0;
        // An unreadable or negative column becomes 0, as AddIndex would throw on a negative one.
        // The entry still counts.
        if (!platform::TryStrToInt(piece.mid(1), col) || col < 0) col = 0;
        // Any first letter other than a small u means descending.
        AddIndex(col, piece.at(0) == QLatin1Char('u'));
    }
}

// ---- TControlList ----

TControlItem* TControlList::Items(int i) const
{
    if (i < 0 || i >= Count()) throw platform::EListError(i);
    // The list keeps ownership; the pointer is good until the item is removed.
    return items_[static_cast<size_t>(i)].get();
}

void TControlList::AddControl(int X, int Y, QWidget* AObject)
{
    items_.push_back(std::make_unique<TControlItem>(X, Y, AObject));
}

void TControlList::RemoveControl(int i)
{
    if (i < 0 || i >= Count()) throw platform::EListError(i);
    items_.erase(items_.begin() + i);
}

int TControlList::ControlIndex(int X, int Y) const
{
    // AddControl does not look for duplicates, so with two controls in one cell the one added
    // first is found.
    for (int i = 0; i < Count(); ++i) {
        const TControlItem& it = *items_[static_cast<size_t>(i)];
        if (it.X() == X && it.Y() == Y) return i;
    }
    return -1;
}

bool TControlList::HasHandle(WId Handle) const
{
    // internalWinId() gives 0 for a widget without a native window, so a zero handle would
    // otherwise match such widgets.
    if (Handle == 0) return false;
    for (const auto& it : items_) {
        // A widget without a native window cannot own an existing handle, so none is created just to
        // compare it (a native child window would change how the widget paints).
        const QWidget* w = it->Control();
        if (w && w->internalWinId() == Handle) return true;
    }
    return false;
}

// ---- TFilePicture ----

void TFilePicture::SetFilename(const QString& Value)
{
    // SetFilenameOnly zeroes the size, so it is saved here for the failure path. After a failed
    // load the old size is back, but the new name stays and the image is empty. An empty name also
    // takes that path.
    const int width = FWidth, height = FHeight;
    SetFilenameOnly(Value);
    if (!Value.isEmpty()) load();
    if (FImage.isNull()) {
        FWidth = width;
        FHeight = height;
        raiseCannotLoadPicture(Value);
    }
    FWidth = FImage.width();
    FHeight = FImage.height();
}

void TFilePicture::SetFilenameOnly(const QString& Value)
{
    FFilename = Value;
    FWidth = 0;
    FHeight = 0;
    FImage = QImage();
    // With the stamp cleared, the next load() compares the new file against nothing remembered
    // from the old one.
    FStamp = {};
}

void TFilePicture::load() const
{
    // The picture is drawn from the file as it is now, but decoded again only when the file changed: a
    // paint costs a status query, not a decode.
    const platform::FileStamp stamp = platform::FileStampOf(FFilename);
    if (stamp == FStamp) return;
    // Stored before decoding, so a file that cannot be decoded is not tried again at each paint,
    // but only once its stamp changes.
    FStamp = stamp;
    FImage = stamp.exists ? platform::LoadPictureFromFile(FFilename) : QImage();
}

void TFilePicture::DrawPicture(TCanvas& Canvas, const TRect& r) const
{
    if (FFilename.isEmpty()) return;
    // May swap in a newer image, but leaves FWidth and FHeight as they were set.
    load();
    const QImage& img = FImage;
    if (img.isNull()) return;
    // The picture is stretched to fill this rectangle; its proportions are not kept.
    const QRect target(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    Canvas.PaintWithQt([&](QPainter& p) { p.drawImage(target, img); });
}

void TFilePicture::Assign(const TFilePicture& Source)
{
    FFilename = Source.FFilename;
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
    FImage = Source.FImage;
    // Copied along with the image, so the copy does not decode the file again until it changes.
    FStamp = Source.FStamp;
}

// ---- TFileStringList ----

void TFileStringList::Reset()
{
    // Rewinds reading and drops text waiting in cache; the stored lines stay.
    fp = 0;
    cache.clear();
}

void TFileStringList::ReadLn(QString& s)
{
    // Checked before s is written, so reading past the last line throws and leaves the caller's
    // string alone.
    if (fp < 0 || fp >= Count()) throw platform::EListError(fp);
    s = Get(fp);
    ++fp;
}

void TFileStringList::WriteLn(const QString& s)
{
    // Text waiting in cache becomes the start of this line, and is cleared so that it does not
    // appear in the next one too.
    Add(cache + s);
    cache.clear();
}
