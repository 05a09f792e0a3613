// The byte map between the converter's DeviceNet process bytes and Modbus registers: per register the
// DeviceNet IN bytes read into its high and low byte, and the DeviceNet OUT bytes its written halves go to,
// file sdo.xml. The byte counts come from ParGen.xml when it names them.
#pragma once

#include "access/AccessTable.h"

class TFDNetS_ModBusS_Set_Access : public TAccessTableForm {
    Q_OBJECT
public:
    explicit TFDNetS_ModBusS_Set_Access(QWidget* owner = nullptr);

    FormPart<TTabSheet> TS_Modbus_Read{this};
    FormPart<TTabSheet> TS_Modbus_Write{this};
    FormPart<TAdvColumnGrid> sga{this};
    FormPart<TAdvColumnGrid> sgb{this};
    QStringList& Hint_Read = hintLists_[0];
    QStringList& Hint_Write = hintLists_[1];
    int& Byte_IN = limits_[0];
    int& Byte_OUT = limits_[1];
    bool& Do_Copy_Read = copyFlags_[0];
    bool& Do_Copy_Write = copyFlags_[1];

    static constexpr int Data_Rows = 455;
    // The byte count taken when ParGen.xml does not give a usable one.
    static constexpr int Default_Bytes = 455;

protected:
    void BuildControls() override;
    // Byte_IN and Byte_OUT from ParGen.xml's DN_NB_IN and DN_NB_OUT, each on its own.
    void setLimits() override;
};

WindowSpec byteMapSpec();
// The byte count a ParGen.xml document gives under `key`: Default_Bytes when the element is missing, its
// text is no number or the number is negative (no byte number could pass against it).
int byteMapLimit(const TXMLDocument& parGen, const QString& key);
