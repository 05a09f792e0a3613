// The grid's own file operations: thin calls into each format's engine with the grid's state.
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridCellStream.h"
#include "controls/grid_data/GridColumnLayout.h"
#include "controls/grid_data/GridFileIO.h"
#include "controls/grid_data/GridPrintIni.h"
#include "controls/grid_data/GridTextFile.h"
#include "controls/grid_data/GridVisualProps.h"
#include "platform/ClassErrors_grid.h"
#include "platform/FileUtils.h"
#include "platform/IniFiles.h"
#include "platform/Streams.h"

// ---------------------------------------------------------------------------------------------------------
// Grid text file and stream

void TZurIrovodUdav::SaveToFile(const QString& FileName, bool Unicode)
{
    // The whole content is built in memory before writeFile is entered, so an exception while
    // building it leaves the file on disk untouched.
    gridfiles::writeFile(FileName, TGridTextFile(*this).saveFile(Unicode));
}

void TZurIrovodUdav::LoadFromFile(const QString& FileName)
{
    // A read that raises never reaches the loader, so the grid keeps its cells.
    TGridTextFile(*this).loadFile(gridfiles::readFile(FileName), FileName);
}

void TZurIrovodUdav::SaveToStream(platform::TStream& Stream)
{
    TGridTextFile(*this).saveStream(Stream);
}

void TZurIrovodUdav::LoadFromStream(platform::TStream& Stream)
{
    TGridTextFile(*this).loadStream(Stream);
}

// ---------------------------------------------------------------------------------------------------------
// Binary cell stream

namespace {

// The header's ID: tells the clipboard whether a paste comes from the same grid of the same program.
std::int32_t streamId(const TZurIrovodUdav* g)
{
    // The grid's address without its low four bits, cut to 32 bits: 0x7F1234567890 becomes
    // 0x23456789. It identifies the grid only while this object lives, so an ID stored in a file
    // says nothing reliable in a later run.
    return static_cast<std::int32_t>(reinterpret_cast<quintptr>(g) >> 4);
}

}  // namespace

void TZurIrovodUdav::SaveRectToBinStream(const TRect& Rect, platform::TStream& Stream)
{
    TGridCellStream(*this, streamId(this)).saveRect(TGridRect{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom}, Stream);
}

void TZurIrovodUdav::SaveToBinStream(platform::TStream& Stream)
{
    // Goes through SaveRectToBinStream, so a full save and a saved rectangle share one format and
    // the same ID.
    SaveRectToBinStream(TRect{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()}, Stream);
}

void TZurIrovodUdav::SaveToBinFile(const QString& FileName)
{
    // The file is exactly the stream.
    const TGridRect r{SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()};
    gridfiles::writeFile(FileName, TGridCellStream(*this, streamId(this)).saveRectBytes(r));
}

void TZurIrovodUdav::LoadAtPointFromBinStream(TPoint Point, platform::TStream& Stream)
{
    // X is handed on as it stands, as is Y; the repaint is requested once, after the whole block
    // is in.
    TGridCellStream(*this, streamId(this)).loadAtPoint(QPoint(Point.X, Point.Y), Stream);
    Invalidate();
}

void TZurIrovodUdav::LoadFromBinStream(platform::TStream& Stream)
{
    LoadAtPointFromBinStream(TPoint{0, 0}, Stream);
    // Must follow the load, because it counts from the rows just stored. A load at a point does
    // not recount; only this full load does.
    recountNodeRows();
}

void TZurIrovodUdav::LoadFromBinFile(const QString& FileName)
{
    // The file is read completely before any cell changes, then takes the stream path, which
    // brings the repaint and the node recount with it.
    platform::TMemoryStream stream(gridfiles::readFile(FileName));
    LoadFromBinStream(stream);
}

// ---------------------------------------------------------------------------------------------------------
// Column layout

namespace {

// The store ColumnSize names, or nullptr when Key or Section is empty (then nothing is touched).
std::unique_ptr<TColumnLayoutStore> layoutStore(TZurIrovodUdav& g)
{
    // Preset to false because the query answers through this reference.
    bool designing = false;
    g.QueryDesigning(designing);
    const TColumnSize& cs = g.ColumnSize();
    // Design time also yields nullptr, so the four size and position methods below then do nothing
    // and report nothing.
    if (designing || cs.Key().isEmpty() || cs.Section().isEmpty()) return nullptr;
    return TColumnLayoutStore::Open(cs.Location() == clIniFile, cs.Key(), cs.Section());
}

}  // namespace

QString TZurIrovodUdav::ColumnStatesToString()
{
    return TGridColumnLayout(*this).statesToString();
}

void TZurIrovodUdav::StringToColumnStates(const QString& Value)
{
    TGridColumnLayout(*this).stringToStates(Value);
}

void TZurIrovodUdav::SaveColSizes()
{
    if (auto store = layoutStore(*this)) TGridColumnLayout(*this).saveSizes(*store);
}

void TZurIrovodUdav::LoadColSizes()
{
    if (auto store = layoutStore(*this)) {
        // Sizes are applied to the grid before the commit; if loading raises, the commit is
        // skipped.
        TGridColumnLayout(*this).loadSizes(*store);
        store->commit();  // written back after reading too
    }
}

void TZurIrovodUdav::SaveColPositions()
{
    if (auto store = layoutStore(*this)) TGridColumnLayout(*this).savePositions(*store);
}

void TZurIrovodUdav::LoadColPositions()
{
    if (auto store = layoutStore(*this)) {
        TGridColumnLayout(*this).loadPositions(*store);
        store->commit();  // written back after reading too
    }
}

// ---------------------------------------------------------------------------------------------------------
// Visual settings file

void TZurIrovodUdav::SaveVisualProps(const QString& FileName)
{
    const QByteArray bytes = TGridVisualProps(*this).save();
    // The writer reports failure by returning false, which is turned into an exception here so
    // that callers cannot miss a failed save.
    if (!platform::WriteFileAtomic(FileName, bytes)) throw platform::Exception(QStringLiteral("Cannot Create ") + FileName);
}

void TZurIrovodUdav::LoadVisualProps(const QString& FileName)
{
    QByteArray bytes;
    // The read is bounded by SmallFileLimit. A failed read raises before load is called, so the
    // current settings stay as they are.
    if (!platform::ReadFileBytes(FileName, bytes, nullptr, platform::SmallFileLimit))
        throw platform::Exception(QStringLiteral("Cannot open file ") + FileName);
    TGridVisualProps(*this).load(bytes);
}

// ---------------------------------------------------------------------------------------------------------
// Print settings

void TZurIrovodUdav::SavePrintSettings(const QString& Key, const QString& Section)
{
    // Key is the ini file's name here, unlike in the column layout, where ColumnSize's Location
    // decides what kind of store it names.
    platform::TMemIniFile ini(Key);
    TGridPrintIni::save(PrintSettings(), ini, Section);
    // TMemIniFile keeps changes in memory; without this call nothing would reach the disk.
    ini.UpdateFile();
}

void TZurIrovodUdav::LoadPrintSettings(const QString& Key, const QString& Section)
{
    platform::TMemIniFile ini(Key);
    TGridPrintIni::load(PrintSettings(), ini, Section);
    // The file is written back, so a missing one is left behind empty.
    ini.UpdateFile();
}
