// The PDO table: the process data objects the converter receives into the IN byte area and transmits
// from the OUT byte area, up to 30 each, file PDO_CANopen.xml.
#pragma once

#include "access/AccessTable.h"

class TFSet_PDO_Access : public TAccessTableForm {
    Q_OBJECT
public:
    explicit TFSet_PDO_Access(QWidget* owner = nullptr);

    FormPart<TTabSheet> TS_Receive_PDO{this};
    FormPart<TTabSheet> TS_Transmit_PDO{this};
    FormPart<TAdvColumnGrid> sga{this};
    FormPart<TAdvColumnGrid> sgb{this};
    bool& Do_Copy_Receive = copyFlags_[0];
    bool& Do_Copy_Transmit = copyFlags_[1];
    QStringList& Hint_Rece = hintLists_[0];
    QStringList& Hint_Tran = hintLists_[1];
    int& NByte_IN = limits_[0];
    int& NByte_OUT = limits_[1];

    static constexpr int Data_Rows = 30;

    // Row Num_Row and those below move down one over the shown columns (the last row's texts are lost);
    // Num_Row is emptied. A row outside the data rows changes nothing.
    void Insert_Row(int Num_Row, TAdvColumnGrid* app_SGA);
    // Rows below Num_Row move up one over the shown columns; the last row is emptied.
    void Delete_Row(int Num_Row, TAdvColumnGrid* app_SGA);

protected:
    void BuildControls() override;
    void insertRow(TAdvColumnGrid* grid, int row) override { Insert_Row(row, grid); }
    void deleteRow(TAdvColumnGrid* grid, int row) override { Delete_Row(row, grid); }
};

WindowSpec pdoSpec();
