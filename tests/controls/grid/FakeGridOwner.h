// A stand-in for the grid behind TGridOwnerLink: it records every call the settings objects make and
// answers the queries from plain fields. Shared by the grid tests, with a small bitmap maker.
#pragma once

#include "controls/foundation/BaseGrid.h"
#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid/AdvGrid_options.h"

#include <QString>
#include <QStringList>

#include <map>
#include <stdexcept>
#include <utility>

class FakeGridOwner : public TGridOwnerLink {
public:
    // Answers.
    bool parent = true;
    bool designing = false;
    int fixedRows = 1;
    int rowCount = 10;
    int colCount = 5;  // for the cell and stretch range checks

    // State the calls leave behind.
    QStringList calls;
    TSortIndexList sortIndexes;
    std::map<std::pair<int, int>, TColumnCalcType> calcTypes;
    int footerPanelHeight = -1;
    bool footerPanelVisible = false;
    bool footerPanelShowHint = false;
    int fixedFooters = 0;
    bool hideLastRow = false;

    static QString yesNo(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

    // Returns the recorded calls and forgets them.
    QStringList take()
    {
        QStringList c = calls;
        calls.clear();
        return c;
    }

    void Invalidate() override { calls << QStringLiteral("Invalidate"); }
    void RepaintRow(int ARow) override { calls << QStringLiteral("RepaintRow(%1)").arg(ARow); }
    void RepaintCell(int ACol, int ARow) override { calls << QStringLiteral("RepaintCell(%1,%2)").arg(ACol).arg(ARow); }
    bool HasParent() const override { return parent; }
    bool IsDesigning() const override { return designing; }
    int FixedRows() const override { return fixedRows; }
    int RowCount() const override { return rowCount; }
    void StretchColumn(int Index) override
    {
        calls << QStringLiteral("StretchColumn(%1)").arg(Index);
        // As the grid: an index at or beyond the column count is refused.
        if (Index >= colCount) throw std::runtime_error("Stretch column index out of range");
    }
    TSortIndexList& SortIndexes() override { return sortIndexes; }
    void QSort() override { calls << QStringLiteral("QSort"); }
    void QSortIndexed() override { calls << QStringLiteral("QSortIndexed(%1)").arg(sortIndexes.SaveToString()); }
    void UpdateFooter() override { calls << QStringLiteral("UpdateFooter"); }
    void SetFooterPanelHeight(int Height) override
    {
        footerPanelHeight = Height;
        calls << QStringLiteral("PanelHeight(%1)").arg(Height);
    }
    void SetFooterPanelVisible(bool Visible) override
    {
        footerPanelVisible = Visible;
        calls << QStringLiteral("PanelVisible(%1)").arg(yesNo(Visible));
    }
    void SetFooterPanelShowHint(bool ShowHint) override
    {
        footerPanelShowHint = ShowHint;
        calls << QStringLiteral("PanelShowHint(%1)").arg(yesNo(ShowHint));
    }
    void SetFixedFooters(int Value) override
    {
        fixedFooters = Value;
        calls << QStringLiteral("FixedFooters(%1)").arg(Value);
    }
    void SetHideLastRow(bool Value) override
    {
        hideLastRow = Value;
        calls << QStringLiteral("HideLastRow(%1)").arg(yesNo(Value));
    }
    TColumnCalcType CellCalcType(int ACol, int ARow) override
    {
        auto it = calcTypes.find({ACol, ARow});
        return it == calcTypes.end() ? acNONE : it->second;
    }
    void SetCellCalcType(int ACol, int ARow, TColumnCalcType Value) override
    {
        if (ACol < 0 || ACol >= colCount) raiseInvalidColumn();
        if (ARow < 0 || ARow >= rowCount) raiseInvalidRow();
        calcTypes[{ACol, ARow}] = Value;
    }
    void ColumnValuesChanged(int ACol) override { calls << QStringLiteral("ColumnValuesChanged(%1)").arg(ACol); }
    void RegisterDropTarget() override { calls << QStringLiteral("RegisterDropTarget"); }
    void RevokeDropTarget() override { calls << QStringLiteral("RevokeDropTarget"); }
};

// A plain w x h bitmap in colour c (bitmaps cannot be copied, so it is built in place).
struct Glyph {
    TBitmap b;
    Glyph(int w, int h, TColor c)
    {
        b.SetSize(w, h);
        b.Canvas().Brush().SetColor(c);
        b.Canvas().FillRect(Rect(0, 0, w, h));
    }
};
