// The SDO server table: the objects the converter offers to a CANopen master, read from the IN byte area
// ("SDO in Read") or written into the OUT byte area ("SDO in Write"), file SDO_Server_CANopen.xml.
#pragma once

#include "access/AccessTable.h"

class TFSet_SDO_Server_Access : public TAccessTableForm {
    Q_OBJECT
public:
    explicit TFSet_SDO_Server_Access(QWidget* owner = nullptr);

    FormPart<TTabSheet> TS_SDO_Read{this};
    FormPart<TTabSheet> TS_SDO_Write{this};
    FormPart<TAdvColumnGrid> sga{this};
    FormPart<TAdvColumnGrid> sgb{this};
    bool& Do_Copy = copyFlags_[0];  // one flag for both tables
    QStringList& Hint_Read = hintLists_[0];
    QStringList& Hint_Write = hintLists_[1];
    int& NByte_IN = limits_[0];
    int& NByte_OUT = limits_[1];

    static constexpr int Data_Rows = 500;

protected:
    void BuildControls() override;
};

// The window's description: columns, texts, rules and file.
WindowSpec sdoServerSpec();
