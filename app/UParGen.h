// The communication settings editor and its file ParGen.xml: the DeviceNet master, the serial Modbus
// slave, the Ethernet port and the hardware variant of the open configuration.
#pragma once

#include "app/UDialogLook.h"
#include "platform/EditCtrls.h"
#include "platform/Forms.h"
#include "platform/XMLDoc.h"

#include <QPointer>

#include <array>

// The values of ParGen.xml as the file holds them: edit values as typed, list values as indexes (-1 for
// no selection), the parity as stored (0 none, 1 even, 2 odd).
struct ParGenValues {
    QString DNET_DEV_ID = QStringLiteral("10");
    int DNET_BAUD = 2;
    QString DNET_INTERSCAN_DELAY = QStringLiteral("0");
    int Ser_Baud = 7;
    int Ser_Par = 0;
    QString Ser_ID = QStringLiteral("1");
    int Ser_Type = 1;
    int Ser_Prot = 0;
    QString Modbus_Slave_DN_State = QStringLiteral("0");
    std::array<QString, 4> Eth_IP{QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"), QStringLiteral("10")};
    std::array<QString, 4> Eth_SUB{QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("0")};
    std::array<QString, 4> Eth_GAT{QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"), QStringLiteral("1")};
    bool Eth_EN_GAT = false;
    int HW_Type = 0;

    bool operator==(const ParGenValues&) const = default;
};

// Reads every value on its own from a loaded document (root = the document element, whatever its
// name): a missing element, an element holding elements, or a list value that is not an integer keeps
// that value's default.
ParGenValues readParGen(const TXMLDocument& doc);
// Replaces the document's content with the whole file: root Par_Gen, the version comment after it, one
// element per value in the file's order.
void writeParGen(TXMLDocument& doc, const ParGenValues& v);
// The parity list reads NONE, ODD, EVEN while the file stores none, even, odd: 1 and 2 change places.
int swapParity(int v);

class TFParGen : public TForm {
    Q_OBJECT
public:
    explicit TFParGen(QWidget* owner = nullptr);

    FormPart<TLabel> L_SW_Code{this};
    FormPart<TLabel> L_SW_Desc{this};
    FormPart<TLbButton> Btn_OK{this};
    FormPart<TLbButton> Btn_Cancel{this};
    TXMLDocument XML1;

    FormPart<TGroupBox> GB_DNET_Master{this};
    FormPart<TLbButton> Btn_DNET_Master_Collapse{this};
    FormPart<TLbButton> Btn_DNET_Master_Expande{this};
    FormPart<TLabel> L_DNET_Master_ID_Dev{this};
    FormPart<TEdit> E_ID_DNET_Master{this};
    FormPart<TLabel> L_DNET_Master_Baud{this};
    FormPart<TComboBox> CB_Baud_DNET_Master{this};
    FormPart<TLabel> L_DNET_Master_Interscan_Delay{this};
    FormPart<TEdit> E_DNET_Master_Interscan_Delay{this};

    FormPart<TGroupBox> GB_Modbus_Slave{this};
    FormPart<TLbButton> Btn_Modbus_Slave_Collapse{this};
    FormPart<TLbButton> Btn_Modbus_Slave_Expande{this};
    FormPart<TLabel> L_Modbus_Slave_Serial{this};
    FormPart<TComboBox> CB_Serial_Modbus_Slave{this};
    FormPart<TLabel> L_Modbus_Slave_Baud{this};
    FormPart<TComboBox> CB_Baud_Modbus_Slave{this};
    FormPart<TLabel> L_Modbus_Slave_Parity{this};
    FormPart<TComboBox> CB_Par_Modbus_Slave{this};
    FormPart<TLabel> L_Modbus_Slave_ID_Dev{this};
    FormPart<TEdit> E_ID_Modbus_Slave{this};
    FormPart<TLabel> L_Modbus_Slave_Protocol{this};
    FormPart<TComboBox> CB_Protocol_Modbus_Slave{this};
    FormPart<TLabel> L_Modbus_Slave_State_DN{this};
    FormPart<TEdit> E_Modbus_Slave_State_DN{this};

    FormPart<TGroupBox> GB_Ethernet{this};
    FormPart<TLbButton> Btn_Ethernet_Collapse{this};
    FormPart<TLbButton> Btn_Ethernet_Expande{this};
    FormPart<TLabel> L_Eth_IP{this};
    FormPart<TEdit> E_Eth_IP1{this};
    FormPart<TEdit> E_Eth_IP2{this};
    FormPart<TEdit> E_Eth_IP3{this};
    FormPart<TEdit> E_Eth_IP4{this};
    FormPart<TLabel> L_Eth_SM{this};
    FormPart<TEdit> E_Eth_SM1{this};
    FormPart<TEdit> E_Eth_SM2{this};
    FormPart<TEdit> E_Eth_SM3{this};
    FormPart<TEdit> E_Eth_SM4{this};
    FormPart<TCheckBox> CB_Eth_EN_GAT{this};
    FormPart<TEdit> E_Eth_GAT1{this};
    FormPart<TEdit> E_Eth_GAT2{this};
    FormPart<TEdit> E_Eth_GAT3{this};
    FormPart<TEdit> E_Eth_GAT4{this};
    FormPart<TLabel> L_Eth_Port{this};
    FormPart<TEdit> E_Eth_PORT{this};

    FormPart<TGroupBox> GB_Hardware_Type{this};
    FormPart<TLbButton> Btn_Hardware_Type_Collapse{this};
    FormPart<TLbButton> Btn_Hardware_Type_Expande{this};
    FormPart<TLabel> L_Hard_Type{this};
    FormPart<TComboBox> CB_Hard_Type{this};

    // Groups of sibling devices: built, labelled and laid out, never shown by this product.
    FormPart<TGroupBox> GB_Modbus_TCP_Slave{this};
    FormPart<TGroupBox> GB_CANopen{this};
    FormPart<TGroupBox> GB_select_Device{this};
    FormPart<TGroupBox> GB_DNET_Slave{this};
    FormPart<TGroupBox> GB_Modbus_TCP_Master{this};
    FormPart<TLbButton> Btn_Modbus_TCP_Slave_Collapse{this};
    FormPart<TLbButton> Btn_Modbus_TCP_Slave_Expande{this};
    FormPart<TLbButton> Btn_CANopen_Collapse{this};
    FormPart<TLbButton> Btn_CANopen_Expande{this};
    FormPart<TLbButton> Btn_select_Device_Collapse{this};
    FormPart<TLbButton> Btn_select_Device_Expande{this};
    FormPart<TLbButton> Btn_DNET_Slave_Collapse{this};
    FormPart<TLbButton> Btn_DNET_Slave_Expande{this};
    FormPart<TLbButton> Btn_Modbus_TCP_Master_Collapse{this};
    FormPart<TLbButton> Btn_Modbus_TCP_Master_Expande{this};

    // True while the group is expanded.
    bool GB_DeviceNet_Master_Visible = true;
    bool GB_Modbus_Slave_Visible = true;
    bool GB_Ethernet_Visible = true;
    bool GB_Hardware_Type_Visible = true;
    bool GB_Modbus_TCP_Slave_Visible = true;
    bool GB_CANopen_Visible = true;
    bool GB_Select_Device_Visible = true;
    bool GB_DNET_Slave_Visible = true;
    bool GB_Modbus_TCP_Master_Visible = true;

    // A value was edited since the window was shown.
    bool Is_Change = false;

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender) override;
    void Btn_OKClick(TObject* Sender);
    void Btn_CancelClick(TObject* Sender);
    void Set_Lang();
    bool Controllo_Dati();
    void Btn_GB_Collapse(TObject* Sender);
    void Btn_GB_Expande(TObject* Sender);
    void Collapse_Expand_Creation();
    void Move_GroupBoxs();
    void RePosition_Objects_318();
    void On_Change(TObject* Sender);
    void On_Click(TObject* Sender);
    void KeyPress(TObject* Sender, QChar& Key);

    // The values the controls hold now, in the file's terms.
    ParGenValues Current_Values() const;
    // Puts values into the controls (Is_Change is not cleared here).
    void Show_Values(const ParGenValues& v);

protected:
    void BuildControls() override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;

private:
    struct Group {
        TGroupBox* box;
        TLbButton* collapse;
        TLbButton* expand;
        bool* expanded;
        QList<QWidget*> firstRow;
        // The controls a collapse took out of the Tab order, with the focus policy each gives back.
        QList<QPair<QPointer<QWidget>, Qt::FocusPolicy>> parked;
    };
    QList<Group> groups_;
    // The address, mask and gateway boxes in the order "." moves along (Ethernet group only).
    QList<TEdit*> dotChain_;
    // Texts of the hidden groups' controls: captions and hints by text number.
    QList<QPair<QWidget*, int>> hiddenCaptions_;
    QList<QPair<QWidget*, int>> hiddenHints_;

    TGroupBox* makeGroup(const QString& name, TLbButton*& collapse, TLbButton*& expand, bool* flag);
    TLabel* makeLabel(QWidget* parent, const QString& name, int left, int top);
    TEdit* makeEdit(QWidget* parent, const QString& name, int left, int top, int width);
    TComboBox* makeCombo(QWidget* parent, const QString& name, int left, int top, int width, const QStringList& items);
    TCheckBox* makeCheck(QWidget* parent, const QString& name, int left, int top, int width);
    void buildHiddenGroups();
    // A collapsed group's controls, hidden under the box's edge, take neither the focus nor keys.
    void parkControls(Group& g);
    void unparkControls(Group& g);
    // The first value control in Tab order that can take the focus (the first expand button when every
    // group is collapsed).
    QWidget* firstField() const;
    bool checkRange(TEdit* e, int lo, int hi, int text);
};
