// Database query results into the grid: SQLite through Qt SQL, Access files through mdbtools.
#include "controls/grid_data/GridDatabase.h"

#include "controls/grid/AdvGrid.h"
#include "platform/ClassErrors_grid.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

extern "C" {
#include <mdbsql.h>
}

#include <functional>
#include <memory>

namespace {

[[noreturn]] void dbError(const QString& Text)
{
    throw platform::Exception(Text);
}


// The records of a query, one at a time: the field names, then each record's values (null for SQL NULL).
struct Records {
    QStringList names;
    int count = -1;  // -1: the database does not say before the records are read
    std::function<bool(QStringList& Values)> next;
};

enum class Kind { SQLite, Access, Other };

Kind kindOf(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) dbError(QStringLiteral("Cannot open database \"%1\". %2").arg(FileName, f.errorString()));
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return Kind::SQLite;
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB") return Kind::Access;
    return Kind::Other;
}

// Loads records from Records into the grid as the database import does.
void store(TZurIrovodUdav& g, Records& rs)
{
    const int fixedCols = g.FixedCols(), fixedRows = g.FixedRows();
    g.SetColCount(static_cast<int>(rs.names.size()) + fixedCols);
    if (fixedRows > 0)
        for (int i = 0; i < rs.names.size(); ++i) g.SetCells(fixedCols + i, fixedRows - 1, rs.names[i]);
    if (rs.count > 0) g.SetRowCount(fixedRows + rs.count);
    int row = fixedRows;
    QStringList values;
    while (rs.next(values)) {
        // The record goes in before the grid grows to hold its row.
        for (int i = 0; i < rs.names.size(); ++i) g.DoLoadCell(fixedCols + i, row, values.value(i));
        ++row;
        if (g.RowCount() < row) g.SetRowCount(g.RowCount() + 1);
    }
    // The records counted as read give the row count: rows the grid had below them are no records.
    if (row > fixedRows) g.SetRowCount(row);
}

void loadSqlite(TZurIrovodUdav& g, const QString& FileName, const QString& SQL)
{
    const QString name = QStringLiteral("grid-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(FileName);
        // The import only reads: the file is never changed, whatever the query says.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        struct Close {
            QSqlDatabase& db;
            ~Close() { db.close(); }
        } close{db};
        if (!db.open()) dbError(db.lastError().text());
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(SQL)) dbError(q.lastError().text());
        Records rs;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) rs.names << rec.fieldName(i);
        rs.count = q.size();
        rs.next = [&](QStringList& values) {
            if (!q.next()) return false;
            values.clear();
            for (int i = 0; i < rs.names.size(); ++i) {
                const QVariant v = q.value(i);
                values << (v.isNull() ? QString() : v.toString());
            }
            return true;
        };
        store(g, rs);
        if (q.lastError().isValid()) dbError(q.lastError().text());
    }
    QSqlDatabase::removeDatabase(name);
}

void loadAccess(TZurIrovodUdav& g, const QString& FileName, const QString& SQL)
{
    struct Exit {
        void operator()(MdbSQL* s) const { mdb_sql_exit(s); }
    };
    std::unique_ptr<MdbSQL, Exit> sql(mdb_sql_init());
    if (!sql) dbError(QStringLiteral("The database engine cannot start."));
    QByteArray path = FileName.toLocal8Bit();
    if (!mdb_sql_open(sql.get(), path.data())) dbError(QStringLiteral("Cannot open database \"%1\".").arg(FileName));
    const QByteArray query = SQL.toUtf8();
    if (!mdb_sql_run_query(sql.get(), query.constData()) || mdb_sql_has_error(sql.get()))
        dbError(QString::fromUtf8(mdb_sql_last_error(sql.get())));
    Records rs;
    for (unsigned int i = 0; i < sql->num_columns; ++i) {
        const auto* col = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
        rs.names << QString::fromUtf8(col->name);
    }
    rs.next = [&](QStringList& values) {
        if (!sql->cur_table || !mdb_sql_fetch_row(sql.get(), sql->cur_table)) return false;
        values.clear();
        for (unsigned int i = 0; i < sql->num_columns; ++i)
            values << QString::fromUtf8(static_cast<const char*>(g_ptr_array_index(sql->bound_values, i)));
        return true;
    };
    store(g, rs);
    mdb_sql_reset(sql.get());
}

}  // namespace

void TGridDatabase::load(const QString& FileName, const QString& SQL)
{
    // Records are stored in the row just past the last one before the grid grows to it.
    struct PastLastRow {
        bool& flag;
        bool old;
        ~PastLastRow() { flag = old; }
    } pastLastRow{grid_.exchange.FLoadPastLastRow, grid_.exchange.FLoadPastLastRow};
    grid_.exchange.FLoadPastLastRow = true;
    switch (kindOf(FileName)) {
    case Kind::SQLite: loadSqlite(grid_, FileName, SQL); break;
    case Kind::Access: loadAccess(grid_, FileName, SQL); break;
    case Kind::Other: dbError(QStringLiteral("\"%1\" is not a database file.").arg(FileName));
    }
}
