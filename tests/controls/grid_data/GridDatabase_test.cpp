// Databases: query results of SQLite files made by the sqlite3 tool loaded into the grid (field names by the
// fixed rows, NULL and empty values, a row count of the fixed rows plus the records), and the errors of files that
// are no database and of queries the database refuses.
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_data/OfficeTestSupport.h"
#include "platform/ClassErrors_grid.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class GridDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        db_ = dir_.filePath("parts.db");
        const auto r = officetest::run("sqlite3", {db_}, 30,
                                       "CREATE TABLE parts (id INTEGER, name TEXT, weight REAL, note TEXT);\n"
                                       "INSERT INTO parts VALUES (1, 'Bolt', 2.5, 'zinc');\n"
                                       "INSERT INTO parts VALUES (2, 'Nut', NULL, '');\n"
                                       "INSERT INTO parts VALUES (3, 'Two\nlines', 0.125, NULL);\n");
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        before_ = testsupport::ReadAll(db_);
    }
    QTemporaryDir dir_;
    QString db_;
    QByteArray before_;
};

TEST_F(GridDatabase, TableWithOneFixedRowAndColumn)
{
    TZurIrovodUdav g;
    g.SetFixedCols(1);
    g.SetFixedRows(1);
    g.SetRowCount(2);
    g.LoadFromMDBTable(db_, "parts");
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 4) << "rows grow with the records when the database gives no count";
    EXPECT_EQ(gridfilestest::cellsOf(g), "size 5 x 4\n1,0=id\n2,0=name\n3,0=weight\n4,0=note\n"
                                         "1,1=1\n2,1=Bolt\n3,1=2.5\n4,1=zinc\n1,2=2\n2,2=Nut\n"
                                         "1,3=3\n2,3=Two\nlines\n3,3=0.125");
    EXPECT_EQ(testsupport::ReadAll(db_), before_) << "the import never writes the database";
}

TEST_F(GridDatabase, FieldNamesFollowTheFixedRows)
{
    struct Case {
        int fixedRows;
        int namesRow;  // -1: not loaded
        int firstRecordRow;
    };
    for (const Case& c : {Case{0, -1, 0}, Case{2, 1, 2}}) {
        TZurIrovodUdav g;
        g.SetFixedCols(0);
        g.SetRowCount(5);
        g.SetFixedRows(c.fixedRows);
        g.LoadFromMDBSQL(db_, "SELECT name, weight FROM parts WHERE id >= 2 ORDER BY id");
        EXPECT_EQ(g.ColCount(), 2);
        if (c.namesRow >= 0) EXPECT_EQ(g.Cells(0, c.namesRow), "name");
        for (int r = 0; r < c.firstRecordRow; ++r) EXPECT_NE(g.Cells(0, r), "Nut");
        EXPECT_EQ(g.Cells(0, c.firstRecordRow), "Nut");
        EXPECT_EQ(g.Cells(1, c.firstRecordRow), "") << "NULL clears the cell";
        EXPECT_EQ(g.Cells(1, c.firstRecordRow + 1), "0.125");
    }
}

TEST_F(GridDatabase, NullAndEmptyValuesClearTheCellsTheyLandOn)
{
    TZurIrovodUdav g;
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    g.SetColCount(4);
    g.SetRowCount(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) g.SetCells(c, r, "old");
    g.LoadFromMDBTable(db_, "parts");
    EXPECT_EQ(gridfilestest::cellsOf(g), "size 4 x 3\n0,0=1\n1,0=Bolt\n2,0=2.5\n3,0=zinc\n0,1=2\n1,1=Nut\n"
                                         "0,2=3\n1,2=Two\nlines\n2,2=0.125")
        << "the NULL weight and the empty and NULL notes leave no old text";
}

// The row count is the fixed rows plus the records read, whatever the grid had: rows left below the
// records would read as records.
TEST_F(GridDatabase, RowCountIsTheFixedRowsPlusTheRecords)
{
    struct Case {
        int fixedRows;
        int fixedCols;
        int rowsBefore;
    };
    for (const Case& c : {Case{1, 0, 6}, Case{1, 0, 2}, Case{2, 0, 9}, Case{2, 0, 3}, Case{1, 1, 7}, Case{2, 1, 3}}) {
        SCOPED_TRACE(testing::Message() << "fixed rows " << c.fixedRows << ", fixed cols " << c.fixedCols
                                        << ", rows before " << c.rowsBefore);
        TZurIrovodUdav g;
        g.SetColCount(6);
        g.SetRowCount(c.rowsBefore);
        g.SetFixedRows(c.fixedRows);
        g.SetFixedCols(c.fixedCols);
        for (int r = 0; r < c.rowsBefore; ++r)
            for (int col = 0; col < 6; ++col) g.SetCells(col, r, "old");
        g.LoadFromMDBSQL(db_, "SELECT id, name FROM parts ORDER BY id");
        EXPECT_EQ(g.ColCount(), c.fixedCols + 2);
        EXPECT_EQ(g.RowCount(), c.fixedRows + 3);
        const int f = c.fixedCols, top = c.fixedRows;
        EXPECT_EQ(g.Cells(f, top - 1), "id");
        EXPECT_EQ(g.Cells(f + 1, top - 1), "name");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Cells(f, top + i), QString::number(i + 1));
        EXPECT_EQ(g.Cells(f + 1, top + 2), "Two\nlines");
    }
    // A query without records says nothing of the rows: the grid keeps its row count.
    TZurIrovodUdav g;
    g.SetRowCount(6);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.LoadFromMDBSQL(db_, "SELECT id FROM parts WHERE id > 99");
    EXPECT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.Cells(0, 0), "id");
}

// No hourglass shows while a database loads; a record goes into the row just past the grid's last row
// before the grid grows to include it, and is kept there. The load over, a cell past the grid raises again.
TEST_F(GridDatabase, NoHourglassShowsWhileRecordsAreStored)
{
    struct Seen : TZurIrovodUdav {
        QStringList stores;
        void DoLoadCell(int ACol, int ARow, const QString& Value) override
        {
            if (ACol == 0)
                stores << QStringLiteral("row %1 of %2, cursor %3").arg(ARow).arg(RowCount()).arg(int(ScreenCursor()));
            TZurIrovodUdav::DoLoadCell(ACol, ARow, Value);
        }
    };
    struct Reset {
        ~Reset() { TZurIrovodUdav::SetScreenCursor(crDefault); }
    } reset;
    TZurIrovodUdav::SetScreenCursor(crDrag);
    Seen g;
    g.SetFixedCols(0);
    g.SetRowCount(2);
    g.SetFixedRows(1);
    g.LoadFromMDBSQL(db_, "SELECT id, name FROM parts ORDER BY id");
    const QString drag = QString::number(int(crDrag));
    EXPECT_EQ(g.stores, (QStringList{"row 1 of 2, cursor " + drag, "row 2 of 2, cursor " + drag, "row 3 of 3, cursor " + drag}));
    EXPECT_EQ(gridfilestest::cellsOf(g), "size 2 x 4\n0,0=id\n1,0=name\n0,1=1\n1,1=Bolt\n0,2=2\n1,2=Nut\n0,3=3\n1,3=Two\nlines");
    EXPECT_ANY_THROW(g.DoLoadCell(0, g.RowCount(), "past"));
    EXPECT_ANY_THROW(g.SetCells(0, g.RowCount(), "past"));
}

TEST_F(GridDatabase, RefusedFilesAndQueriesRaiseTheDatabaseMessage)
{
    TZurIrovodUdav g;
    g.SetCells(1, 1, "keep");
    try {
        g.LoadFromMDBSQL(db_, "SELECT * FROM nothing");
        ADD_FAILURE() << "loaded";
    } catch (const platform::Exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("nothing")) << e.what();
    }
    EXPECT_THROW(g.LoadFromMDBSQL(db_, "DELETE FROM parts"), platform::Exception) << "the file is opened read-only";
    EXPECT_EQ(testsupport::ReadAll(db_), before_);
    const QString text = dir_.filePath("text.mdb");
    testsupport::WriteAll(text, "this is no database, whatever its name says");
    EXPECT_THROW(g.LoadFromMDBTable(text, "t"), platform::Exception);
    EXPECT_THROW(g.LoadFromMDBTable(dir_.filePath("absent.db"), "t"), platform::Exception);
    EXPECT_EQ(g.Cells(1, 1), "keep");
}

}  // namespace
