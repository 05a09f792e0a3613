// The SDO client table: the read and write requests the converter sends to other CANopen devices, with
// their poll times and byte positions, file SDO_Client_CANopen.xml.
#pragma once

#include "access/AccessTable.h"

class TFSet_SDO_Client_Access : public TAccessTableForm {
    Q_OBJECT
public:
    explicit TFSet_SDO_Client_Access(QWidget* owner = nullptr);

    FormPart<TTabSheet> TS_SDO_Read{this};
    FormPart<TTabSheet> TS_SDO_Write{this};
    FormPart<TAdvColumnGrid> sga{this};
    FormPart<TAdvColumnGrid> sgb{this};
    bool& Do_Copy_Read = copyFlags_[0];
    bool& Do_Copy_Write = copyFlags_[1];
    QStringList& Hint_Read = hintLists_[0];
    QStringList& Hint_Write = hintLists_[1];
    int& NByte_IN = limits_[0];
    int& NByte_OUT = limits_[1];

    static constexpr int Data_Rows = 256;

protected:
    void BuildControls() override;
};

WindowSpec sdoClientSpec();
