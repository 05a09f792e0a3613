// The Modbus TCP master rules: a read table whose rows poll a slave (IPv4 address, port, slave ID) into
// the IN byte area and a write table whose rows write a byte area to a slave, up to 2000 each, file
// ModbusTCPM_SetAccess.xml.
#pragma once

#include "access/AccessTable.h"

class TFSetAccessTCP : public TAccessTableForm {
    Q_OBJECT
public:
    explicit TFSetAccessTCP(QWidget* owner = nullptr);

    FormPart<TTabSheet> TS_Modbus_Read{this};
    FormPart<TTabSheet> TS_Modbus_Write{this};
    FormPart<TAdvColumnGrid> ACG_Modbus_Read{this};
    FormPart<TAdvColumnGrid> ACG_Modbus_Write{this};
    int& NByte_IN = limits_[0];
    int& NByte_OUT = limits_[1];

    static constexpr int Data_Rows = 2000;
    static constexpr int Byte_Area = 455;

    // Rows below Num_Row move up one from column 1 on, the last row is emptied; the row numbers stay.
    void Delete_Row(int Num_Row, TAdvColumnGrid* SGA) { TAccessTableForm::deleteRow(SGA, Num_Row); }
    void bitbtn1Click(TObject* Sender) { Btn_OKClick(Sender); }
    void Btn_DelRow_Click(TObject* Sender) { Btn_DelRowClick(Sender); }

protected:
    void BuildControls() override;
    void deleteRow(TAdvColumnGrid* grid, int row) override { Delete_Row(row, grid); }
};

WindowSpec setAccessTcpSpec();
