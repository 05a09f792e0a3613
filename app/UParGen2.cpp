// The settings template: its panels and fields, their texts, the wheel over the panels, and an OK that keeps
// ParGen.xml as it is.
#include "app/UParGen2.h"

#include "app/UComon.h"
#include "app/ULanguage.h"
#include "platform/EventGuard.h"
#include "platform/FileUtils.h"

#include <QApplication>
#include <QDir>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWindow>

namespace {
// The panel group takes the height the title and button strips leave: 700 - 52 - 50 = 598 pixels,
// starting at y = 52.
constexpr int kWidth = 460;
constexpr int kHeight = 700;
constexpr int kTitleHeight = 52;
constexpr int kButtonHeight = 50;
constexpr int kLabelLeft = 10;
constexpr int kFieldLeft = 200;
constexpr int kRowHeight = 26;

// The panels of the group in their order, one per protocol or interface group.
const char* const kPanelNames[TFParGen2::Panel_Count] = {
    "CP_Select_Device",     "CP_DeviceNet_Master",  "CP_DeviceNet_Slave",   "CP_Modbus_Master",     "CP_Modbus_Slave",
    "CP_Modbus_TCP_Master", "CP_Modbus_TCP_Slave",  "CP_Serial",            "CP_Ethernet",          "CP_CANopen",
    "CP_CANopen_Slave",     "CP_EtherNetIP",        "CP_EtherNetIP_Scanner", "CP_BACnet_Master",    "CP_BACnet_Slave",
    "CP_SNMP_Agent",        "CP_OPC_UA_Server",     "CP_S7_Protocol",       "CP_Profibus_Slave",    "CP_Profibus_Master",
    "CP_Profinet_Device",   "CP_Profinet_Controller", "CP_EtherCAT_Slave",  "CP_CC_Link",           "CP_J1939",
    "CP_M_Bus",             "CP_KNX",               "CP_LonWorks",          "CP_IEC_61850",         "CP_IEC_60870",
    "CP_MQTT",              "CP_ASCII",             "CP_Serial_Gateway",    "CP_Hardware_Type"};

// Selects what buildFields makes of a row: one text box, one drop-down list, a check box that
// carries its own caption, or four text boxes side by side.
enum class Kind { Edit, Combo, Check, Octets };
// One row of a panel: a label (or the check box itself) and its field, with their text numbers. Octet rows
// have four edits, hinted by four consecutive texts from `hint` on.
struct Row {
    Kind kind;
    const char* name;  // fields are named E_/CB_ + name, labels L_ + name
    // A negative number builds no label. Eth_GAT uses -1, so its four boxes stand without a label
    // under the Eth_EN_GAT check box.
    int caption;
    int hint;
    // Shifts the field 22 pixels down from its label, so the row takes 48 pixels instead of 26.
    bool fieldBelow = false;  // a long caption: the field goes on the line under it
};

// The order of the rows in these tables is their order on the panel, top to bottom.
const Row kDeviceNetSlave[] = {{Kind::Edit, "DNS_ID", 1707, 1708},       {Kind::Combo, "DNS_Baud", 1709, 1710},
                               {Kind::Edit, "DNS_NB_IN", 1711, 1712},    {Kind::Edit, "DNS_NB_OUT", 1713, 1714},
                               {Kind::Check, "DNS_Err", 1715, 1716},     {Kind::Edit, "DNS_Err_Addr", 1717, 1718, true}};
const Row kModbusMaster[] = {{Kind::Combo, "MBM_Serial", 1720, 1721}, {Kind::Combo, "MBM_Baud", 1722, 1723},
                             {Kind::Combo, "MBM_Parity", 1724, 1725}, {Kind::Combo, "MBM_Stop", 1726, 1727},
                             {Kind::Edit, "MBM_TimeOut", 1728, 1729}, {Kind::Edit, "MBM_Delay", 1730, 1731}};
// An octet row uses up four hint numbers, so the next row's numbers must start after them: Eth_IP
// hints are 1734 to 1737 and the Eth_SM caption is 1738.
const Row kEthernet[] = {{Kind::Octets, "Eth_IP", 1733, 1734},   {Kind::Octets, "Eth_SM", 1738, 1739},
                         {Kind::Check, "Eth_EN_GAT", 1743, 1744}, {Kind::Octets, "Eth_GAT", -1, 1745},
                         {Kind::Edit, "Eth_TCP", 1749, 1750},     {Kind::Edit, "Eth_UDP", 1751, 1752}};
}  // namespace

TFParGen2::TFParGen2(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FParGen2"));
    // The window has its size from the start; what it holds is built when first needed.
    SetClientSize(kWidth, kHeight);
}

// Needs CPG to be assigned already. The object name is the key by which BuildControls finds the
// panel again, and the height is provisional until fitPanel sets it from the fields.
TCategoryPanel* TFParGen2::makePanel(const QString& name)
{
    auto* p = new TCategoryPanel(CPG);
    p->setObjectName(name);
    p->resize(kWidth - 20, TCategoryPanel::HeaderHeight + 8);
    return p;
}

// The order matters: the group comes first, then its panels, then the named parts that point to
// them, then the fields placed on three of those parts, and last FormCreate, which works on what
// was built.
void TFParGen2::BuildControls()
{
    P_Title = dialoglook::titlePanel(this, kWidth, L_SW_Code.ref(), L_SW_Desc.ref());
    auto* group = new TCategoryPanelGroup(this);
    group->setObjectName(QStringLiteral("CPG"));
    group->SetBounds(0, kTitleHeight, kWidth, kHeight - kTitleHeight - kButtonHeight);
    // Set before the loop below, because makePanel reads CPG as the parent of the new panel.
    CPG = group;
    for (const char* n : kPanelNames) makePanel(QString::fromLatin1(n));
    // This array and namedNames run in parallel: entry i here receives the panel called by entry i
    // there. A part added to one needs its name at the same position in the other.
    FormPart<TCategoryPanel>* named[] = {&CP_DeviceNet_Master, &CP_DeviceNet_Slave, &CP_Modbus_Master, &CP_Modbus_Slave,
                                         &CP_Modbus_TCP_Master, &CP_Modbus_TCP_Slave, &CP_Serial, &CP_Ethernet,
                                         &CP_CANopen, &CP_EtherNetIP, &CP_BACnet_Master, &CP_SNMP_Agent,
                                         &CP_OPC_UA_Server, &CP_S7_Protocol, &CP_Select_Device};
    const char* namedNames[] = {"CP_DeviceNet_Master", "CP_DeviceNet_Slave", "CP_Modbus_Master", "CP_Modbus_Slave",
                                "CP_Modbus_TCP_Master", "CP_Modbus_TCP_Slave", "CP_Serial", "CP_Ethernet",
                                "CP_CANopen", "CP_EtherNetIP", "CP_BACnet_Master", "CP_SNMP_Agent",
                                "CP_OPC_UA_Server", "CP_S7_Protocol", "CP_Select_Device"};
    // The lookup finds nothing for a name that kPanelNames does not hold, and the part would then
    // be null when buildFields or a later method uses it.
    for (std::size_t i = 0; i < std::size(named); ++i)
        *named[i] = group->Surface()->findChild<TCategoryPanel*>(QString::fromLatin1(namedNames[i]), Qt::FindDirectChildrenOnly);
    buildFields();

    P_Button = dialoglook::buttonPanel(this, kHeight - kButtonHeight, kWidth);
    Btn_OK = dialoglook::button(P_Button, QStringLiteral("Btn_OK"), 10, 11, 110, 28);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_Cancel = dialoglook::button(P_Button, QStringLiteral("Btn_Cancel"), kWidth - 120, 11, 110, 28);
    // Cancel needs no handler, since the button carries its result itself. OK has one so that
    // Controllo_Dati can keep the window open.
    Btn_Cancel->SetModalResult(mrCancel);

    FormCreate(this);
}

// Creates the rows of the three tables and records their text numbers in captions_ and hints_,
// from which Set_Lang fills in the words. No text is set here, so a language change needs no
// rebuild.
void TFParGen2::buildFields()
{
    auto build = [this](TCategoryPanel* panel, const Row* rows, std::size_t count) {
        // Row tops count from the panel's upper edge, caption strip included, which is why
        // fitPanel adds no header height of its own.
        int top = TCategoryPanel::HeaderHeight + 6;
        for (std::size_t r = 0; r < count; ++r) {
            const Row& row = rows[r];
            const QString name = QString::fromLatin1(row.name);
            if (row.kind == Kind::Check) {
                auto* c = new TCheckBox(panel);
                c->setObjectName(QStringLiteral("CB_") + name);
                c->SetBounds(kLabelLeft, top, 300, 20);
                c->OnClick = [this](TObject* s) { On_Click(s); };
                captions_.append({c, row.caption});
                hints_.append({c, row.hint});
                top += kRowHeight;
                // The check box is label and field in one, so the row ends here, after its own
                // advance of top.
                continue;
            }
            if (row.caption >= 0) {
                TLabel* l = dialoglook::label(panel, QStringLiteral("L_") + name, kLabelLeft, top + 3);
                captions_.append({l, row.caption});
            }
            // Moves top after the label is placed, so that only the field drops to the line below.
            // DNS_Err_Addr, the sixth row, has its label row at header + 136 and its field at
            // header + 158.
            if (row.fieldBelow) top += kRowHeight - 4;
            if (row.kind == Kind::Octets) {
                for (int i = 0; i < 4; ++i) {
                    auto* e = new TEdit(panel);
                    // The boxes are numbered from 1, as in E_Eth_IP1 to E_Eth_IP4, and their left
                    // edges are 200, 256, 312 and 368.
                    e->setObjectName(QStringLiteral("E_") + name + QString::number(i + 1));
                    e->SetBounds(kFieldLeft + 56 * i, top, 41, 21);
                    e->setAlignment(Qt::AlignRight);
                    e->OnChange = [this](TObject* s) { On_Change(s); };
                    e->OnKeyPress = [this](TObject* s, QChar& k) { KeyPress(s, k); };
                    hints_.append({e, row.hint + i});
                    // Remembered for KeyPress, which treats these boxes apart from other fields,
                    // and for RePosition_Object_Ethernet.
                    addressEdits_.append(e);
                }
            } else if (row.kind == Kind::Combo) {
                auto* c = new TComboBox(panel);
                c->setObjectName(QStringLiteral("CB_") + name);
                c->SetStyle(csDropDownList);
                c->SetBounds(kFieldLeft, top, 150, 22);
                c->OnChange = [this](TObject* s) { On_Change(s); };
                hints_.append({c, row.hint});
            } else {
                auto* e = new TEdit(panel);
                e->setObjectName(QStringLiteral("E_") + name);
                e->SetBounds(kFieldLeft, top, 100, 21);
                e->OnChange = [this](TObject* s) { On_Change(s); };
                hints_.append({e, row.hint});
            }
            top += kRowHeight;
        }
    };
    // The three panel parts must already be assigned by BuildControls. The other panels get no
    // fields.
    build(CP_DeviceNet_Slave, kDeviceNetSlave, std::size(kDeviceNetSlave));
    build(CP_Modbus_Master, kModbusMaster, std::size(kModbusMaster));
    build(CP_Ethernet, kEthernet, std::size(kEthernet));
}

void TFParGen2::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(SW_Code);
    SetClientSize(kWidth, kHeight);
    // Panels start hidden; Order_Three_Panels is what brings the three with fields into view.
    for (TCategoryPanel* p : CPG->Panels()) p->SetVisible(false);
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
}

void TFParGen2::Set_Lang()
{
    if (!Built()) return;  // the build applies the texts of its moment
    SetCaption(Lang_Str[400]);
    L_SW_Desc->SetCaption(Lang_Str[401]);
    Btn_OK->SetCaption(Lang_Str[402]);
    Btn_Cancel->SetCaption(Lang_Str[403]);
    Btn_OK->SetHint(Lang_Str[404]);
    Btn_Cancel->SetHint(Lang_Str[405]);
    // The list holds plain widgets, so the cast finds out whether the caption belongs to a label
    // or to a check box.
    for (const auto& [w, text] : captions_) {
        if (auto* l = qobject_cast<TLabel*>(w)) l->SetCaption(Lang_Str[text]);
        else if (auto* c = qobject_cast<TCheckBox*>(w)) c->SetCaption(Lang_Str[text]);
    }
    for (const auto& [w, text] : hints_) w->setToolTip(Lang_Str[text]);
}

void TFParGen2::FormShow(TObject*)
{
    // Cleared before the early return, so that a missing or unreadable file does not leave the
    // root of an earlier show behind Loaded_Root.
    loadedRoot_ = TXMLNode();
    // Nothing of the file is shown, but a file that cannot be read is said, as loading it always says.
    if (File_ParGen.isEmpty() || !platform::FileExists(File_ParGen)) return;
    XML1.SetActive(true);
    if (XML1.LoadFromFile(File_ParGen, platform::SmallFileLimit)) loadedRoot_ = XML1.DocumentElement();
    else MessageDlg(Lang_Str[1253] + QDir::toNativeSeparators(File_ParGen) + QLatin1Char('\n') + XML1.LastReason(), mtError, mbOK);
}

bool TFParGen2::Controllo_Dati() { return true; }

void TFParGen2::Btn_OKClick(TObject*)
{
    // The template holds none of the settings, so writing it would replace ParGen.xml with a file that lacks
    // them: OK closes and leaves the file as it is.
    if (!Controllo_Dati()) return;
    SetModalResult(mrOk);
}

void TFParGen2::On_Change(TObject*) { Is_Change = true; }
void TFParGen2::On_Click(TObject*) { Is_Change = true; }

void TFParGen2::KeyPress(TObject* Sender, QChar& Key)
{
    // Replaces a dot typed in an octet box with the null character, so that it is not entered as
    // part of the number. Other keys, and dots in other fields, pass unchanged.
    if (Key == QLatin1Char('.') && addressEdits_.contains(static_cast<TEdit*>(qobject_cast<QWidget*>(Sender)))) Key = QChar(0);
}

// Holds the width at 460 while the height stays free. The comparison also ends the recursion:
// setting the width raises another resize event, which then finds the width right and does
// nothing.
void TFParGen2::FormResize(TObject*)
{
    if (width() != kWidth) SetClientWidth(kWidth);
}

void TFParGen2::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
    // Resize events can arrive before the controls are built, for instance from the size set in
    // the constructor; those get the base handling alone.
    if (Built()) FormResize(this);
}

// The native window may not exist before the show, so the filter is installed here, after the base
// handler. Showing the form again does no harm, because Qt keeps a filter object once per watched
// object.
void TFParGen2::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // The form is asked first about every wheel turn over it, before the control under the mouse.
    if (QWindow* w = windowHandle()) w->installEventFilter(this);
}

bool TFParGen2::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Wheel && watched == windowHandle()) {
        const auto* we = static_cast<QWheelEvent*>(e);
        // A purely horizontal turn has a vertical delta of 0 and goes on to the usual handling.
        const int delta = we->angleDelta().y();
        bool handled = false;
        if (delta != 0)
            platform::Guarded([&] { FormMouseWheel(this, we->modifiers(), delta, we->globalPosition().toPoint(), handled); });
        // Returning true ends the event here, so a combo box under the mouse does not change its
        // selection while the panels scroll.
        if (handled) return true;
    }
    return TForm::eventFilter(watched, e);
}

void TFParGen2::FormMouseWheel(TObject*, Qt::KeyboardModifiers, int WheelDelta, const QPoint& MousePos, bool& Handled)
{
    TCategoryPanelGroup* group = CPG;
    // The group's rectangle is expressed in form coordinates, the same system into which the
    // global mouse position is mapped below.
    const QRect area(group->mapTo(this, QPoint(0, 0)), group->size());
    if (!area.contains(mapFromGlobal(MousePos))) return;
    // Set before scrolling, so a turn over the group is consumed even when the group is already at
    // its end.
    Handled = true;
    const int lines = QApplication::wheelScrollLines();
    // Only the sign of the delta counts. With a system setting of 3 lines, one event gives three
    // steps, and a negative delta passes true.
    for (int i = 0; i < lines; ++i) group->ScrollLine(WheelDelta < 0);
}

void TFParGen2::Order_TAB_Panels() {}
void TFParGen2::Move_GroupBoxs() {}

// Searches through all panels at any depth, so field names must differ between panels; the
// prefixes DNS_, MBM_ and Eth_ see to that.
QWidget* TFParGen2::Field(const QString& name) const { return CPG->Surface()->findChild<QWidget*>(name); }

// Sets the panel's height to the lowest edge of its edits, lists and check boxes that are not
// hidden, plus a margin of 12. Labels are not measured.
void TFParGen2::fitPanel(TCategoryPanel* panel)
{
    int bottom = 0;
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden() reports a field that was hidden itself, not one whose panel or form is not
        // shown yet, so the fit also works before the window appears.
        if (w->isHidden() || (!qobject_cast<TEdit*>(w) && !qobject_cast<TComboBox*>(w) && !qobject_cast<TCheckBox*>(w))) continue;
        // QRect::bottom() is top + height - 1, hence the + 1. A field at top 100 with height 21
        // ends at 121.
        bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    // The fields' tops already count the caption strip above them.
    panel->SetHeight(bottom + 12);
}

void TFParGen2::RePosition_Object_DeviceNet_Slave() { fitPanel(CP_DeviceNet_Slave); }
void TFParGen2::RePosition_Object_Modbus_Master() { fitPanel(CP_Modbus_Master); }

// The TCP and UDP rows must be hidden before fitPanel measures. The gateway row is then the
// lowest: header + 84 + 21 + 12 gives a height of header + 117, against header + 169 with the two
// rows.
void TFParGen2::RePosition_Object_Ethernet()
{
    for (const char* n : {"L_Eth_TCP", "E_Eth_TCP", "L_Eth_UDP", "E_Eth_UDP"})
        if (QWidget* w = Field(QString::fromLatin1(n))) w->setVisible(false);
    for (TEdit* e : addressEdits_) e->setEnabled(true);
    fitPanel(CP_Ethernet);
}

// Numbers the captions from 1, as in "1. " followed by text 1706. Heights are not touched here;
// the RePosition methods set them.
void TFParGen2::Order_Three_Panels()
{
    const QPair<TCategoryPanel*, int> order[] = {{CP_DeviceNet_Slave, 1706}, {CP_Modbus_Master, 1719}, {CP_Ethernet, 1732}};
    for (int i = 0; i < 3; ++i) {
        order[i].first->SetCaption(QString::number(i + 1) + QStringLiteral(". ") + Lang_Str[order[i].second]);
        order[i].first->SetVisible(true);
    }
    // Done once at the end, after the loop has changed which panels are visible.
    CPG->Realign();
}
