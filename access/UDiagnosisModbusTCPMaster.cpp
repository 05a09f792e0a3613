#include "access/UDiagnosisModbusTCPMaster.h"

namespace {
constexpr TColor kAddressColour = 16710368;  // light cyan: the slave's address
}  // namespace

QString diagnosisBitCaption(int row)
{
    const int bit = row - 1;
    return QStringLiteral("%1 / %2 : %3, %4 : %5").arg(row).arg(accessText(1507)).arg(bit / 8).arg(accessText(1508)).arg(bit % 8);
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
