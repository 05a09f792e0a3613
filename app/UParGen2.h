// The settings template: a column of category panels, one per protocol or interface group, of which only the
// DeviceNet slave, Modbus master and Ethernet panels hold labelled fields. It is created and relabelled with
// the other windows but nothing opens it, and its OK never touches ParGen.xml: the template holds no
// settings to write.
#pragma once

#include "app/UDialogLook.h"
#include "platform/CategoryPanels.h"
#include "platform/EditCtrls.h"
#include "platform/Forms.h"
#include "platform/ImageList.h"
#include "platform/StdCtrls.h"
#include "platform/XMLDoc.h"

#include <QList>
#include <QPair>

class TFParGen2 : public TForm {
    Q_OBJECT
public:
    explicit TFParGen2(QWidget* owner = nullptr);

    FormPart<TPanel> P_Title{this};
    FormPart<TLabel> L_SW_Code{this};
    FormPart<TLabel> L_SW_Desc{this};
    FormPart<TPanel> P_Button{this};
    FormPart<TLbButton> Btn_OK{this};
    FormPart<TLbButton> Btn_Cancel{this};
    FormPart<TCategoryPanelGroup> CPG{this};
    FormPart<TCategoryPanel> CP_DeviceNet_Master{this};
    FormPart<TCategoryPanel> CP_DeviceNet_Slave{this};
    FormPart<TCategoryPanel> CP_Modbus_Master{this};
    FormPart<TCategoryPanel> CP_Modbus_Slave{this};
    FormPart<TCategoryPanel> CP_Modbus_TCP_Master{this};
    FormPart<TCategoryPanel> CP_Modbus_TCP_Slave{this};
    FormPart<TCategoryPanel> CP_Serial{this};
    FormPart<TCategoryPanel> CP_Ethernet{this};
    FormPart<TCategoryPanel> CP_CANopen{this};
    FormPart<TCategoryPanel> CP_EtherNetIP{this};
    FormPart<TCategoryPanel> CP_BACnet_Master{this};
    FormPart<TCategoryPanel> CP_SNMP_Agent{this};
    FormPart<TCategoryPanel> CP_OPC_UA_Server{this};
    FormPart<TCategoryPanel> CP_S7_Protocol{this};
    FormPart<TCategoryPanel> CP_Select_Device{this};
    TXMLDocument XML1;
    TImageList ImageList1;

    // Set by the template's value controls; nothing reads it.
    bool Is_Change = false;

    // The number of category panels the group holds.
    static constexpr int Panel_Count = 34;

    void FormCreate(TObject* Sender);
    void Set_Lang();
    bool Controllo_Dati();
    void Btn_OKClick(TObject* Sender);
    void On_Change(TObject* Sender);
    void On_Click(TObject* Sender);
    void KeyPress(TObject* Sender, QChar& Key);
    void FormResize(TObject* Sender);
    // A wheel turn over the category group scrolls it one line per configured wheel line and is handled;
    // elsewhere Handled stays as it was.
    void FormMouseWheel(TObject* Sender, Qt::KeyboardModifiers Shift, int WheelDelta, const QPoint& MousePos, bool& Handled);
    void Order_TAB_Panels();
    void Move_GroupBoxs();
    void RePosition_Object_DeviceNet_Slave();
    void RePosition_Object_Modbus_Master();
    void RePosition_Object_Ethernet();
    // The three panels with fields, shown one under the other and numbered.
    void Order_Three_Panels();

    // A field of a panel by its name (null when there is none).
    QWidget* Field(const QString& name) const;
    // The root the last show took from ParGen.xml (null when the file was missing or unreadable).
    TXMLNode Loaded_Root() const { return loadedRoot_; }

protected:
    void BuildControls() override;
    void FormShow(TObject* Sender) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TCategoryPanel* makePanel(const QString& name);
    void buildFields();
    void fitPanel(TCategoryPanel* panel);
    QList<QPair<QWidget*, int>> captions_;
    QList<QPair<QWidget*, int>> hints_;
    QList<TEdit*> addressEdits_;
    TXMLNode loadedRoot_;
};
