// The diagnosis bits: each of the 64 error and diagnosis bits (bit n mod 8 of byte n div 8) names the Modbus
// TCP slave it reports on, by its IPv4 address, and a mnemonic, file Diagnosis.xml.
#pragma once

#include "access/AccessTable.h"

class TFDiagnosisModbusTCPMaster : public TAccessTableForm {
    Q_OBJECT
public:
    explicit TFDiagnosisModbusTCPMaster(QWidget* owner = nullptr);

    FormPart<TAdvColumnGrid> ACG{this};

    static constexpr int Data_Rows = 64;

protected:
    void BuildControls() override;
};

WindowSpec diagnosisSpec();
// The caption of data row `row` in column 0: the row, then the byte and bit it stands for.
QString diagnosisBitCaption(int row);
