// The grid's exchange in text formats: CSV, aligned and fixed-width text, HTML and XML, each a thin call
// into its format's engine.
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridCsv.h"
#include "controls/grid_data/GridExchangeErrors.h"
#include "controls/grid_data/GridFileIO.h"
#include "controls/grid_data/GridHtml.h"
#include "controls/grid_data/GridOffice.h"
#include "controls/grid_data/GridPlainText.h"
#include "controls/grid_data/GridTextCodec.h"
#include "controls/grid_data/GridXml.h"
#include "platform/FileUtils.h"
#include "platform/Streams.h"

#include <QFileInfo>

namespace {

// The decoded text of a file that must exist (an append never creates the file it adds to); a file that
// cannot be read raises and nothing is written.
QString existingText(const QString& FileName, const gridtext::TCodePage& cp)
{
    // The old content is handed on as text, not bytes, so the engine can build one file from it
    // and the new rows.
    return gridtext::decodeFile(gridfiles::readFile(FileName), cp);
}

// An append has to read the old file in the grid's own CSV code page: with OemConvert on that is
// OemCodePage, falling back to 437, otherwise AnsiCodePage, falling back to 1252.
const gridtext::TCodePage& csvCodePage(TZurIrovodUdav& g)
{
    return g.OemConvert() ? gridtext::TCodePage::orDefault(g.OemCodePage(), 437)
                          : gridtext::TCodePage::orDefault(g.AnsiCodePage(), 1252);
}

// Aligned text has no OEM variant, so OemConvert plays no part here.
const gridtext::TCodePage& ansiCodePage(TZurIrovodUdav& g)
{
    return gridtext::TCodePage::orDefault(g.AnsiCodePage(), 1252);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// CSV

void TZurIrovodUdav::SaveToCSV(const QString& FileName, bool Unicode)
{
    // The complete output is built before writeFile is called, so an exception while formatting
    // leaves the file on disk untouched.
    gridfiles::writeFile(FileName, TGridCsv(*this).write(Unicode));
}

void TZurIrovodUdav::AppendToCSV(const QString& FileName, bool Unicode)
{
    // The old text must be in memory before the write, because the append rewrites the whole file
    // under the same name instead of extending it.
    const QString before = existingText(FileName, csvCodePage(*this));
    gridfiles::writeFile(FileName, TGridCsv(*this).write(Unicode, &before));
}

void TZurIrovodUdav::LoadFromCSV(const QString& FileName, int MaxRows)
{
    const QByteArray bytes = gridfiles::readFile(FileName);
    // An empty file returns before the engine runs, so the grid keeps its present contents.
    if (bytes.isEmpty()) return;
    TGridCsv(*this).read(bytes, false, MaxRows);
}

void TZurIrovodUdav::InsertFromCSV(const QString& FileName, int MaxRows)
{
    const QByteArray bytes = gridfiles::readFile(FileName);
    if (bytes.isEmpty()) return;
    // The true argument is what separates an insert from LoadFromCSV, which passes false.
    TGridCsv(*this).read(bytes, true, MaxRows);
}

void TZurIrovodUdav::LoadFromCSVStream(platform::TStream& AStream, int MaxRows)
{
    // Only the part from the current position to the end counts, so a caller may first consume
    // data that precedes the CSV.
    const qint64 rest = AStream.Size() - AStream.Position();
    // The limit is checked before Read, so an oversized stream is refused without allocating a
    // buffer for it.
    if (rest > gridfiles::MaxGridFileBytes) throw platform::EStreamError("Stream too large");
    const QByteArray bytes = rest > 0 ? AStream.Read(rest) : QByteArray();
    TGridCsv(*this).read(bytes, false, MaxRows);
}

// ---------------------------------------------------------------------------------------------------------
// Aligned and fixed-width text

void TZurIrovodUdav::SaveToASCII(const QString& FileName, bool Unicode)
{
    const gridoffice::THourGlass cursor;
    gridfiles::writeFile(FileName, TGridPlainText(*this).writeAligned(Unicode));
}

void TZurIrovodUdav::AppendToASCII(const QString& FileName, bool Unicode)
{
    const gridoffice::THourGlass cursor;
    // A missing file is started; one that exists but cannot be read is not replaced.
    if (!QFileInfo::exists(FileName)) {
        SaveToASCII(FileName, Unicode);
        return;
    }
    // The code page must be the ANSI one even when the grid's CSV exchange is set to OEM.
    const QString before = existingText(FileName, ansiCodePage(*this));
    gridfiles::writeFile(FileName, TGridPlainText(*this).writeAligned(Unicode, &before));
}

void TZurIrovodUdav::SaveToFixed(const QString& FileName, TIntList& positions)
{
    const QByteArray bytes = TGridPlainText(*this).writeFixed(positions);
    // WriteFileAtomic reports failure by its result; it is turned into an exception here so that a
    // failed save cannot pass unnoticed.
    if (!platform::WriteFileAtomic(FileName, bytes)) gridx::raiseCannotCreateFile(FileName);
}

void TZurIrovodUdav::LoadFromFixed(const QString& FileName, TIntList& positions, bool DoTrim, int MaxRows)
{
    QByteArray bytes;
    // Whatever made the read return false, the caller sees the same file-not-found error, and the
    // grid has not been touched yet.
    if (!platform::ReadFileBytes(FileName, bytes, nullptr, gridfiles::MaxGridFileBytes)) gridx::raiseFileNotFound(FileName);
    TGridPlainText(*this).readFixed(bytes, positions, DoTrim, MaxRows);
}

// ---------------------------------------------------------------------------------------------------------
// HTML

QString TZurIrovodUdav::SaveToHTMLString(const QString& dir)
{
    return TGridHtml(*this).document(dir);
}

namespace {

// Serves both the save and the append. An append to a missing file becomes a plain save, since
// before is then passed as a null pointer.
void writeHtml(TZurIrovodUdav& g, const QString& FileName, bool Append, bool Show, bool Unicode)
{
    QString before;
    // An existing file that cannot be read is never replaced by the append.
    const bool existing = Append && QFileInfo::exists(FileName);
    // The old page is decoded with 1252 as the code page, whatever AnsiCodePage the grid has.
    if (existing) before = existingText(FileName, gridtext::TCodePage::orDefault(1252, 1252));
    gridfiles::writeFile(FileName, TGridHtml(g).file(FileName, Unicode, existing ? &before : nullptr));
    // The preview comes after the write so that it shows the new file. AutoPreview opens it even
    // when Show is false, and the absolute path keeps the result independent of the current
    // directory.
    if (Show || g.HTMLSettings().AutoPreview()) platform::ShellOpen(QFileInfo(FileName).absoluteFilePath());
}

}  // namespace

void TZurIrovodUdav::SaveToHTML(const QString& FileName, bool Show, bool Unicode)
{
    writeHtml(*this, FileName, false, Show, Unicode);
}

void TZurIrovodUdav::AppendToHTML(const QString& FileName, bool Show, bool Unicode)
{
    writeHtml(*this, FileName, true, Show, Unicode);
}

// ---------------------------------------------------------------------------------------------------------
// XML

void TZurIrovodUdav::SaveToXML(const QString& FileName, const QString& ListDescr, const QString& RecordDescr,
                               const TStringList* FieldDescr, bool ExportEmptyCells)
{
    // The file must be creatable before the export runs (and notifies).
    if (!platform::CanWriteFileAtomic(FileName)) gridx::raiseCannotCreateFile(FileName);
    const QByteArray bytes = TGridXml(*this).write(ListDescr, RecordDescr, FieldDescr, ExportEmptyCells);
    // The earlier check does not replace this one: the file can become unwritable while the export
    // runs.
    if (!platform::WriteFileAtomic(FileName, bytes)) gridx::raiseCannotCreateFile(FileName);
}

void TZurIrovodUdav::LoadFromXML(const QString& FileName, bool LevelToRow, bool LoadFieldDescr)
{
    QByteArray bytes;
    // The limit of MaxGridFileBytes applies as for the other file loaders; the error raised here
    // carries no file name.
    if (!platform::ReadFileBytes(FileName, bytes, nullptr, gridfiles::MaxGridFileBytes)) gridx::raiseXMLNotFound();
    TGridXml(*this).read(bytes, LevelToRow, LoadFieldDescr);
}
