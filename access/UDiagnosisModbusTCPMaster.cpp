#include "access/UDiagnosisModbusTCPMaster.h"

namespace {
constexpr TColor kAddressColour = 16710368;  // light cyan: the slave's address
}  // namespace

QString diagnosisBitCaption(int row)
{
    const int bit = row - 1;
    // Joined, not filled in with arg(): a "%1" in a text of a language file stays as it is.
    return QString::number(row) + QStringLiteral(" / ") + accessText(1507) + QStringLiteral(" : ") + QString::number(bit / 8) +
           QStringLiteral(", ") + accessText(1508) + QStringLiteral(" : ") + QString::number(bit % 8);
}

WindowSpec diagnosisSpec()
{
    // Only OK and Cancel show, and neither has a hint.
    WindowSpec s{"FDiagnosisModbusTCPMaster", AccessFile::Diagnosis, "Diagnosis", QStringLiteral("2.001"),
                 1500, 1501, {1502, 1503, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}, 1509, -1};
    s.canopenLook = false;
    s.clientWidth = 630;
    s.buttonCount = 2;
    s.gridEvents = false;
    s.headersInCells = true;
    TableSpec t{"IP_Address_List", "TS_Diagnosis", "ACG", TFDiagnosisModbusTCPMaster::Data_Rows,
                {{nullptr, 150, clWindow}, {"IP_Address", 150, kAddressColour}, {"Mnemonic", 300, clWhite}},
                -1, 1504, {}, {ipAddressRule(1, 1510)}};
    // The address column is titled by a text out of the block's order.
    t.columns[1].headerText = 1511;
    t.rowCaption = diagnosisBitCaption;
    s.tables = {t};
    return s;
}

TFDiagnosisModbusTCPMaster::TFDiagnosisModbusTCPMaster(QWidget* owner) : TAccessTableForm(diagnosisSpec(), owner)
{
}

void TFDiagnosisModbusTCPMaster::BuildControls()
{
    TAccessTableForm::BuildControls();
    ACG = Grid(0);
    // The bit table shows no hints.
    ACG->SetShowHint(false);
}
