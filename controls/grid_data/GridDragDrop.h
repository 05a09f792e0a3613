// The grid as drag source and drop target: its source (the picture that follows the cursor, the effect
// the target shows) and its target (where a drop goes, the arrows beside it, auto-scrolling, and what each
// kind of drop does: text pasted into cells with row insertion or appending, another grid's cells loaded at
// the drop cell, rich text and links into one cell, a dropped CSV or workbook file loaded, a column moved).
// The grid's mouse handling starts the drags (TZurIrovodUdav::StartCellDrag and startColumnDrag, here).
//
// A move within one grid clears (or removes) only the dragged cells the drop did not write, and the
// dragged rows shift only by rows the drop actually inserted above them.
#pragma once

#include "controls/grid_data/GridOleDrag.h"
#include "platform/GridCellStore.h"

class TZurIrovodUdav;

class TGridDropSource : public TASGDropSource {
public:
    explicit TGridDropSource(TZurIrovodUdav& aGrid) : FGrid(aGrid) {}
    int LastEffect() const { return FLastEffect; }

    void DragEnded() override;
    void CurrentEffect(int dwEffect) override;
    void QueryDrag() override;

protected:
    TZurIrovodUdav& FGrid;
    int FLastEffect = DROPEFFECT_NONE;
};

class TGridDropTarget : public TASGDropTarget {
public:
    explicit TGridDropTarget(TZurIrovodUdav& AGrid) : FGrid(AGrid) {}

    void DropText(QPoint pt, const QString& s) override;
    void DropStream(QPoint pt, platform::TMemoryStream& ms) override;
    void DropCol(QPoint pt, int Col) override;
    void DropRTF(QPoint pt, const QString& s) override;
    void DropFiles(QPoint pt, const QStringList& files) override;
    void DropURL(QPoint pt, const QString& s) override;
    void DragMouseMove(QPoint pt, bool& Allow, TDropFormats DropFormats) override;
    void DragMouseLeave() override;

protected:
    TZurIrovodUdav& FGrid;

private:
    // The cell under the client point P (-1, -1 outside); Append set when the point lies below the last
    // row and appending is on.
    void cellAt(QPoint P, int& ACol, int& ARow, bool& Append, TDropFormats F);
    // Rich text (URL false) or a link written into the cell under P through OnOleDrop / OnOleDropURL.
    void dropIntoCell(QPoint P, const QString& S, bool URL);
    void noteDropped(const TGridRect& R);
    void showArrows(bool Allow, bool ColDrop, int ACol, int ARow, bool Append);
};

// Called once by the grid unit's start-up; Qt's drag and drop needs no set-up, so it succeeds (0).
int GridOleInitialize();
