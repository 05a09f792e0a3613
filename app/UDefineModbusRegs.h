// The Modbus register mapping editor and its file DefReg.xml: for each register of the converter's Modbus
// slave, which bytes of which DeviceNet slave fill its high and its low byte. Read registers take a slave's
// output bytes, write registers its input bytes. Registers refer to a slave by its 1-based position in
// DNET_Net.xml, so they follow the position, not the slave.
#pragma once

#include "app/UDialogLook.h"
#include "platform/ComCtrls.h"
#include "platform/EditCtrls.h"
#include "platform/Forms.h"
#include "platform/XMLDoc.h"

#include <QList>

// One register: the index as typed (its value 0..65535) and the byte selectors, 0 = none, n = byte n of
// the slave.
struct TMod_Reg {
    QString Ind_Mod;
    int HiPart = 0;
    int LoPart = 0;
    bool operator==(const TMod_Reg&) const = default;
};

// One slave of DNET_Net.xml with the registers mapped onto its bytes, in creation order.
struct TDNET_Slave {
    QString ID;
    int Num_Byte_IN = 0;
    int Num_Byte_OUT = 0;
    QList<TMod_Reg> Lista_Mod_Reg_Read;
    QList<TMod_Reg> Lista_Mod_Reg_Write;
    bool operator==(const TDNET_Slave&) const = default;
};

// The two sides of the editor.
constexpr int Side_Read = 1;
constexpr int Side_Write = 2;

// A mapping file of the largest possible map (65536 registers) is about 4 MB.
constexpr qint64 DefReg_File_Limit = 16 * 1024 * 1024;

// A byte count from the file outside 0..65535 (the width of a selector) counts as 0.
constexpr int Max_Slave_Bytes = 65535;

// The slaves of a loaded DNET_Net document, in file order: ID as text, byte counts as integers (0 when
// missing, not a number or out of range); no registers.
QList<TDNET_Slave> readRegisterSlaves(const TXMLDocument& dnet);
// Appends the rows of a loaded DefReg document to the slaves' register lists: groups Modbus_Read and
// Modbus_Write found by name (a missing one is empty), every element child a row, rows whose NrDNNode is
// not a slave position dropped, PosComp split into its high and low 16 bits.
void readDefReg(const TXMLDocument& doc, QList<TDNET_Slave>& slaves);
// Replaces the document's content with the whole file: root InfoMod, the version comment after it, both
// groups, one row per register (Index, NrDNNode, PosComp), slaves in order.
void writeDefReg(TXMLDocument& doc, const QList<TDNET_Slave>& slaves);
// High selector in the upper, low selector in the lower 16 bits, as a 32-bit integer: selectors above 32767
// give a negative number, which splits back into the same selectors.
int PosComp_Of(int HiPart, int LoPart);

class TFDefineModbusRegs : public TForm {
    Q_OBJECT
public:
    explicit TFDefineModbusRegs(QWidget* owner = nullptr);
    ~TFDefineModbusRegs() override;

    FormPart<TPanel> P_Title{this};
    FormPart<TLabel> L_SW_Code{this};
    FormPart<TLabel> L_SW_Desc{this};
    FormPart<TPanel> P_Button{this};
    FormPart<TLbButton> Btn_OK{this};
    FormPart<TLbButton> Btn_Cancel{this};
    TXMLDocument XML1;
    FormPart<TPageControl> PC_DefModbusRegs{this};
    FormPart<TTabSheet> TS_ModRegRead{this};
    FormPart<TTabSheet> TS_ModRegWrite{this};

    FormPart<TListBox> LB_DeviceNet_Slave_Read_Frames{this};
    FormPart<TListBox> LB_Modbus_Read_Regs{this};
    FormPart<TEdit> E_Index_Modbus_Read{this};
    FormPart<TComboBox> CB_Byte_High_Part_Read{this};
    FormPart<TComboBox> CB_Byte_Low_Part_Read{this};
    FormPart<TLbButton> Btn_Create_Read{this};
    FormPart<TLbButton> Btn_Modify_Read{this};
    FormPart<TLbButton> Btn_Delete_Read{this};
    FormPart<TLbButton> Btn_Copy_Read{this};
    FormPart<TLbButton> Btn_Paste_Read{this};
    FormPart<TLabel> L_DeviceNet_Slave_Read_Desc1{this};
    FormPart<TLabel> L_DeviceNet_Slave_Read_Desc2{this};
    FormPart<TLabel> L_Mod_Reg_Read_Desc1{this};
    FormPart<TLabel> L_Mod_Reg_Read_Desc2{this};
    FormPart<TLabel> L_Mod_Ind_Read_Desc1{this};
    FormPart<TLabel> L_Mod_Ind_Read_Desc2{this};
    FormPart<TLabel> L_High_Part_Read_Desc1{this};
    FormPart<TLabel> L_High_Part_Read_Desc2{this};
    FormPart<TLabel> L_Low_Part_Read_Desc1{this};
    FormPart<TLabel> L_Low_Part_Read_Desc2{this};

    FormPart<TListBox> LB_DeviceNet_Slave_Write_Frames{this};
    FormPart<TListBox> LB_Modbus_Write_Regs{this};
    FormPart<TEdit> E_Index_Modbus_Write{this};
    FormPart<TComboBox> CB_Byte_High_Part_Write{this};
    FormPart<TComboBox> CB_Byte_Low_Part_Write{this};
    FormPart<TLbButton> Btn_Create_Write{this};
    FormPart<TLbButton> Btn_Modify_Write{this};
    FormPart<TLbButton> Btn_Delete_Write{this};
    FormPart<TLbButton> Btn_Copy_Write{this};
    FormPart<TLbButton> Btn_Paste_Write{this};
    FormPart<TLabel> L_DeviceNet_Slave_Write_Desc1{this};
    FormPart<TLabel> L_DeviceNet_Slave_Write_Desc2{this};
    FormPart<TLabel> L_Mod_Reg_Write_Desc1{this};
    FormPart<TLabel> L_Mod_Reg_Write_Desc2{this};
    FormPart<TLabel> L_Mod_Ind_Write_Desc1{this};
    FormPart<TLabel> L_Mod_Ind_Write_Desc2{this};
    FormPart<TLabel> L_High_Part_Write_Desc1{this};
    FormPart<TLabel> L_High_Part_Write_Desc2{this};
    FormPart<TLabel> L_Low_Part_Write_Desc1{this};
    FormPart<TLabel> L_Low_Part_Write_Desc2{this};

    // Position k (0-based) is slave k + 1 of DNET_Net.xml.
    QList<TDNET_Slave> Lista_DNET_Slave;
    // The register copy buffer, shared by both tabs and kept between showings.
    QString ACopy_Ind_Mod;
    int ACopy_HiPort = 0;
    int ACopy_LoPort = 0;

    void FormCreate(TObject* Sender);
    void Set_Lang();
    void LB_DeviceNet_Slave_Click(TObject* Sender);
    void LB_Modbus_Regs_Click(TObject* Sender);
    void Btn_Click(TObject* Sender);
    void Btn_OKClick(TObject* Sender);
    void Aggiorna_Lista_Frame();
    void Aggiorna_Lista_ModReg();
    void Aggiorna_Green_Fields();
    void Aggiorna_Lista_Byte();
    // True when another register, read or write, of any slave has this index; the register at slavePos,
    // regPos (0-based) on that side does not count (-1: none is excluded).
    bool Check_Mod_Reg_in_Use(int index, int slavePos, int side, int regPos) const;
    void Add_Mod_Reg(int side);
    void Delete_Mod_Reg(int side);
    void Modify_Mod_Reg(int side);
    void Copy_Mod_Reg(int side);
    void Paste_Mod_Reg(int side);

protected:
    void BuildControls() override;
    void FormShow(TObject* Sender) override;

private:
    // The controls of one tab.
    struct Side {
        TTabSheet* sheet;
        TListBox* slaves;
        TListBox* regs;
        TEdit* index;
        TComboBox* high;
        TComboBox* low;
        TLbButton* buttons[5];  // Create, Modify, Delete, Copy, Paste
        TLabel* labels[10];
    };
    Side sides_[2] = {};
    Side& sideOf(int side)
    {
        EnsureBuilt();
        return sides_[side == Side_Write ? 1 : 0];
    }
    void buildSide(Side& s, TTabSheet* sheet, const QString& kind);
    // The selected slave of a side (its position), or -1 when none is validly selected.
    int selectedSlave(int side);
    // The selected register of a side (its position in the selected slave's list), or -1.
    int selectedRegister(int side);
    static QList<TMod_Reg>& registersOf(TDNET_Slave& slave, int side);
    static int bytesOf(const TDNET_Slave& slave, int side);
    QString registerLine(const TMod_Reg& reg) const;
};
