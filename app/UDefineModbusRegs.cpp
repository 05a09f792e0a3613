/*
 * Lets the user assign Modbus registers to bytes of the DeviceNet slaves, with one tab for reading
 * and one for writing. FormShow loads the slaves from File_DNET_Net and then their registers from
 * File_DefReg into Lista_DNET_Slave, the one model behind both tabs. The Aggiorna_ methods redraw
 * the controls from that model, and the register buttons change it and redraw the list. OK writes
 * the model to File_DefReg; after a cancel the changes are lost, because the next FormShow loads
 * everything again.
 */
#include "app/UDefineModbusRegs.h"

#include "app/UComon.h"
#include "app/ULanguage.h"
#include "platform/FileUtils.h"
#include "platform/SysUtils.h"

#include <QDir>

#include <algorithm>
#include <cstdint>

namespace {
constexpr int kClientWidth = 629;
constexpr int kClientHeight = 530;
constexpr int kTitleHeight = 69;
constexpr int kButtonPanelHeight = 40;
// Highest index accepted for a register, the largest value of the 16-bit Modbus register address.
constexpr int kMaxIndex = 65535;

constexpr TColor kRegisterListColour = 0xFEFAE0;  // RGB 224, 250, 254
constexpr TColor kIndexColour = 0xA8FFA8;         // RGB 168, 255, 168

// Works on a copy of the widget's palette, so the other colour roles keep their values.
void setColour(QWidget* w, QPalette::ColorRole role, TColor c)
{
    QPalette pal = w->palette();
    pal.setColor(role, platform::ToQColor(c));
    w->setPalette(pal);
}

// Text of a byte selector: "None" for 0, "Byte n" otherwise.
QString partText(int n) { return n != 0 ? Lang_Str[661] + QString::number(n) : Lang_Str[660]; }
}  // namespace

// ---- The files --------------------------------------------------------------------------------------

int PosComp_Of(int HiPart, int LoPart)
{
    // Packs both byte numbers into one value, the high part in the upper 16 bits: parts 3 and 4
    // give 3 * 65536 + 4 = 196612. The masks keep a part that is too large or negative from
    // spilling into the other one.
    const std::uint32_t v = (static_cast<std::uint32_t>(HiPart) & 0xFFFFu) << 16 | (static_cast<std::uint32_t>(LoPart) & 0xFFFFu);
    // The file holds a signed number, so a high part of 32768 or more is written as a negative
    // one; readDefReg turns it back through an unsigned cast.
    return static_cast<std::int32_t>(v);
}

// Takes one slave per child element of the root, in file order. That order counts, because the
// register file refers to slaves by position and not by ID.
QList<TDNET_Slave> readRegisterSlaves(const TXMLDocument& dnet)
{
    auto bytes = [](const TXMLNode& n, const char* name) {
        // A missing attribute or one that is not a number counts as no bytes.
        const int v = platform::StrToIntDef(n.Attribute(QString::fromLatin1(name)), 0);
        // A hand-edited count of billions would build a selector of billions of items. A negative count is
        // shown as read; its selectors offer None only.
        return v <= Max_Slave_Bytes ? v : 0;
    };
    QList<TDNET_Slave> slaves;
    for (TXMLNode n = dnet.DocumentElement().ChildNodes().First(); n; n = n.NextSibling()) {
        TDNET_Slave s;
        s.ID = n.Attribute(QStringLiteral("ID"));
        s.Num_Byte_IN = bytes(n, "NB_IN");
        s.Num_Byte_OUT = bytes(n, "NB_OUT");
        slaves.append(s);
    }
    return slaves;
}

// The slaves must already be loaded, since rows are attached to them by position. Registers are
// appended to the lists, so a second call on the same slaves would double them.
void readDefReg(const TXMLDocument& doc, QList<TDNET_Slave>& slaves)
{
    const TXMLNodeList groups = doc.DocumentElement().ChildNodes();
    auto readGroup = [&slaves](const TXMLNode& group, int side) {
        for (TXMLNode n = group.ChildNodes().First(); n; n = n.NextSibling()) {
            const int node = platform::StrToIntDef(n.Attribute(QStringLiteral("NrDNNode")), -1);
            // NrDNNode counts from 1: with three slaves, 3 goes to slaves[2] and 4 is skipped, as
            // is a missing number read as -1. A skipped row is not kept anywhere, so it is gone
            // from the file after the next save.
            if (node < 1 || node > slaves.size()) continue;
            const auto pos = static_cast<std::uint32_t>(platform::StrToIntDef(n.Attribute(QStringLiteral("PosComp")), 0));
            TMod_Reg r;
            r.Ind_Mod = n.Attribute(QStringLiteral("Index"));
            // Reverses PosComp_Of: 196612 shifted right by 16 gives 3, and its low 16 bits give 4.
            // A missing PosComp is read as 0, which means None for both parts.
            r.HiPart = static_cast<int>(pos >> 16 & 0xFFFFu);
            r.LoPart = static_cast<int>(pos & 0xFFFFu);
            TDNET_Slave& s = slaves[node - 1];
            (side == Side_Read ? s.Lista_Mod_Reg_Read : s.Lista_Mod_Reg_Write).append(r);
        }
    };
    readGroup(groups.FindNode(QStringLiteral("Modbus_Read")), Side_Read);
    readGroup(groups.FindNode(QStringLiteral("Modbus_Write")), Side_Write);
}

// Replaces whatever the document held with the current model. The rows of each group follow the
// order of the slaves and, within a slave, that of its list, so reading the file back restores the
// same order.
void writeDefReg(TXMLDocument& doc, const QList<TDNET_Slave>& slaves)
{
    doc.SetActive(true);
    doc.Clear();
    TXMLNode root = doc.AddChild(QStringLiteral("InfoMod"));
    doc.AddComment(QStringLiteral("SW_VERSION = ") + SW_Version);
    TXMLNode read = root.AddChild(QStringLiteral("Modbus_Read"));
    TXMLNode write = root.AddChild(QStringLiteral("Modbus_Write"));
    auto put = [](TXMLNode& group, const TMod_Reg& r, int position) {
        TXMLNode row = group.AddChild(QStringLiteral("row"));
        row.SetAttribute(QStringLiteral("Index"), r.Ind_Mod);
        // Receives p + 1, the position counted from 1 that readDefReg expects. Reordering the
        // slaves in the network file therefore moves the registers to other slaves.
        row.SetAttribute(QStringLiteral("NrDNNode"), QString::number(position));
        row.SetAttribute(QStringLiteral("PosComp"), QString::number(PosComp_Of(r.HiPart, r.LoPart)));
    };
    for (int p = 0; p < slaves.size(); ++p)
        for (const TMod_Reg& r : slaves[p].Lista_Mod_Reg_Read) put(read, r, p + 1);
    for (int p = 0; p < slaves.size(); ++p)
        for (const TMod_Reg& r : slaves[p].Lista_Mod_Reg_Write) put(write, r, p + 1);
}

// ---- Building the window ----------------------------------------------------------------------------

TFDefineModbusRegs::TFDefineModbusRegs(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FDefineModbusRegs"));
    // The window has its size from the start; what it holds is built when first needed.
    SetClientSize(kClientWidth, kClientHeight);
}

// Builds both tabs through buildSide and then copies the pointers into the named members.
// FormCreate comes last because it sets captions on controls made here.
void TFDefineModbusRegs::BuildControls()
{
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    dialoglook::windowColour(this);

    P_Title = dialoglook::titlePanel(this, kClientWidth, L_SW_Code.ref(), L_SW_Desc.ref());
    P_Title->SetHeight(kTitleHeight);
    L_SW_Desc->move(10, 42);

    PC_DefModbusRegs = new TPageControl(this);
    PC_DefModbusRegs->setObjectName(QStringLiteral("PC_DefModbusRegs"));
    // Fills the space between the title and the buttons: 530 - 69 - 40 leaves a height of 421.
    PC_DefModbusRegs->SetBounds(0, kTitleHeight, kClientWidth, kClientHeight - kTitleHeight - kButtonPanelHeight);
    TS_ModRegRead = new TTabSheet(PC_DefModbusRegs);
    TS_ModRegRead->setObjectName(QStringLiteral("TS_ModRegRead"));
    TS_ModRegWrite = new TTabSheet(PC_DefModbusRegs);
    TS_ModRegWrite->setObjectName(QStringLiteral("TS_ModRegWrite"));
    buildSide(sides_[0], TS_ModRegRead, QStringLiteral("Read"));
    buildSide(sides_[1], TS_ModRegWrite, QStringLiteral("Write"));

    // The named members point to the same controls as sides_, so a change through either is seen
    // by both. The index numbers rely on the order of the button and label tables in buildSide.
    const Side& r = sides_[0];
    LB_DeviceNet_Slave_Read_Frames = r.slaves;
    LB_Modbus_Read_Regs = r.regs;
    E_Index_Modbus_Read = r.index;
    CB_Byte_High_Part_Read = r.high;
    CB_Byte_Low_Part_Read = r.low;
    Btn_Create_Read = r.buttons[0];
    Btn_Modify_Read = r.buttons[1];
    Btn_Delete_Read = r.buttons[2];
    Btn_Copy_Read = r.buttons[3];
    Btn_Paste_Read = r.buttons[4];
    L_DeviceNet_Slave_Read_Desc1 = r.labels[0];
    L_DeviceNet_Slave_Read_Desc2 = r.labels[1];
    L_Mod_Reg_Read_Desc1 = r.labels[2];
    L_Mod_Reg_Read_Desc2 = r.labels[3];
    L_Mod_Ind_Read_Desc1 = r.labels[4];
    L_Mod_Ind_Read_Desc2 = r.labels[5];
    L_High_Part_Read_Desc1 = r.labels[6];
    L_High_Part_Read_Desc2 = r.labels[7];
    L_Low_Part_Read_Desc1 = r.labels[8];
    L_Low_Part_Read_Desc2 = r.labels[9];

    const Side& w = sides_[1];
    LB_DeviceNet_Slave_Write_Frames = w.slaves;
    LB_Modbus_Write_Regs = w.regs;
    E_Index_Modbus_Write = w.index;
    CB_Byte_High_Part_Write = w.high;
    CB_Byte_Low_Part_Write = w.low;
    Btn_Create_Write = w.buttons[0];
    Btn_Modify_Write = w.buttons[1];
    Btn_Delete_Write = w.buttons[2];
    Btn_Copy_Write = w.buttons[3];
    Btn_Paste_Write = w.buttons[4];
    L_DeviceNet_Slave_Write_Desc1 = w.labels[0];
    L_DeviceNet_Slave_Write_Desc2 = w.labels[1];
    L_Mod_Reg_Write_Desc1 = w.labels[2];
    L_Mod_Reg_Write_Desc2 = w.labels[3];
    L_Mod_Ind_Write_Desc1 = w.labels[4];
    L_Mod_Ind_Write_Desc2 = w.labels[5];
    L_High_Part_Write_Desc1 = w.labels[6];
    L_High_Part_Write_Desc2 = w.labels[7];
    L_Low_Part_Write_Desc1 = w.labels[8];
    L_Low_Part_Write_Desc2 = w.labels[9];

    P_Button = dialoglook::buttonPanel(this, kClientHeight - kButtonPanelHeight, kClientWidth);
    P_Button->SetHeight(kButtonPanelHeight);
    Btn_OK = dialoglook::button(P_Button, QStringLiteral("Btn_OK"), 8, 6, 110, 28);
    Btn_Cancel = dialoglook::button(P_Button, QStringLiteral("Btn_Cancel"), 126, 6, 110, 28);
    // Cancel closes the window through its modal result alone. Btn_OK is given none, so that
    // Btn_OKClick can keep the window open when saving fails.
    Btn_Cancel->SetModalResult(mrCancel);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };

    FormCreate(this);
}

TFDefineModbusRegs::~TFDefineModbusRegs() = default;

// Creates the same set of controls for either tab; kind goes only into the object names. The event
// handlers are shared by both tabs, so they work out the side themselves or refresh both.
void TFDefineModbusRegs::buildSide(Side& s, TTabSheet* sheet, const QString& kind)
{
    s.sheet = sheet;
    dialoglook::windowColour(sheet);
    s.slaves = new TListBox(sheet);
    s.slaves->setObjectName(QStringLiteral("LB_DeviceNet_Slave_%1_Frames").arg(kind));
    s.slaves->SetBounds(7, 44, 201, 342);
    // The byte counts stand under the heading's "N Byte" column.
    s.slaves->SetTabWidth(42);
    s.slaves->OnClick = [this](TObject* o) { LB_DeviceNet_Slave_Click(o); };
    s.regs = new TListBox(sheet);
    s.regs->setObjectName(QStringLiteral("LB_Modbus_%1_Regs").arg(kind));
    s.regs->SetBounds(214, 44, 178, 342);
    setColour(s.regs, QPalette::Base, kRegisterListColour);
    s.regs->OnClick = [this](TObject* o) { LB_Modbus_Regs_Click(o); };
    s.index = new TEdit(sheet);
    s.index->setObjectName(QStringLiteral("E_Index_Modbus_%1").arg(kind));
    s.index->SetBounds(406, 44, 210, 21);
    setColour(s.index, QPalette::Base, kIndexColour);
    auto selector = [&](const QString& name, int top) {
        auto* c = new TComboBox(sheet);
        c->setObjectName(name);
        // A plain drop-down list takes no typed text, so the item index can serve directly as the
        // byte number.
        c->SetStyle(csDropDownList);
        c->SetBounds(406, top, 210, 22);
        return c;
    };
    s.high = selector(QStringLiteral("CB_Byte_High_Part_%1").arg(kind), 119);
    s.low = selector(QStringLiteral("CB_Byte_Low_Part_%1").arg(kind), 194);

    struct Place {
        const char* name;
        int left, top;
    };
    // The positions have fixed meanings: 0 Create, 1 Modify, 2 Delete, 3 Copy, 4 Paste. Btn_Click,
    // Set_Lang and the named members all rely on them.
    const Place buttons[5] = {{"Create", 406, 287}, {"Modify", 514, 287}, {"Delete", 406, 321}, {"Copy", 406, 355}, {"Paste", 514, 355}};
    for (int i = 0; i < 5; ++i) {
        s.buttons[i] = dialoglook::button(sheet, QStringLiteral("Btn_%1_%2").arg(QString::fromLatin1(buttons[i].name), kind),
                                          buttons[i].left, buttons[i].top, 102, 28);
        s.buttons[i]->OnClick = [this](TObject* o) { Btn_Click(o); };
    }
    // Two lines of description above each list, the index edit and each selector.
    const Place labels[5] = {{"L_DeviceNet_Slave_%1_Desc%2", 7, 6},
                             {"L_Mod_Reg_%1_Desc%2", 214, 6},
                             {"L_Mod_Ind_%1_Desc%2", 406, 6},
                             {"L_High_Part_%1_Desc%2", 406, 81},
                             {"L_Low_Part_%1_Desc%2", 406, 156}};
    // Stores the labels in pairs: for i = 2 the two lines become labels 4 and 5,
    // L_Mod_Ind_..._Desc1 at top 6 and _Desc2 at top 24.
    for (int i = 0; i < 5; ++i)
        for (int line = 0; line < 2; ++line)
            s.labels[2 * i + line] = dialoglook::label(sheet, QString::fromLatin1(labels[i].name).arg(kind).arg(line + 1),
                                                       labels[i].left, labels[i].top + 18 * line);
}

void TFDefineModbusRegs::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(SW_Code);
    SetClientSize(kClientWidth, kClientHeight);
    Set_Lang();
    Lista_DNET_Slave.clear();
}

void TFDefineModbusRegs::Set_Lang()
{
    if (!Built()) return;  // the build applies the texts of its moment
    SetCaption(Lang_Str[600]);
    L_SW_Desc->SetCaption(Lang_Str[601]);
    Btn_OK->SetCaption(Lang_Str[602]);
    Btn_Cancel->SetCaption(Lang_Str[603]);
    TS_ModRegRead->SetCaption(Lang_Str[604]);
    TS_ModRegWrite->SetCaption(Lang_Str[605]);
    for (int k = 0; k < 2; ++k) {
        Side& s = sides_[k];
        // Each tab has 15 caption texts in a row, ten labels and then five buttons: 606 to 620 for
        // the first tab and 621 to 635 for the second.
        for (int i = 0; i < 10; ++i) s.labels[i]->SetCaption(Lang_Str[606 + 15 * k + i]);
        for (int i = 0; i < 5; ++i) s.buttons[i]->SetCaption(Lang_Str[616 + 15 * k + i]);
        // Each tab has ten hints, 636 to 645 and 646 to 655: five for the lists, the edit and the
        // selectors, then five for the buttons.
        const int hint = 636 + 10 * k;
        s.slaves->SetHint(Lang_Str[hint]);
        s.regs->SetHint(Lang_Str[hint + 1]);
        s.index->SetHint(Lang_Str[hint + 2]);
        s.high->SetHint(Lang_Str[hint + 3]);
        s.low->SetHint(Lang_Str[hint + 4]);
        for (int i = 0; i < 5; ++i) s.buttons[i]->SetHint(Lang_Str[hint + 5 + i]);
    }
    Btn_OK->SetHint(Lang_Str[656]);
    Btn_Cancel->SetHint(Lang_Str[657]);
}

// ---- Showing ----------------------------------------------------------------------------------------

void TFDefineModbusRegs::FormShow(TObject*)
{
    // Drops what an earlier showing left behind, including changes that were cancelled, and keeps
    // the list empty if the network file is missing.
    Lista_DNET_Slave.clear();
    PC_DefModbusRegs->SetActivePage(TS_ModRegRead);
    // Names the file and the reason for the failure. Loading then goes on with what is there, so
    // the window still opens.
    auto unreadable = [this](const QString& path) {
        MessageDlg(Lang_Str[663] + QDir::toNativeSeparators(path) + QLatin1Char('\n') + XML1.LastReason() + QLatin1Char('\n') + Lang_Str[664],
                   mtError, mbOK);
    };
    if (platform::FileExists(File_DNET_Net)) {
        XML1.SetActive(true);
        if (XML1.LoadFromFile(File_DNET_Net, platform::SmallFileLimit))
            Lista_DNET_Slave = readRegisterSlaves(XML1);
        else
            unreadable(File_DNET_Net);
    }
    // Without slaves there is nothing to attach registers to, so the second file is not read. XML1
    // can be reused because the slaves have already been taken out of it.
    if (!Lista_DNET_Slave.isEmpty() && platform::FileExists(File_DefReg)) {
        if (XML1.LoadFromFile(File_DefReg, DefReg_File_Limit))
            readDefReg(XML1, Lista_DNET_Slave);
        else
            unreadable(File_DefReg);
    }
    // The slave lists come first, because the other three steps depend on which slave is selected.
    Aggiorna_Lista_Frame();
    Aggiorna_Lista_ModReg();
    Aggiorna_Green_Fields();
    Aggiorna_Lista_Byte();
}

QList<TMod_Reg>& TFDefineModbusRegs::registersOf(TDNET_Slave& slave, int side)
{
    return side == Side_Write ? slave.Lista_Mod_Reg_Write : slave.Lista_Mod_Reg_Read;
}

// The sides cross over: the Write tab offers the slave's NB_IN bytes and the Read tab its NB_OUT
// bytes.
int TFDefineModbusRegs::bytesOf(const TDNET_Slave& slave, int side)
{
    return side == Side_Write ? slave.Num_Byte_IN : slave.Num_Byte_OUT;
}

// Returns the position in Lista_DNET_Slave or -1. List lines and slaves share the same order, and
// the bound check covers a list that no longer matches the model.
int TFDefineModbusRegs::selectedSlave(int side)
{
    const int i = sideOf(side).slaves->ItemIndex();
    return i >= 0 && i < Lista_DNET_Slave.size() ? i : -1;
}

// Returns -1 when no slave is selected too, so a result of 0 or more also guarantees a valid
// selectedSlave for that side.
int TFDefineModbusRegs::selectedRegister(int side)
{
    const int s = selectedSlave(side);
    if (s < 0) return -1;
    const int i = sideOf(side).regs->ItemIndex();
    return i >= 0 && i < registersOf(Lista_DNET_Slave[s], side).size() ? i : -1;
}

// A register with index 100, high part 0 and low part 3 is shown as "100; None; Byte 3;" with the
// English texts.
QString TFDefineModbusRegs::registerLine(const TMod_Reg& reg) const
{
    return reg.Ind_Mod + QStringLiteral("; ") + partText(reg.HiPart) + QStringLiteral("; ") + partText(reg.LoPart) +
           QStringLiteral(";");
}

void TFDefineModbusRegs::Aggiorna_Lista_Frame()
{
    for (int side : {Side_Read, Side_Write}) {
        QStringList lines;
        // The tab character puts the byte count into the second column, at the tab width set in
        // buildSide.
        for (const TDNET_Slave& s : Lista_DNET_Slave)
            lines.append(s.ID + QLatin1Char('\t') + QString::number(bytesOf(s, side)));
        sideOf(side).slaves->SetItems(lines);
    }
}

void TFDefineModbusRegs::Aggiorna_Lista_ModReg()
{
    // Both tabs are rebuilt whichever one changed, so callers need not say which side they
    // touched.
    for (int side : {Side_Read, Side_Write}) {
        QStringList lines;
        if (const int s = selectedSlave(side); s >= 0)
            for (const TMod_Reg& r : registersOf(Lista_DNET_Slave[s], side)) lines.append(registerLine(r));
        sideOf(side).regs->SetItems(lines);
    }
}

// Fills the index edit and both selectors from the selected register, or resets them to empty and
// None when none is selected.
void TFDefineModbusRegs::Aggiorna_Green_Fields()
{
    for (int side : {Side_Read, Side_Write}) {
        Side& ui = sideOf(side);
        const int r = selectedRegister(side);
        if (r >= 0) {
            const TMod_Reg& reg = registersOf(Lista_DNET_Slave[selectedSlave(side)], side)[r];
            ui.index->SetText(reg.Ind_Mod);
            // A selector the slave no longer has shows no item; the list line shows the stored number.
            ui.high->SetItemIndex(reg.HiPart);
            ui.low->SetItemIndex(reg.LoPart);
        } else {
            ui.index->SetText(QString());
            ui.high->SetItemIndex(0);
            ui.low->SetItemIndex(0);
        }
    }
}

// Builds the selector items so that the position equals the byte number: item 0 is None and item n
// is byte n. A slave with 4 bytes therefore gets 5 items, and Add_Mod_Reg can store the item index
// as it is.
void TFDefineModbusRegs::Aggiorna_Lista_Byte()
{
    for (int side : {Side_Read, Side_Write}) {
        const int s = selectedSlave(side);
        const int n = s >= 0 ? bytesOf(Lista_DNET_Slave[s], side) : 0;
        QStringList items;
        // A negative count is raised to 0 here, which leaves room for the None item alone; the
        // loop below adds nothing in that case.
        items.reserve(std::max(n, 0) + 1);
        items.append(Lang_Str[660]);
        for (int b = 1; b <= n; ++b) items.append(Lang_Str[661] + QString::number(b));
        Side& ui = sideOf(side);
        for (TComboBox* c : {ui.high, ui.low}) {
            c->SetItems(items);
            // Resets the selectors to None, undoing what Aggiorna_Green_Fields may have set
            // before.
            c->SetItemIndex(0);
        }
    }
}

// ---- Events -----------------------------------------------------------------------------------------

void TFDefineModbusRegs::LB_DeviceNet_Slave_Click(TObject*)
{
    // The register list must be rebuilt before the fields, which follow its selection. The byte
    // items come last and leave both selectors at None for the newly chosen slave.
    Aggiorna_Lista_ModReg();
    Aggiorna_Green_Fields();
    Aggiorna_Lista_Byte();
}

void TFDefineModbusRegs::LB_Modbus_Regs_Click(TObject*) { Aggiorna_Green_Fields(); }

void TFDefineModbusRegs::Btn_Click(TObject* Sender)
{
    // Sender belongs to one tab only, so at most one action runs although both sides are tested.
    for (int side : {Side_Read, Side_Write}) {
        const Side& ui = sideOf(side);
        if (Sender == ui.buttons[0]) Add_Mod_Reg(side);
        else if (Sender == ui.buttons[2]) Delete_Mod_Reg(side);
        else if (Sender == ui.buttons[1]) Modify_Mod_Reg(side);
        else if (Sender == ui.buttons[3]) Copy_Mod_Reg(side);
        else if (Sender == ui.buttons[4]) Paste_Mod_Reg(side);
    }
}

void TFDefineModbusRegs::Btn_OKClick(TObject*)
{
    writeDefReg(XML1, Lista_DNET_Slave);
    // Written through a temporary file: a failed save leaves the previous file as it was. Never larger than
    // the window reads back.
    if (!XML1.SaveToFile(File_DefReg, DefReg_File_Limit)) {
        MessageDlg(Lang_Str[665] + QLatin1Char('\n') + XML1.LastError(), mtError, mbOK);
        // Returning without a modal result keeps the window open, so the changes are not lost and
        // OK can be tried again.
        return;
    }
    SetModalResult(mrOk);
}

// ---- Registers --------------------------------------------------------------------------------------

bool TFDefineModbusRegs::Check_Mod_Reg_in_Use(int index, int slavePos, int side, int regPos) const
{
    // Searches both sides of all slaves, because an index may occur only once in the whole
    // configuration. The entry at slavePos, side and regPos is left out, so that a register does
    // not clash with itself.
    for (int s : {Side_Read, Side_Write})
        for (int p = 0; p < Lista_DNET_Slave.size(); ++p) {
            const TDNET_Slave& slave = Lista_DNET_Slave[p];
            const QList<TMod_Reg>& list = s == Side_Write ? slave.Lista_Mod_Reg_Write : slave.Lista_Mod_Reg_Read;
            for (int r = 0; r < list.size(); ++r) {
                // Compares numbers, not texts. A stored index that is not a number becomes -1 and
                // matches nothing, since callers pass 0 to 65535.
                if (platform::StrToIntDef(list[r].Ind_Mod, -1) != index) continue;
                if (s == side && p == slavePos && r == regPos) continue;
                return true;
            }
        }
    return false;
}

// Appends a register to the selected slave after checking the range of the index, that it is
// unused and that both selectors have an item. With no slave selected it does nothing.
void TFDefineModbusRegs::Add_Mod_Reg(int side)
{
    const int s = selectedSlave(side);
    if (s < 0) return;
    const Side& ui = sideOf(side);
    // Text that is not a number becomes -1 and so fails the same range check as a negative index.
    const int index = platform::StrToIntDef(ui.index->Text(), -1);
    if (index < 0 || index > kMaxIndex) {
        MessageDlg(Lang_Str[658], mtError, mbOK);
        return;
    }
    // The positions -1 match no entry, so nothing is left out of the search.
    if (Check_Mod_Reg_in_Use(index, -1, side, -1)) {
        MessageDlg(Lang_Str[659], mtError, mbOK);
        return;
    }
    // A selector without an item (a pasted byte this slave does not have) would store -1.
    if (ui.high->ItemIndex() < 0 || ui.low->ItemIndex() < 0) {
        MessageDlg(Lang_Str[662], mtError, mbOK);
        return;
    }
    // Keeps the index as the text that was typed; the number serves only for the checks. The model
    // changes here, but the file does not until OK.
    registersOf(Lista_DNET_Slave[s], side).append(TMod_Reg{ui.index->Text(), ui.high->ItemIndex(), ui.low->ItemIndex()});
    Aggiorna_Lista_ModReg();
}

// Overwrites the selected register with the edit fields, after the same index checks as
// Add_Mod_Reg. Nothing is changed until all checks have passed.
void TFDefineModbusRegs::Modify_Mod_Reg(int side)
{
    const int r = selectedRegister(side);
    if (r < 0) return;
    // Cannot be -1 here, because selectedRegister has already found a valid slave.
    const int s = selectedSlave(side);
    const Side& ui = sideOf(side);
    const int index = platform::StrToIntDef(ui.index->Text(), -1);
    if (index < 0 || index > kMaxIndex) {
        MessageDlg(Lang_Str[658], mtError, mbOK);
        return;
    }
    // Passes the register's own position, so that changing just its bytes and keeping the index is
    // not refused as a duplicate.
    if (Check_Mod_Reg_in_Use(index, s, side, r)) {
        MessageDlg(Lang_Str[659], mtError, mbOK);
        return;
    }
    TMod_Reg& reg = registersOf(Lista_DNET_Slave[s], side)[r];
    reg.Ind_Mod = ui.index->Text();
    // A selector without an item keeps the byte the register has.
    if (ui.high->ItemIndex() >= 0) reg.HiPart = ui.high->ItemIndex();
    if (ui.low->ItemIndex() >= 0) reg.LoPart = ui.low->ItemIndex();
    Aggiorna_Lista_ModReg();
}

void TFDefineModbusRegs::Delete_Mod_Reg(int side)
{
    const int r = selectedRegister(side);
    if (r < 0) return;
    // Removes the register at once without asking; cancelling the window still brings it back,
    // since the file is unchanged.
    registersOf(Lista_DNET_Slave[selectedSlave(side)], side).removeAt(r);
    Aggiorna_Lista_ModReg();
}

// Keeps the values and not a reference, so they survive changing or deleting the register. Both
// tabs share this one copy, so a register can be copied on one and pasted on the other.
void TFDefineModbusRegs::Copy_Mod_Reg(int side)
{
    const int r = selectedRegister(side);
    if (r < 0) return;
    const TMod_Reg& reg = registersOf(Lista_DNET_Slave[selectedSlave(side)], side)[r];
    ACopy_Ind_Mod = reg.Ind_Mod;
    ACopy_HiPort = reg.HiPart;
    ACopy_LoPort = reg.LoPart;
}

// Fills the edit fields only; Create or Modify must follow to store anything. The index comes
// along unchanged, so Create refuses it as a duplicate while the copied register still exists. A
// copied byte 6 on a slave with 4 bytes, which has 5 items, becomes None.
void TFDefineModbusRegs::Paste_Mod_Reg(int side)
{
    Side& ui = sideOf(side);
    ui.index->SetText(ACopy_Ind_Mod);
    // A byte this slave does not have shows as None rather than as an empty selector.
    for (auto [box, part] : {std::pair{ui.high, ACopy_HiPort}, std::pair{ui.low, ACopy_LoPort}})
        box->SetItemIndex(part >= 0 && part < box->Items().size() ? part : 0);
}
