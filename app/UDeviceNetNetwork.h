// The DeviceNet slave list editor and its file DNET_Net.xml: device ID, input and output byte counts and a
// mnemonic per slave. A slave's 1-based position in the file is how register mappings refer to it.
#pragma once

#include "app/UDialogLook.h"
#include "controls/grid_edit/AdvCGrid.h"
#include "platform/Forms.h"
#include "platform/XMLDoc.h"

#include <QList>
#include <QStringList>

// One slave as the file holds it: the texts exactly as typed.
struct DNetSlaveRow {
    QString ID;
    QString NB_IN;
    QString NB_OUT;
    QString Mnemonic;
    bool operator==(const DNetSlaveRow&) const = default;
};

// The slaves of a loaded document: the element children of the document element, whatever their names, in
// order; a missing attribute reads as empty text. At most maxRows are returned; total (when given) receives
// how many the file holds.
QList<DNetSlaveRow> readDNetNet(const TXMLDocument& doc, int maxRows, int* total = nullptr);
// Replaces the document's content with the whole file: root DNET_Net, one row element per slave (attributes
// ID, NB_IN, NB_OUT, Mnemonic in this order), the version comment after the root.
void writeDNetNet(TXMLDocument& doc, const QList<DNetSlaveRow>& rows);

class TFDeviceNetNetwork : public TForm {
    Q_OBJECT
public:
    explicit TFDeviceNetNetwork(QWidget* owner = nullptr);
    ~TFDeviceNetNetwork() override;

    FormPart<TPanel> P_Title{this};
    FormPart<TLabel> L_SW_Code{this};
    FormPart<TLabel> L_SW_Desc{this};
    TXMLDocument XML1;
    FormPart<TPanel> P_Button{this};
    FormPart<TLbButton> Btn_OK{this};
    FormPart<TLbButton> Btn_Cancel{this};
    FormPart<TLbButton> Btn_DelRow{this};
    FormPart<TLbButton> Btn_InsRow{this};
    FormPart<TLbButton> Btn_CopyRow{this};
    FormPart<TLbButton> Btn_PasteRow{this};
    FormPart<TAdvColumnGrid> sga{this};
    // Item k: the header hint of shown column k + 1.
    QStringList Hint_DN_Net;
    // A row was copied into the row clipboard since the window was last shown.
    bool Do_Copy = false;

    // The table's size: the header row and at most 63 slaves.
    static constexpr int Table_Rows = 64;
    static constexpr int Table_Cols = 6;
    // Real column of the hidden delete mark; the mnemonic lies behind it.
    static constexpr int Col_Delete = 4;
    static constexpr int Col_Mnemonic = 5;

    void FormCreate(TObject* Sender);
    void Set_Lang();
    bool Controllo_dati();
    void Btn_OKClick(TObject* Sender);
    void Btn_DelRowClick(TObject* Sender);
    void Btn_InsRowClick(TObject* Sender);
    void Btn_CopyRowClick(TObject* Sender);
    void Btn_PasteRowClick(TObject* Sender);
    void sgaKeyPress(TObject* Sender, QChar& Key);
    void sgaDblClickCell(TObject* Sender, int ARow, int ACol);
    void sgaGridHint(TObject* Sender, int ARow, int ACol, QString& hintstr);

    // The slaves the table holds now, rows 1 on up to the first empty ID.
    QList<DNetSlaveRow> Table_Rows_To_Save();
    // The first empty ID's row followed by the rows from it on that hold data, which a save would drop;
    // empty when a save drops nothing.
    QList<int> Rows_Lost_By_Save();

protected:
    void BuildControls() override;
    void FormShow(TObject* Sender) override;

private:
    int missedRelabels_ = 0;
    void buildGrid();
    // Closes an open cell editor, keeping what was typed, before the window reads or moves the table.
    bool commitEdit();
};
