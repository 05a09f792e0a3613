// Workbooks, documents and databases: thin calls into each format's class with the grid.
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridDatabase.h"
#include "controls/grid_data/GridDocument.h"
#include "controls/grid_data/GridXlsx.h"

TStringList TZurIrovodUdav::GetXLSSheets(const QString& FileName)
{
    return TGridXlsx(*this).sheets(FileName);
}

void TZurIrovodUdav::LoadFromXLS(const QString& Filename)
{
    TGridXlsx(*this).read(Filename, nullptr);
}

void TZurIrovodUdav::LoadFromXLSSheet(const QString& Filename, const QString& SheetName)
{
    TGridXlsx(*this).read(Filename, &SheetName);
}

void TZurIrovodUdav::SaveToXLS(const QString& Filename, bool CreateNewSheet)
{
    TGridXlsx(*this).write(Filename, nullptr, CreateNewSheet);
}

void TZurIrovodUdav::SaveToXLSSheet(const QString& Filename, const QString& SheetName)
{
    TGridXlsx(*this).write(Filename, &SheetName, false);
}

void TZurIrovodUdav::SaveToDOC(const QString& Filename, bool /*CreateNewDocument*/)
{
    // Without a running word processor there is no active document: every save makes a new one.
    TGridDocument(*this).save(Filename);
}

void TZurIrovodUdav::AppendToDoc(const QString& Filename, const QString& Bookmark)
{
    TGridDocument(*this).append(Filename, Bookmark);
}

void TZurIrovodUdav::LoadFromMDBSQL(const QString& Filename, const QString& SQL)
{
    TGridDatabase(*this).load(Filename, SQL);
}

void TZurIrovodUdav::LoadFromMDBTable(const QString& Filename, const QString& Table)
{
    LoadFromMDBSQL(Filename, QStringLiteral("SELECT * FROM ") + Table);
}
