// Column and row calculations: sums, averages, extremes, deviations and distinct counts over a range of a
// grid's cells, with the parsed values of a column kept while its stored texts stay the same.
#pragma once

#include <QString>

#include <cstdint>
#include <list>
#include <vector>

class TZurIrovodUdav;

// The number a cell text reads as: blanks trimmed, number formatting normalised; an empty text or "-"
// alone reads 0. False for any other text that is not a number.
bool readCellFloat(const QString& Text, double& Value);

// The parsed values of whole storage columns, by storage row. An entry is kept while the store's text
// generation is the one it was read at; a few columns are kept, the oldest dropped first.
class TColumnValueCache {
public:
    enum TKind : std::uint8_t {
        cvNumber = 0,     // Value holds the number, with or without markup stripping alike
        cvNotNumber = 1,  // reads as no number either way
        cvMarkup = 2      // holds markup or entities: read through the grid
    };
    struct TColumn {
        int Col = -1;
        std::uint64_t Generation = 0;
        std::vector<double> Values;
        std::vector<std::uint8_t> Kinds;
    };
    // The column's values, read anew when the grid's texts changed since.
    const TColumn& Column(const TZurIrovodUdav& Grid, int ACol);
    void Clear() { FColumns.clear(); }
    static constexpr std::size_t MaxColumns = 4;

private:
    std::list<TColumn> FColumns;  // most recently used first
};

// The aggregates of the grid. Rows and columns as the grid's operations take them; the grid answers the
// cells, the counting rules and the progress notification.
class TGridCalculator {
public:
    explicit TGridCalculator(TZurIrovodUdav& Grid) : g(Grid) {}

    struct TRange;
    // Over the rows of a range (below) of real column ACol.
    double Sum(int ACol, const TRange& R);
    double Avg(int ACol, const TRange& R);
    double Min(int ACol, const TRange& R);
    double Max(int ACol, const TRange& R);
    double StdDev(int ACol, const TRange& R);
    double Distinct(int ACol, const TRange& R);
    double RowSum(int ARow, int FromCol, int ToCol);
    double RowAvg(int ARow, int FromCol, int ToCol);
    double RowMin(int ARow, int FromCol, int ToCol);
    double RowMax(int ARow, int FromCol, int ToCol);

    // Forgets every parsed column.
    void Invalidate() { FCache.Clear(); }

    // A range of rows as the column operations read it: -1 for either end means all data rows; beyond the
    // displayed rows the numbers are real rows. Rows that do not exist are left out; Length is the number
    // of rows requested that exist (the divisor of the averages).
    struct TRange {
        bool Real = false;
        int From = 0;
        int To = -1;
        int Length = 0;
    };
    TRange Range(int FromRow, int ToRow) const;
    // Real rows FromRow..ToRow, whatever the displayed rows are.
    TRange RealRange(int FromRow, int ToRow) const;

private:
    enum class TExtreme { Min, Max };
    double extreme(int ACol, const TRange& R, TExtreme Which);
    double rowExtreme(int ARow, int FromCol, int ToCol, TExtreme Which);
    // The real row of range row r, and whether it counts (not a node or summary row of a grouped grid,
    // unless hidden; the base cell of its merged range or not merged).
    int realRow(const TRange& R, int r) const;
    bool counts(const TRange& R, int ACol, int r) const;
    // The value of a range row: Floats (displayed) or AllFloats (real); false when it is no number.
    bool read(const TRange& R, int ACol, int r, double& Value) const;
    // Reads the value, raising the grid's float error when it is no number.
    double readOrRaise(const TRange& R, int ACol, int r) const;
    // Whether the grid reacts to the progress notification of each row (a descendant's own).
    bool reportsRows() const;
    // The parsed column when its values may stand for the cells' (no display hooks, no merged cells).
    const TColumnValueCache::TColumn* parsed(int ACol);
    // Combines the values of the counted rows of the range into Init (each after the row's progress
    // notification); counted cells that are no number are skipped.
    template <class Op>
    double fold(int ACol, const TRange& R, double Init, Op Combine);

    TZurIrovodUdav& g;
    TColumnValueCache FCache;
};
