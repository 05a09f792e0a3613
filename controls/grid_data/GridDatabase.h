// Query results of a database file loaded into the grid: SQLite files through Qt SQL, Access .mdb/.accdb
// files through mdbtools (which takes only its own small SQL: SELECT of columns or * FROM one table, with
// WHERE conditions joined by AND or OR, and LIMIT). The file's first bytes decide which.
#pragma once

#include <QString>

class TZurIrovodUdav;

class TGridDatabase {
public:
    explicit TGridDatabase(TZurIrovodUdav& Grid) : grid_(Grid) {}

    // Field names into row FixedRows - 1 (when there are fixed rows), records from row FixedRows and column
    // FixedCols on; the row count becomes FixedRows plus the number of records (a query without records
    // leaves it as it was). A file that is not a database, or a query the
    // database refuses, raises a plain exception with the database's own message.
    void load(const QString& FileName, const QString& SQL);

private:
    TZurIrovodUdav& grid_;
};
