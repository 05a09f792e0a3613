// The Modbus master rules: a read table polling slaves into the IN data array and a write table sending the
// OUT data array to slaves, file ModbusM_SetAccess.xml; a project without it imports the older sdo.xml.
#pragma once

#include "access/AccessTable.h"

#include <vector>

class TFSetAccess : public TAccessTableForm {
    Q_OBJECT
public:
    explicit TFSetAccess(QWidget* owner = nullptr);

    FormPart<TTabSheet> TS_Modbus_Read{this};
    FormPart<TTabSheet> TS_Modbus_Write{this};
    FormPart<TAdvColumnGrid> ACG_Modbus_Read{this};
    FormPart<TAdvColumnGrid> ACG_Modbus_Write{this};
    bool& Do_Copy_In_Read = copyFlags_[0];
    bool& Do_Copy_In_Write = copyFlags_[1];
    QStringList& Hint_Modbus_Set_Access_Read = hintLists_[0];
    QStringList& Hint_Modbus_Set_Access_Write = hintLists_[1];
    QStringList List_Publish_Topic;  // nothing fills it: the Topic column stays hidden and empty
    std::vector<int> ComboItem_Topic;  // per read row (entry r - 1), the chosen topic's index, -1 for none
    int& NByte_IN = limits_[0];
    int& NByte_OUT = limits_[1];

    static constexpr int Data_Rows = 512;
    static constexpr int Topic_Col = 12;

    int Get_Index_From_Topic(const QString& Topic, int index) const;
    QString Get_Topic_From_Index(int Index) const;
    void ComboChange(TObject* Sender, int ACol, int ARow, int AItemIndex, const QString& ASelection);
    void ClickCell(TObject* Sender, int ARow, int ACol);
    // Header hints by real column; other cells keep the hint the grid proposes.
    void ACG_Modbus_ReadGridHint(TObject* Sender, int ARow, int ACol, QString& hintstr);
    // The window's handlers under their own names.
    void bitbtn1Click(TObject* Sender) { Btn_OKClick(Sender); }
    void Btn_InsertRowClick(TObject* Sender) { Btn_InsRowClick(Sender); }
    void ACG_Modbus_ReadKeyPress(TObject* Sender, QChar& Key) { sgaKeyPress(Sender, Key); }
    void ACG_Modbus_ReadDblClickCell(TObject* Sender, int ARow, int ACol) { sgaDblClickCell(Sender, ARow, ACol); }
    // Index_Topic is the topic's index while the Topic column shows, else empty.
    std::vector<std::vector<QStringList>> Table_Rows_To_Save() const override;

protected:
    void BuildControls() override;
    // Every opening shows the write tab, hides Topic and shows Position and Start Bit of the read table.
    void FormShow(TObject* Sender) override;
    void opened(bool fileRead) override;
    // The columns the table shows: with Topic hidden, the read table's Mnemonic is neither copied nor
    // pasted over.
    int copiedColumns(TAdvColumnGrid* grid) const override;
};

WindowSpec setAccessSpec();
// The older layout of sdo.xml this window imports when its own file is missing.
AccessFileShape setAccessImportShape();
