// Cell balloons: a title, text and icon kept in a cell's graphic (a balloon graphic of its own, or riding on
// the cell's check box or radio button), which the balloon tooltip of the cell shows.
#include "controls/grid/AdvGrid.h"

#include <cstdint>
#include <memory>

namespace {

bool carriesBalloon(TCellType Kind)
{
    return Kind == ctCheckBox || Kind == ctDataCheckBox || Kind == ctRadioButton;
}

// The balloon's texts go into a list owned by the graphic: [Title, Text].
void storeBalloon(TCellGraphic& G, const QString& Title, const QString& Text, int Icon)
{
    auto list = std::make_unique<TStringList>();
    list->Add(Title);
    list->Add(Text);
    G.GiveCellBitmap(std::move(list));
    // The icon is kept as one byte, as the tooltip reads it.
    G.SetCellIndex(static_cast<std::uint8_t>(Icon));
}

}  // namespace

void TZurIrovodUdav::AddBalloon(int ACol, int ARow, const QString& Title, const QString& Text, int Icon)
{
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return;
    if (TCellGraphic* g = storedGraphic(ACol, ARow)) {
        // A check box or radio button carries it; any other graphic leaves no room for one.
        if (!carriesBalloon(g->CellType())) return;
        // The box keeps its own created flag: the list is the only thing given to it here.
        const bool created = g->CellCreated();
        storeBalloon(*g, Title, Text, Icon);
        g->SetCellCreated(created);
        g->SetCellAngle(1);
        repaintGraphicCell(ACol, ARow);
        return;
    }
    // A lent graphic (row or column check boxes) is shared by many cells: it carries no cell's balloon.
    if (GetCellGraphic(ACol, ARow)) return;
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    if (!g) return;
    g->SetCellType(ctBalloon);
    g->SetCellAngle(0);
    storeBalloon(*g, Title, Text, Icon);
}

void TZurIrovodUdav::RemoveBalloon(int ACol, int ARow)
{
    TCellGraphic* g = storedGraphic(ACol, ARow);
    if (!g) return;
    if (carriesBalloon(g->CellType())) {
        if (g->CellAngle() != 1) return;
        g->SetCellAngle(0);
        g->SetCellBitmap(TCellBitmapRef{});
        repaintGraphicCell(ACol, ARow);
        return;
    }
    RemoveCellGraphicOfType(ACol, ARow, ctBalloon);
}

bool TZurIrovodUdav::HasBalloon(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0) return false;
    const QPoint b = BaseCell(ACol, ARow);
    const TCellGraphic* g = storedGraphic(b.x(), b.y());
    return g && g->CellType() == ctBalloon;
}

bool TZurIrovodUdav::IsBalloon(int ACol, int ARow, QString& Title, QString& Text, int& Icon)
{
    const TCellGraphic* g = storedGraphic(ACol, ARow);
    if (!g) return false;
    const bool riding = carriesBalloon(g->CellType()) && g->CellAngle() == 1;
    if (g->CellType() != ctBalloon && !riding) return false;
    const TStringList* list = g->CellBitmapAs<TStringList>();
    Title = list ? list->Get(0) : QString();
    Text = list ? list->Get(1) : QString();
    Icon = g->CellIndex();
    return true;
}
