/*
 * Edits one set of gateway parameters (DeviceNet, serial Modbus, Ethernet, hardware type) in a
 * window of collapsible groups and keeps them in an XML file. FormShow starts from the defaults,
 * overlays what readParGen finds in File_ParGen and fills the controls; Btn_OKClick checks the
 * controls, turns them back into a ParGenValues and saves that through writeParGen. BuildControls
 * has to run before the rest, as it makes the controls and ends with FormCreate, which sets the
 * expanded flags, the layout and the texts. The groups_ list ties each box to its two buttons, its
 * flag and its first row, and collapsing, expanding and laying out all work from that state.
 * Is_Change is raised by the control handlers and decides whether leaving without OK asks first.
 */
#include "app/UParGen.h"

#include "app/UComon.h"
#include "app/ULanguage.h"
#include "platform/EventGuard.h"
#include "platform/FileUtils.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QPainter>

namespace {
// Pixel layout shared by the groups. Four octet boxes start at 18, 86, 154 and 222, so the last
// one ends at 278, inside the 296 wide group. The group sits 8 pixels from the left of a 312 wide
// window, which leaves 8 on the right.
constexpr int kLabelLeft = 12;
constexpr int kFieldLeft = 160;
constexpr int kFieldWidth = 120;
constexpr int kRowPitch = 34;
constexpr int kFirstRowTop = 21;
constexpr int kOctetLeft = 18;
constexpr int kOctetStep = 68;
constexpr int kOctetWidth = 56;
constexpr int kGroupWidth = 296;
// Just enough for the title and the collapse button, which ends at 10 + 11 = 21. A first row
// starting at 21 or 24 would still show in these 26 pixels, which is why collapsing also hides the
// group's firstRow.
constexpr int kCollapsedHeight = 26;

// The file stores the position in this list, not the text: DNET_BAUD 2 means 500K. Reordering or
// inserting entries would change the meaning of files already saved; the same holds for the other
// lists below.
const QStringList& dnetBauds()
{
    static const QStringList l{QStringLiteral("125K"), QStringLiteral("250K"), QStringLiteral("500K")};
    return l;
}
const QStringList& serialBauds()
{
    static const QStringList l{QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),
                               QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")};
    return l;
}
// The order on screen differs from the numbers in the file: swapParity exchanges 1 and 2, so ODD
// (position 1) is stored as 2 and EVEN (position 2) as 1, while NONE is 0 in both.
const QStringList& parities()
{
    static const QStringList l{QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")};
    return l;
}
const QStringList& interfaces()
{
    static const QStringList l{QStringLiteral("RS232"), QStringLiteral("RS485 / RS422")};
    return l;
}
const QStringList& protocols()
{
    static const QStringList l{QStringLiteral("Modbus RTU"), QStringLiteral("Modbus ASCII"), QStringLiteral("JBUS"),
                               QStringLiteral("Binary"), QStringLiteral("ASCII")};
    return l;
}
// The position in this list is the HW_Type number of the file.
const QStringList& hardwareTypes()
{
    static const QStringList l{QStringLiteral("ZE40318-A1"), QStringLiteral("ZE40318-B2")};
    return l;
}

// The lower edge in the coordinates of the parent: inside its group for a field, inside the window
// for a group box.
int bottomOf(const QWidget* w) { return w->y() + w->height(); }

// The minus or plus sign on an 11 x 11 collapse or expand button, which is too small for a caption;
// clicks go through to the button.
class SignMark : public QWidget {
public:
    // The button is the Qt parent, so it owns the mark and deletes it. The size is taken once,
    // here; a button resized later would need the mark resized too.
    SignMark(QWidget* button, bool plus) : QWidget(button), plus_(plus)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(button->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        platform::GuardedPaint(this, [this] {
            QPainter p(this);
            // For the 11 pixel button c is 5. Without focus the bar covers x 2 to 8 on row 5
            // alone; with focus half is 1 and the bar covers rows 4 to 6.
            const int c = width() / 2;
            // The button's focus frame lies on the middle of so small a button: the sign of a focused
            // button is drawn three pixels thick over it, so it stays a clear sign (and shows the focus).
            const int half = parentWidget() && parentWidget()->hasFocus() ? 1 : 0;
            p.fillRect(QRect(2, c - half, width() - 4, 1 + 2 * half), Qt::black);
            if (plus_) p.fillRect(QRect(c - half, 2, 1 + 2 * half, height() - 4), Qt::black);
        });
    }

private:
    bool plus_;
};
}  // namespace

// ---- The file ---------------------------------------------------------------------------------------

int swapParity(int v) { return v == 1 ? 2 : v == 2 ? 1 : v; }

// Starts from the default values and replaces only what the document supplies, so a file with some
// elements absent still gives a complete set. A document without a root element returns the
// defaults unchanged. Elements are looked up by name, so their order does not matter, and the name
// of the root is not checked.
ParGenValues readParGen(const TXMLDocument& doc)
{
    ParGenValues v;
    const TXMLNode root = doc.DocumentElement();
    if (!root) return v;
    const TXMLNodeList children = root.ChildNodes();
    // The element's text, or nothing when the element is missing or holds elements instead of a value.
    auto text = [&children](const char* name, QString& out) {
        // On a false return the output is left untouched, and that is how the callers below keep a
        // default.
        const TXMLNode e = children.FindNode(QString::fromLatin1(name));
        if (!e || e.ChildNodes().Count() > 0) return false;
        out = e.Text();
        return true;
    };
    // An element that is present but empty counts as a value: it replaces the default with an
    // empty string.
    auto edit = [&text](const char* name, QString& value) {
        QString t;
        if (text(name, t)) value = t;
    };
    // The current value is passed as the fallback, so text that is not a number keeps the default
    // just as an absent element does.
    auto list = [&text](const char* name, int& value) {
        QString t;
        if (text(name, t)) value = platform::StrToIntDef(t, value);
    };
    edit("DNET_DEV_ID", v.DNET_DEV_ID);
    list("DNET_BAUD", v.DNET_BAUD);
    edit("DNET_INTERSCAN_DELAY", v.DNET_INTERSCAN_DELAY);
    list("Ser_Baud", v.Ser_Baud);
    list("Ser_Par", v.Ser_Par);
    edit("Ser_ID", v.Ser_ID);
    list("Ser_Type", v.Ser_Type);
    list("Ser_Prot", v.Ser_Prot);
    edit("Modbus_Slave_DN_State", v.Modbus_Slave_DN_State);
    // The names count from 1 and the arrays from 0: i = 0 reads Eth_IP1 into Eth_IP[0]. The
    // temporary byte array behind constData() lives until the call has returned, so the pointer
    // must not be kept beyond it.
    for (int i = 0; i < 4; ++i) {
        edit(QStringLiteral("Eth_IP%1").arg(i + 1).toLatin1().constData(), v.Eth_IP[i]);
        edit(QStringLiteral("Eth_SUB%1").arg(i + 1).toLatin1().constData(), v.Eth_SUB[i]);
        edit(QStringLiteral("Eth_GAT%1").arg(i + 1).toLatin1().constData(), v.Eth_GAT[i]);
    }
    // Only the exact text 1 turns the gateway on; any other text, such as true, turns it off. An
    // absent element keeps the default.
    QString flag;
    if (text("Eth_EN_GAT", flag)) v.Eth_EN_GAT = flag == QLatin1String("1");
    list("HW_Type", v.HW_Type);
    return v;
}

// Rebuilds the document from nothing: whatever it held before, including elements readParGen does
// not know, is dropped by Clear. The element names must match those in readParGen letter for
// letter, or a saved value silently comes back as its default. Nothing reaches the disk here;
// Btn_OKClick does the saving.
void writeParGen(TXMLDocument& doc, const ParGenValues& v)
{
    doc.SetActive(true);
    doc.Clear();
    TXMLNode root = doc.AddChild(QStringLiteral("Par_Gen"));
    doc.AddComment(QStringLiteral("SW_VERSION = ") + SW_Version);
    auto put = [&root](const QString& name, const QString& value) { root.AddChild(name).SetText(value); };
    auto num = [](int n) { return QString::number(n); };
    put(QStringLiteral("DNET_DEV_ID"), v.DNET_DEV_ID);
    put(QStringLiteral("DNET_BAUD"), num(v.DNET_BAUD));
    put(QStringLiteral("DNET_INTERSCAN_DELAY"), v.DNET_INTERSCAN_DELAY);
    put(QStringLiteral("Ser_Baud"), num(v.Ser_Baud));
    put(QStringLiteral("Ser_Par"), num(v.Ser_Par));
    put(QStringLiteral("Ser_ID"), v.Ser_ID);
    put(QStringLiteral("Ser_Type"), num(v.Ser_Type));
    put(QStringLiteral("Ser_Prot"), num(v.Ser_Prot));
    put(QStringLiteral("Modbus_Slave_DN_State"), v.Modbus_Slave_DN_State);
    // Three separate loops keep each address together in the file: the four IP octets, then the
    // four of the mask, then the four of the gateway.
    for (int i = 0; i < 4; ++i) put(QStringLiteral("Eth_IP%1").arg(i + 1), v.Eth_IP[i]);
    for (int i = 0; i < 4; ++i) put(QStringLiteral("Eth_SUB%1").arg(i + 1), v.Eth_SUB[i]);
    for (int i = 0; i < 4; ++i) put(QStringLiteral("Eth_GAT%1").arg(i + 1), v.Eth_GAT[i]);
    put(QStringLiteral("Eth_EN_GAT"), v.Eth_EN_GAT ? QStringLiteral("1") : QStringLiteral("0"));
    put(QStringLiteral("HW_Type"), num(v.HW_Type));
}

// ---- Building the window ----------------------------------------------------------------------------

TLabel* TFParGen::makeLabel(QWidget* parent, const QString& name, int left, int top)
{
    return dialoglook::label(parent, name, left, top);
}

// Connects the box to On_Change, so a box made here takes part in the unsaved-changes question
// with no further wiring.
TEdit* TFParGen::makeEdit(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* e = new TEdit(parent);
    e->setObjectName(name);
    e->SetBounds(left, top, width, 21);
    e->OnChange = [this](TObject* s) { On_Change(s); };
    return e;
}

// The drop-down-list style lets the user pick an entry but not type one, so the item index is the
// whole value of the box.
TComboBox* TFParGen::makeCombo(QWidget* parent, const QString& name, int left, int top, int width, const QStringList& items)
{
    auto* c = new TComboBox(parent);
    c->setObjectName(name);
    c->SetStyle(csDropDownList);
    c->SetBounds(left, top, width, 22);
    c->SetItems(items);
    c->OnChange = [this](TObject* s) { On_Change(s); };
    return c;
}

TCheckBox* TFParGen::makeCheck(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* c = new TCheckBox(parent);
    c->setObjectName(name);
    c->SetBounds(left, top, width, 17);
    c->OnClick = [this](TObject* s) { On_Click(s); };
    return c;
}

// Makes the box with its two buttons and registers it in groups_. The buttons lie on the same
// spot, and from Collapse_Expand_Creation on just one of them is visible. The name must start with
// a three-character prefix, since the button names are cut from it: GB_Ethernet gives
// Btn_Ethernet_Collapse. The flag must outlive the group, because collapsing and expanding write
// through the pointer.
TGroupBox* TFParGen::makeGroup(const QString& name, TLbButton*& collapse, TLbButton*& expand, bool* flag)
{
    auto* g = new TGroupBox(this);
    g->setObjectName(name);
    g->SetBounds(8, 70, kGroupWidth, 100);
    const QString base = name.mid(3);  // GB_X -> Btn_X_Collapse, Btn_X_Expande
    collapse = dialoglook::button(g, QStringLiteral("Btn_%1_Collapse").arg(base), 280, 10, 11, 11);
    new SignMark(collapse, false);
    collapse->OnClick = [this](TObject* s) { Btn_GB_Collapse(s); };
    expand = dialoglook::button(g, QStringLiteral("Btn_%1_Expande").arg(base), 280, 10, 11, 11);
    new SignMark(expand, true);
    expand->OnClick = [this](TObject* s) { Btn_GB_Expande(s); };
    // Appended with an empty first row. The caller fills groups_.last().firstRow afterwards and
    // has to do so before the next makeGroup call, when last() becomes another group.
    groups_.append(Group{g, collapse, expand, flag, {}});
    return g;
}

// The height 742 is what RePosition_Objects_318 arrives at with its four groups expanded, so the
// first layout does not make the window jump.
TFParGen::TFParGen(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FParGen"));
    // The window has its size from the start (every group expanded); what it holds is built when first needed.
    SetClientSize(312, 742);
}

// Creation order matters twice: Qt's Tab order follows it, and FormCreate at the end reaches into
// controls of nearly every part, including the DeviceNet slave group made in buildHiddenGroups.
void TFParGen::BuildControls()
{
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    // Each heading copies its inherited font and changes only size and weight, so the family still
    // follows the window.
    L_SW_Code = makeLabel(this, QStringLiteral("L_SW_Code"), 8, 6);
    QFont big = L_SW_Code->font();
    big.setPointSize(16);
    big.setBold(true);
    L_SW_Code->setFont(big);
    L_SW_Desc = makeLabel(this, QStringLiteral("L_SW_Desc"), 8, 42);
    QFont desc = L_SW_Desc->font();
    desc.setPointSize(11);
    desc.setBold(true);
    L_SW_Desc->setFont(desc);

    // DeviceNet master.
    GB_DNET_Master = makeGroup(QStringLiteral("GB_DNET_Master"), Btn_DNET_Master_Collapse, Btn_DNET_Master_Expande,
                               &GB_DeviceNet_Master_Visible);
    // The rows of this group start at 21, 55 and 89. Labels sit 3 pixels lower than their fields
    // so that the text lines up with the text in the 21 pixel high box.
    L_DNET_Master_ID_Dev = makeLabel(GB_DNET_Master, QStringLiteral("L_DNET_Master_ID_Dev"), kLabelLeft, kFirstRowTop + 3);
    E_ID_DNET_Master = makeEdit(GB_DNET_Master, QStringLiteral("E_ID_DNET_Master"), kFieldLeft, kFirstRowTop, kFieldWidth);
    L_DNET_Master_Baud = makeLabel(GB_DNET_Master, QStringLiteral("L_DNET_Master_Baud"), kLabelLeft, kFirstRowTop + kRowPitch + 3);
    CB_Baud_DNET_Master = makeCombo(GB_DNET_Master, QStringLiteral("CB_Baud_DNET_Master"), kFieldLeft, kFirstRowTop + kRowPitch,
                                    kFieldWidth, dnetBauds());
    L_DNET_Master_Interscan_Delay =
        makeLabel(GB_DNET_Master, QStringLiteral("L_DNET_Master_Interscan_Delay"), kLabelLeft, kFirstRowTop + 2 * kRowPitch + 3);
    E_DNET_Master_Interscan_Delay = makeEdit(GB_DNET_Master, QStringLiteral("E_DNET_Master_Interscan_Delay"), kFieldLeft,
                                             kFirstRowTop + 2 * kRowPitch, kFieldWidth);
    // Lists what would still show in the collapsed box. The second row starts at 55, well below
    // the 26 pixels left, so the box itself cuts it off.
    groups_.last().firstRow = {L_DNET_Master_ID_Dev, E_ID_DNET_Master};

    // Serial Modbus slave.
    GB_Modbus_Slave = makeGroup(QStringLiteral("GB_Modbus_Slave"), Btn_Modbus_Slave_Collapse, Btn_Modbus_Slave_Expande,
                                &GB_Modbus_Slave_Visible);
    L_Modbus_Slave_Serial = makeLabel(GB_Modbus_Slave, QStringLiteral("L_Modbus_Slave_Serial"), kLabelLeft, kFirstRowTop + 3);
    CB_Serial_Modbus_Slave =
        makeCombo(GB_Modbus_Slave, QStringLiteral("CB_Serial_Modbus_Slave"), kFieldLeft, kFirstRowTop, kFieldWidth, interfaces());
    int top = kFirstRowTop + kRowPitch;
    L_Modbus_Slave_Baud = makeLabel(GB_Modbus_Slave, QStringLiteral("L_Modbus_Slave_Baud"), kLabelLeft, top + 3);
    CB_Baud_Modbus_Slave = makeCombo(GB_Modbus_Slave, QStringLiteral("CB_Baud_Modbus_Slave"), kFieldLeft, top, kFieldWidth, serialBauds());
    top += kRowPitch;
    L_Modbus_Slave_Parity = makeLabel(GB_Modbus_Slave, QStringLiteral("L_Modbus_Slave_Parity"), kLabelLeft, top + 3);
    CB_Par_Modbus_Slave = makeCombo(GB_Modbus_Slave, QStringLiteral("CB_Par_Modbus_Slave"), kFieldLeft, top, kFieldWidth, parities());
    top += kRowPitch;
    L_Modbus_Slave_ID_Dev = makeLabel(GB_Modbus_Slave, QStringLiteral("L_Modbus_Slave_ID_Dev"), kLabelLeft, top + 3);
    E_ID_Modbus_Slave = makeEdit(GB_Modbus_Slave, QStringLiteral("E_ID_Modbus_Slave"), kFieldLeft, top, kFieldWidth);
    top += kRowPitch;
    L_Modbus_Slave_Protocol = makeLabel(GB_Modbus_Slave, QStringLiteral("L_Modbus_Slave_Protocol"), kLabelLeft, top + 3);
    CB_Protocol_Modbus_Slave =
        makeCombo(GB_Modbus_Slave, QStringLiteral("CB_Protocol_Modbus_Slave"), kFieldLeft, top, kFieldWidth, protocols());
    top += kRowPitch;
    // The longest caption of the group: two lines beside its box.
    L_Modbus_Slave_State_DN = makeLabel(GB_Modbus_Slave, QStringLiteral("L_Modbus_Slave_State_DN"), kLabelLeft, top - 5);
    // Automatic sizing goes off first so that the fixed area holds: 160 - 12 - 6 = 142 pixels wide
    // and 32 high, room for two lines. It starts 5 pixels above the field, which centres it on the
    // 21 pixel box.
    L_Modbus_Slave_State_DN->SetAutoSize(false);
    L_Modbus_Slave_State_DN->setWordWrap(true);
    L_Modbus_Slave_State_DN->resize(kFieldLeft - kLabelLeft - 6, 32);
    E_Modbus_Slave_State_DN = makeEdit(GB_Modbus_Slave, QStringLiteral("E_Modbus_Slave_State_DN"), kFieldLeft, top, kFieldWidth);
    groups_.last().firstRow = {L_Modbus_Slave_Serial, CB_Serial_Modbus_Slave};

    // Ethernet port: caption row, then the four octet boxes under it.
    GB_Ethernet = makeGroup(QStringLiteral("GB_Ethernet"), Btn_Ethernet_Collapse, Btn_Ethernet_Expande, &GB_Ethernet_Visible);
    // Makes four boxes side by side and returns them through out, which must have room for four
    // pointers. The names end in 1 to 4, like the members they are assigned to.
    auto octets = [this](const QString& prefix, int top, TEdit** out) {
        for (int i = 0; i < 4; ++i)
            out[i] = makeEdit(GB_Ethernet, prefix + QString::number(i + 1), kOctetLeft + i * kOctetStep, top, kOctetWidth);
    };
    L_Eth_IP = makeLabel(GB_Ethernet, QStringLiteral("L_Eth_IP"), kLabelLeft, kFirstRowTop);
    TEdit* ip[4];
    octets(QStringLiteral("E_Eth_IP"), 40, ip);
    E_Eth_IP1 = ip[0], E_Eth_IP2 = ip[1], E_Eth_IP3 = ip[2], E_Eth_IP4 = ip[3];
    L_Eth_SM = makeLabel(GB_Ethernet, QStringLiteral("L_Eth_SM"), kLabelLeft, 74);
    TEdit* sm[4];
    octets(QStringLiteral("E_Eth_SM"), 93, sm);
    E_Eth_SM1 = sm[0], E_Eth_SM2 = sm[1], E_Eth_SM3 = sm[2], E_Eth_SM4 = sm[3];
    CB_Eth_EN_GAT = makeCheck(GB_Ethernet, QStringLiteral("CB_Eth_EN_GAT"), kLabelLeft, 127, 200);
    TEdit* gat[4];
    octets(QStringLiteral("E_Eth_GAT"), 154, gat);
    E_Eth_GAT1 = gat[0], E_Eth_GAT2 = gat[1], E_Eth_GAT3 = gat[2], E_Eth_GAT4 = gat[3];
    L_Eth_Port = makeLabel(GB_Ethernet, QStringLiteral("L_Eth_Port"), kLabelLeft, 191);
    E_Eth_PORT = makeEdit(GB_Ethernet, QStringLiteral("E_Eth_PORT"), kFieldLeft, 188, kFieldWidth);
    // Only the caption is listed: the octet boxes start at 40, below the collapsed height.
    groups_.last().firstRow = {L_Eth_IP};
    // The order in which a typed point moves the focus. It runs on across the addresses: the
    // fourth IP box leads to the first mask box, and the fourth mask box to the first gateway box.
    dotChain_ = {E_Eth_IP1, E_Eth_IP2, E_Eth_IP3, E_Eth_IP4, E_Eth_SM1,  E_Eth_SM2,
                 E_Eth_SM3, E_Eth_SM4, E_Eth_GAT1, E_Eth_GAT2, E_Eth_GAT3, E_Eth_GAT4};
    for (TEdit* e : dotChain_) e->OnKeyPress = [this](TObject* s, QChar& k) { KeyPress(s, k); };

    // Hardware variant.
    GB_Hardware_Type = makeGroup(QStringLiteral("GB_Hardware_Type"), Btn_Hardware_Type_Collapse, Btn_Hardware_Type_Expande,
                                 &GB_Hardware_Type_Visible);
    L_Hard_Type = makeLabel(GB_Hardware_Type, QStringLiteral("L_Hard_Type"), kLabelLeft, kFirstRowTop + 3);
    CB_Hard_Type = makeCombo(GB_Hardware_Type, QStringLiteral("CB_Hard_Type"), kFieldLeft, kFirstRowTop, kFieldWidth, hardwareTypes());
    groups_.last().firstRow = {L_Hard_Type, CB_Hard_Type};

    // Made before OK and Cancel, so that those two stay last in the Tab order.
    buildHiddenGroups();

    Btn_OK = dialoglook::button(this, QStringLiteral("Btn_OK"), 48, 700, 100, 30);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_Cancel = dialoglook::button(this, QStringLiteral("Btn_Cancel"), 164, 700, 100, 30);
    Btn_Cancel->OnClick = [this](TObject* s) { Btn_CancelClick(s); };

    // Has to stay last: it hides, places and captions controls made above.
    FormCreate(this);
}

// Builds the groups that RePosition_Objects_318 does not show. FormCreate hides their boxes, and
// Show_Values and Current_Values do not touch them, so nothing in them reaches the file. Their
// texts are only noted here as pairs of control and text number; Set_Lang applies them later. The
// row helpers take top by reference and move it on to the next free row.
void TFParGen::buildHiddenGroups()
{
    // Each group: its rows from the top, a label (or check box) and its field(s), labelled by text number.
    auto caption = [this](QWidget* w, int text) { hiddenCaptions_.append({w, text}); };
    auto hint = [this](QWidget* w, int text) { hiddenHints_.append({w, text}); };
    auto octetRows = [&](TGroupBox* g, const QString& prefix, int captionText, int firstHint, int& top, bool withCheck,
                         int checkHint) {
        // With the check box the caption text goes on the box itself and no label is made;
        // otherwise checkHint is not used.
        if (withCheck) {
            TCheckBox* c = makeCheck(g, prefix + QStringLiteral("_EN"), kLabelLeft, top, 200);
            caption(c, captionText);
            hint(c, checkHint);
        } else {
            caption(makeLabel(g, QStringLiteral("L_") + prefix, kLabelLeft, top), captionText);
        }
        // A block takes 19 + 34 = 53 pixels: a caption at 21 puts its boxes at 40 and the next
        // caption at 74, the same spacing as in the Ethernet group.
        top += 19;
        for (int i = 0; i < 4; ++i) {
            TEdit* e = makeEdit(g, QStringLiteral("E_") + prefix + QString::number(i + 1), kOctetLeft + i * kOctetStep, top, kOctetWidth);
            // These boxes are not in dotChain_, so KeyPress drops a typed point but leaves the
            // focus where it is.
            e->OnKeyPress = [this](TObject* s, QChar& k) { KeyPress(s, k); };
            // The four hints have consecutive numbers: a firstHint of 451 gives 451 to 454.
            hint(e, firstHint + i);
        }
        top += kRowPitch;
    };
    auto fieldRow = [&](TGroupBox* g, const QString& name, int captionText, int hintText, int& top, bool combo) -> QWidget* {
        caption(makeLabel(g, QStringLiteral("L_") + name, kLabelLeft, top + 3), captionText);
        // Both branches are cast to QWidget because the conditional operator needs one common
        // type. A caller that wants the edit box back may cast the result to TEdit only when it
        // passed combo as false.
        QWidget* f = combo ? static_cast<QWidget*>(makeCombo(g, QStringLiteral("CB_") + name, kFieldLeft, top, kFieldWidth, {}))
                           : static_cast<QWidget*>(makeEdit(g, QStringLiteral("E_") + name, kFieldLeft, top, kFieldWidth));
        // A hint number of 0 means that the field gets no hint.
        if (hintText > 0) hint(f, hintText);
        top += kRowPitch;
        return f;
    };
    auto checkRow = [&](TGroupBox* g, const QString& name, int captionText, int hintText, int& top) {
        TCheckBox* c = makeCheck(g, QStringLiteral("CB_") + name, kLabelLeft, top, 260);
        caption(c, captionText);
        hint(c, hintText);
        top += kRowPitch;
    };
    // By now top is one row past the last one, so a row pitch is taken back before adding the
    // field height of 21 and a margin of 15. One row: top is 55 and the height 55 - 34 + 21 + 15 =
    // 57.
    auto finish = [](TGroupBox* g, int top) { g->SetHeight(top - kRowPitch + 21 + 15); };

    int top = kFirstRowTop;
    GB_Modbus_TCP_Slave = makeGroup(QStringLiteral("GB_Modbus_TCP_Slave"), Btn_Modbus_TCP_Slave_Collapse, Btn_Modbus_TCP_Slave_Expande,
                                    &GB_Modbus_TCP_Slave_Visible);
    caption(GB_Modbus_TCP_Slave, 407);
    octetRows(GB_Modbus_TCP_Slave, QStringLiteral("TCPS_IP"), 408, 451, top, false, 0);
    octetRows(GB_Modbus_TCP_Slave, QStringLiteral("TCPS_SM"), 409, 455, top, false, 0);
    octetRows(GB_Modbus_TCP_Slave, QStringLiteral("TCPS_GAT"), 410, 460, top, false, 0);
    auto* port = static_cast<TEdit*>(fieldRow(GB_Modbus_TCP_Slave, QStringLiteral("TCPS_Port"), 411, 464, top, false));
    // The port box is no part of an address chain; KeyPress only keeps a point out of it.
    port->OnKeyPress = [this](TObject* s, QChar& k) { KeyPress(s, k); };
    fieldRow(GB_Modbus_TCP_Slave, QStringLiteral("TCPS_State_DN"), 412, 465, top, false);
    finish(GB_Modbus_TCP_Slave, top);
    // Found by the name that octetRows builds from its prefix, L_ + TCPS_IP. Changing the prefix
    // above means changing it here too.
    groups_.last().firstRow = {GB_Modbus_TCP_Slave->findChild<QWidget*>(QStringLiteral("L_TCPS_IP"))};

    top = kFirstRowTop;
    GB_CANopen = makeGroup(QStringLiteral("GB_CANopen"), Btn_CANopen_Collapse, Btn_CANopen_Expande, &GB_CANopen_Visible);
    caption(GB_CANopen, 467);
    fieldRow(GB_CANopen, QStringLiteral("CANopen_ID"), 468, 474, top, false);
    fieldRow(GB_CANopen, QStringLiteral("CANopen_Baud"), 469, 475, top, true);
    checkRow(GB_CANopen, QStringLiteral("CANopen_Operational"), 470, 476, top);
    checkRow(GB_CANopen, QStringLiteral("CANopen_Net_Start"), 471, 477, top);
    // A box without a label of its own, placed under the check box it goes with. No row helper is
    // used, so top has to be moved on by hand.
    hint(makeCombo(GB_CANopen, QStringLiteral("CB_CANopen_Net_Start_Delay"), kFieldLeft, top, kFieldWidth, {}), 478);
    top += kRowPitch;
    fieldRow(GB_CANopen, QStringLiteral("CANopen_SDO_TimeOut"), 472, 479, top, true);
    checkRow(GB_CANopen, QStringLiteral("CANopen_Sync"), 473, 480, top);
    hint(makeEdit(GB_CANopen, QStringLiteral("E_CANopen_Sync"), kFieldLeft, top, kFieldWidth), 481);
    top += kRowPitch;
    finish(GB_CANopen, top);
    groups_.last().firstRow = {GB_CANopen->findChild<QWidget*>(QStringLiteral("L_CANopen_ID")),
                               GB_CANopen->findChild<QWidget*>(QStringLiteral("E_CANopen_ID"))};

    top = kFirstRowTop;
    GB_select_Device = makeGroup(QStringLiteral("GB_select_Device"), Btn_select_Device_Collapse, Btn_select_Device_Expande,
                                 &GB_Select_Device_Visible);
    // Neither the box nor this list gets an entry in hiddenCaptions_, so Set_Lang leaves the group
    // without a title.
    QWidget* device = makeCombo(GB_select_Device, QStringLiteral("CB_Select_Device"), kLabelLeft, top, 268, {});
    top += kRowPitch;
    finish(GB_select_Device, top);
    groups_.last().firstRow = {device};

    top = kFirstRowTop;
    GB_DNET_Slave = makeGroup(QStringLiteral("GB_DNET_Slave"), Btn_DNET_Slave_Collapse, Btn_DNET_Slave_Expande, &GB_DNET_Slave_Visible);
    caption(GB_DNET_Slave, 1200);
    fieldRow(GB_DNET_Slave, QStringLiteral("DNET_Slave_ID"), 1201, 0, top, false);
    fieldRow(GB_DNET_Slave, QStringLiteral("DNET_Slave_Baud"), 1202, 0, top, true);
    fieldRow(GB_DNET_Slave, QStringLiteral("DNET_Slave_NB_IN"), 1203, 0, top, false);
    fieldRow(GB_DNET_Slave, QStringLiteral("DNET_Slave_NB_OUT"), 1204, 0, top, false);
    finish(GB_DNET_Slave, top);
    groups_.last().firstRow = {GB_DNET_Slave->findChild<QWidget*>(QStringLiteral("L_DNET_Slave_ID")),
                               GB_DNET_Slave->findChild<QWidget*>(QStringLiteral("E_DNET_Slave_ID"))};

    top = kFirstRowTop;
    GB_Modbus_TCP_Master = makeGroup(QStringLiteral("GB_Modbus_TCP_Master"), Btn_Modbus_TCP_Master_Collapse,
                                     Btn_Modbus_TCP_Master_Expande, &GB_Modbus_TCP_Master_Visible);
    caption(GB_Modbus_TCP_Master, 1208);
    octetRows(GB_Modbus_TCP_Master, QStringLiteral("TCPM_IP"), 1209, 1210, top, false, 0);
    octetRows(GB_Modbus_TCP_Master, QStringLiteral("TCPM_SM"), 1214, 1215, top, false, 0);
    // The one address block with a check box: 1219 is its caption, 1220 its hint, and the octets
    // take 1221 to 1224.
    octetRows(GB_Modbus_TCP_Master, QStringLiteral("TCPM_GAT"), 1219, 1221, top, true, 1220);
    fieldRow(GB_Modbus_TCP_Master, QStringLiteral("TCPM_TimeOut"), 1225, 0, top, false);
    fieldRow(GB_Modbus_TCP_Master, QStringLiteral("TCPM_Cyclic_Delay"), 1226, 0, top, false);
    // A heading on a row of its own, without a field.
    caption(makeLabel(GB_Modbus_TCP_Master, QStringLiteral("L_TCPM_Diagnosis"), kLabelLeft, top + 3), 1227);
    top += kRowPitch;
    checkRow(GB_Modbus_TCP_Master, QStringLiteral("TCPM_Check_Error"), 1228, 0, top);
    fieldRow(GB_Modbus_TCP_Master, QStringLiteral("TCPM_Continuous_Error"), 1229, 0, top, false);
    fieldRow(GB_Modbus_TCP_Master, QStringLiteral("TCPM_Start_Address"), 1230, 0, top, false);
    checkRow(GB_Modbus_TCP_Master, QStringLiteral("TCPM_Cancel_Data"), 1231, 0, top);
    finish(GB_Modbus_TCP_Master, top);
    groups_.last().firstRow = {GB_Modbus_TCP_Master->findChild<QWidget*>(QStringLiteral("L_TCPM_IP"))};
}

// ---- Steps ------------------------------------------------------------------------------------------

void TFParGen::FormCreate(TObject*)
{
    // The DeviceNet slave group of this product has no byte counts and no baud rate of its own.
    for (const char* n : {"L_DNET_Slave_NB_IN", "E_DNET_Slave_NB_IN", "L_DNET_Slave_NB_OUT", "E_DNET_Slave_NB_OUT"})
        if (QWidget* w = GB_DNET_Slave->findChild<QWidget*>(QString::fromLatin1(n))) w->setVisible(false);
    L_SW_Code->SetCaption(SW_Code);
    // Every box is hidden first, then the layout shows just the ones it places. The flags must be
    // set before the layout runs, because it recomputes the height of expanded groups only.
    for (const Group& g : groups_) g.box->SetVisible(false);
    Collapse_Expand_Creation();
    Move_GroupBoxs();
    Set_Lang();
}

// Puts every group into the expanded state: flag set, collapse button showing, expand button
// hidden. It changes neither heights nor focus policies, so it suits freshly built groups, not
// ones already collapsed.
void TFParGen::Collapse_Expand_Creation()
{
    for (const Group& g : groups_) {
        *g.expanded = true;
        g.collapse->SetBounds(280, 10, 11, 11);
        g.expand->SetBounds(280, 10, 11, 11);
        g.collapse->SetVisible(true);
        g.expand->SetVisible(false);
    }
}

void TFParGen::Move_GroupBoxs() { RePosition_Objects_318(); }

// Stacks the four groups from top to bottom, each placed from the lower edge of the one before, so
// the order of the blocks must stay. Expanded, they are 125, 227, 190 and 58 high; from 70 with
// gaps of 6 the last one ends at 688, and the window becomes 688 + 54 = 742 high. With the first
// group collapsed to 26 everything moves up by 99, giving 643.
void TFParGen::RePosition_Objects_318()
{
    GB_DNET_Master->SetVisible(true);
    GB_DNET_Master->move(8, 70);
    // Only an expanded group gets its height from its last field, here 89 + 21 + 15 = 125. A
    // collapsed one keeps the height that Btn_GB_Collapse gave it.
    if (GB_DeviceNet_Master_Visible) GB_DNET_Master->SetHeight(bottomOf(E_DNET_Master_Interscan_Delay) + 15);

    L_Modbus_Slave_State_DN->SetVisible(true);
    E_Modbus_Slave_State_DN->SetVisible(true);
    GB_Modbus_Slave->SetVisible(true);
    GB_Modbus_Slave->move(8, bottomOf(GB_DNET_Master) + 6);
    if (GB_Modbus_Slave_Visible) GB_Modbus_Slave->SetHeight(bottomOf(E_Modbus_Slave_State_DN) + 15);

    GB_Ethernet->SetVisible(true);
    GB_Ethernet->move(8, bottomOf(GB_Modbus_Slave) + 6);
    // The port row stays out of this layout, so the height below is measured from the last gateway
    // box instead.
    L_Eth_Port->SetVisible(false);
    E_Eth_PORT->SetVisible(false);
    if (GB_Ethernet_Visible) GB_Ethernet->SetHeight(bottomOf(E_Eth_GAT4) + 15);

    GB_Hardware_Type->SetVisible(true);
    GB_Hardware_Type->move(8, bottomOf(GB_Ethernet) + 6);
    if (GB_Hardware_Type_Visible) GB_Hardware_Type->SetHeight(bottomOf(CB_Hard_Type) + 15);

    Btn_OK->SetTop(bottomOf(GB_Hardware_Type) + 13);
    Btn_Cancel->SetTop(bottomOf(GB_Hardware_Type) + 13);
    // The 54 are the gap of 13, the button height of 30 and 11 pixels below the buttons.
    SetClientSize(312, bottomOf(GB_Hardware_Type) + 54);
}

// Finds the group by the button that was pressed, shrinks it and lays out the window again. Only
// the first row is really hidden; the lower rows keep their visible state and are merely cut off
// by the low box, so they have to be taken out of the Tab order separately.
void TFParGen::Btn_GB_Collapse(TObject* Sender)
{
    for (Group& g : groups_) {
        if (g.collapse != Sender) continue;
        // Taken out of the Tab order before anything is hidden, so that the focus never moves into them.
        const bool hadFocus = g.box->isAncestorOf(focusWidget());
        parkControls(g);
        g.box->SetHeight(kCollapsedHeight);
        for (QWidget* w : g.firstRow)
            if (w) w->setVisible(false);
        g.collapse->SetVisible(false);
        g.expand->SetVisible(true);
        *g.expanded = false;
        // Comes after the expand button has been made visible, as a hidden button cannot take the
        // focus. Focus that was elsewhere in the window is left there.
        if (hadFocus) g.expand->SetFocus();
        break;
    }
    Move_GroupBoxs();
}

// Undoes Btn_GB_Collapse: focus policies back, first row shown, buttons exchanged. The height is
// not set here; it follows from the flag in Move_GroupBoxs, so the flag has to be true by then.
void TFParGen::Btn_GB_Expande(TObject* Sender)
{
    for (Group& g : groups_) {
        if (g.expand != Sender) continue;
        const bool hadFocus = g.expand->hasFocus() || focusWidget() == g.expand;
        unparkControls(g);
        for (QWidget* w : g.firstRow)
            if (w) w->setVisible(true);
        g.collapse->SetVisible(true);
        g.expand->SetVisible(false);
        *g.expanded = true;
        if (hadFocus) g.collapse->SetFocus();
        break;
    }
    Move_GroupBoxs();
}

// Saves the focus policy of each control in the group and sets it to NoFocus, which keeps Tab and
// mouse clicks from focusing controls that are cut off. A group that is already parked is left as
// it is, so the saved policies stay the real ones.
void TFParGen::parkControls(Group& g)
{
    if (!g.parked.isEmpty()) return;
    // The search goes through all levels, so it also meets the inner widgets of compound controls.
    const QList<QWidget*> inside = g.box->findChildren<QWidget*>();
    for (QWidget* w : inside) {
        // The two buttons and their sign marks are left out: the expand button must stay reachable
        // by keyboard while the group is collapsed.
        if (w == g.collapse || w == g.expand || g.collapse->isAncestorOf(w) || g.expand->isAncestorOf(w)) continue;
        if (w->focusPolicy() == Qt::NoFocus) continue;
        g.parked.append({w, w->focusPolicy()});
        w->setFocusPolicy(Qt::NoFocus);
    }
}

// Gives each control exactly the policy it had. The list is then emptied, since parkControls takes
// a filled list as a sign that the group is already parked.
void TFParGen::unparkControls(Group& g)
{
    for (const auto& [w, policy] : g.parked)
        if (w) w->setFocusPolicy(policy);
    g.parked.clear();
}

// Walks Qt's focus chain, which is a ring, from the window until it comes round again. The first
// edit, combo or check box wins; failing that, the first other control that takes Tab, such as a
// button; null if there is none. Controls of a collapsed group are passed over because their
// policy is NoFocus.
QWidget* TFParGen::firstField() const
{
    auto* self = const_cast<TFParGen*>(this);
    // Visibility is asked relative to the window, so the answer also holds while the window itself
    // is not yet on screen.
    auto takes = [self](QWidget* w) { return w->isVisibleTo(self) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus); };
    QWidget* fallback = nullptr;
    for (QWidget* w = self->nextInFocusChain(); w && w != self; w = w->nextInFocusChain()) {
        if (!takes(w)) continue;
        if (qobject_cast<TEdit*>(w) || qobject_cast<TComboBox*>(w) || qobject_cast<TCheckBox*>(w)) return w;
        if (!fallback) fallback = w;
    }
    return fallback;
}

// Applies every text from Lang_Str by number and changes no values, so it can be run again after a
// change of language.
void TFParGen::Set_Lang()
{
    if (!Built()) return;  // the build applies the texts of its moment
    SetCaption(Lang_Str[400]);
    L_SW_Desc->SetCaption(Lang_Str[401]);
    Btn_OK->SetCaption(Lang_Str[402]);
    Btn_Cancel->SetCaption(Lang_Str[403]);
    Btn_OK->SetHint(Lang_Str[486]);
    Btn_Cancel->SetHint(Lang_Str[487]);

    GB_DNET_Master->SetCaption(Lang_Str[404]);
    L_DNET_Master_ID_Dev->SetCaption(Lang_Str[405]);
    L_DNET_Master_Baud->SetCaption(Lang_Str[406]);
    L_DNET_Master_Interscan_Delay->SetCaption(Lang_Str[497]);
    E_ID_DNET_Master->SetHint(Lang_Str[449]);
    CB_Baud_DNET_Master->SetHint(Lang_Str[450]);
    E_DNET_Master_Interscan_Delay->SetHint(Lang_Str[498]);

    GB_Ethernet->SetCaption(Lang_Str[413]);
    L_Eth_IP->SetCaption(Lang_Str[414]);
    L_Eth_SM->SetCaption(Lang_Str[415]);
    CB_Eth_EN_GAT->SetCaption(Lang_Str[416]);
    L_Eth_Port->SetCaption(Lang_Str[417]);
    TEdit* ip[4] = {E_Eth_IP1, E_Eth_IP2, E_Eth_IP3, E_Eth_IP4};
    TEdit* sm[4] = {E_Eth_SM1, E_Eth_SM2, E_Eth_SM3, E_Eth_SM4};
    TEdit* gat[4] = {E_Eth_GAT1, E_Eth_GAT2, E_Eth_GAT3, E_Eth_GAT4};
    // Octet hints are numbered in runs: 451 to 454 for the IP, 455 to 458 for the mask and 460 to
    // 463 for the gateway. The 459 between them belongs to the gateway check box.
    for (int i = 0; i < 4; ++i) {
        ip[i]->SetHint(Lang_Str[451 + i]);
        sm[i]->SetHint(Lang_Str[455 + i]);
        gat[i]->SetHint(Lang_Str[460 + i]);
    }
    CB_Eth_EN_GAT->SetHint(Lang_Str[459]);
    E_Eth_PORT->SetHint(Lang_Str[466]);

    GB_Modbus_Slave->SetCaption(Lang_Str[488]);
    L_Modbus_Slave_Serial->SetCaption(Lang_Str[489]);
    L_Modbus_Slave_Baud->SetCaption(Lang_Str[490]);
    L_Modbus_Slave_Parity->SetCaption(Lang_Str[491]);
    L_Modbus_Slave_ID_Dev->SetCaption(Lang_Str[492]);
    L_Modbus_Slave_Protocol->SetCaption(Lang_Str[493]);
    L_Modbus_Slave_State_DN->SetCaption(Lang_Str[1251]);

    GB_Hardware_Type->SetCaption(Lang_Str[494]);
    L_Hard_Type->SetCaption(Lang_Str[495]);

    for (const Group& g : groups_) {
        if (g.box == GB_select_Device || g.box == GB_Modbus_TCP_Master) continue;
        g.collapse->SetHint(Lang_Str[418]);
        g.expand->SetHint(Lang_Str[419]);
    }

    // The control's class decides which SetCaption is called; a widget of any class other than
    // these three would be passed over without a message.
    for (const auto& [w, text] : hiddenCaptions_) {
        if (auto* l = qobject_cast<TLabel*>(w)) l->SetCaption(Lang_Str[text]);
        else if (auto* c = qobject_cast<TCheckBox*>(w)) c->SetCaption(Lang_Str[text]);
        else if (auto* g = qobject_cast<TGroupBox*>(w)) g->SetCaption(Lang_Str[text]);
    }
    for (const auto& [w, text] : hiddenHints_) w->setToolTip(Lang_Str[text]);
}

// A file that does not exist is no error: the window just opens with the defaults. One that cannot
// be loaded brings a message with the reason, and the defaults are shown as well.
void TFParGen::FormShow(TObject*)
{
    ParGenValues v;  // the defaults
    if (platform::FileExists(File_ParGen)) {
        XML1.SetActive(true);
        if (XML1.LoadFromFile(File_ParGen, platform::SmallFileLimit)) {
            v = readParGen(XML1);
        } else {
            // The window opens with the defaults; the file is replaced only if the user presses OK.
            MessageDlg(Lang_Str[1253] + QDir::toNativeSeparators(File_ParGen) + QLatin1Char('\n') + XML1.LastReason() + QLatin1Char('\n') +
                           Lang_Str[1254],
                       mtError, mbOK);
        }
    }
    Show_Values(v);
    // Must come after Show_Values, because the handlers of the controls being filled set this
    // flag.
    Is_Change = false;  // filling the controls is no edit
    // The window opens on its first field, not on a collapse button where Space would fold a group.
    if (QWidget* f = firstField()) f->setFocus(Qt::OtherFocusReason);
}

// OK and Cancel set a modal result before the window closes, so mrNone singles out the other ways
// of closing and Cancel's question is not asked twice. Any answer but Yes keeps the window open.
void TFParGen::FormClose(TObject*, TCloseAction& Action)
{
    // The close box (or Alt+F4) is a Cancel: edits are not thrown away without Cancel's question.
    if (ModalResult() == mrNone && Is_Change && MessageDlg(Lang_Str[448], mtConfirmation, mbYes | mbNo) != mrYes)
        Action = caNone;
}

void TFParGen::FormActivate(TObject*)
{
    // Pulls down a window whose upper edge lies above the screen, where its title bar would be out
    // of reach.
    if (Top() < 0) SetTop(0);
}

// The counterpart of Current_Values: a parameter added to one must be added to the other, and to
// readParGen and writeParGen, or it is lost between opening and saving.
void TFParGen::Show_Values(const ParGenValues& v)
{
    E_ID_DNET_Master->SetText(v.DNET_DEV_ID);
    CB_Baud_DNET_Master->SetItemIndex(v.DNET_BAUD);
    E_DNET_Master_Interscan_Delay->SetText(v.DNET_INTERSCAN_DELAY);
    CB_Baud_Modbus_Slave->SetItemIndex(v.Ser_Baud);
    // From file number to list position: a stored 1 selects position 2, EVEN.
    CB_Par_Modbus_Slave->SetItemIndex(swapParity(v.Ser_Par));
    E_ID_Modbus_Slave->SetText(v.Ser_ID);
    CB_Serial_Modbus_Slave->SetItemIndex(v.Ser_Type);
    CB_Protocol_Modbus_Slave->SetItemIndex(v.Ser_Prot);
    E_Modbus_Slave_State_DN->SetText(v.Modbus_Slave_DN_State);
    TEdit* ip[4] = {E_Eth_IP1, E_Eth_IP2, E_Eth_IP3, E_Eth_IP4};
    TEdit* sm[4] = {E_Eth_SM1, E_Eth_SM2, E_Eth_SM3, E_Eth_SM4};
    TEdit* gat[4] = {E_Eth_GAT1, E_Eth_GAT2, E_Eth_GAT3, E_Eth_GAT4};
    for (int i = 0; i < 4; ++i) {
        ip[i]->SetText(v.Eth_IP[i]);
        sm[i]->SetText(v.Eth_SUB[i]);
        gat[i]->SetText(v.Eth_GAT[i]);
    }
    CB_Eth_EN_GAT->SetChecked(v.Eth_EN_GAT);
    CB_Hard_Type->SetItemIndex(v.HW_Type);
}

// Takes the texts as typed, without checking them; Btn_OKClick runs Controllo_Dati first. The
// gateway octets are read even when their check box is off, so they are kept in the file for later
// use.
ParGenValues TFParGen::Current_Values() const
{
    ParGenValues v;
    v.DNET_DEV_ID = E_ID_DNET_Master->Text();
    v.DNET_BAUD = CB_Baud_DNET_Master->ItemIndex();
    v.DNET_INTERSCAN_DELAY = E_DNET_Master_Interscan_Delay->Text();
    v.Ser_Baud = CB_Baud_Modbus_Slave->ItemIndex();
    // Swapping twice gives the number back, so the same function serves both directions: position
    // 2, EVEN, is stored as 1 again.
    v.Ser_Par = swapParity(CB_Par_Modbus_Slave->ItemIndex());
    v.Ser_ID = E_ID_Modbus_Slave->Text();
    v.Ser_Type = CB_Serial_Modbus_Slave->ItemIndex();
    v.Ser_Prot = CB_Protocol_Modbus_Slave->ItemIndex();
    v.Modbus_Slave_DN_State = E_Modbus_Slave_State_DN->Text();
    const TEdit* ip[4] = {E_Eth_IP1, E_Eth_IP2, E_Eth_IP3, E_Eth_IP4};
    const TEdit* sm[4] = {E_Eth_SM1, E_Eth_SM2, E_Eth_SM3, E_Eth_SM4};
    const TEdit* gat[4] = {E_Eth_GAT1, E_Eth_GAT2, E_Eth_GAT3, E_Eth_GAT4};
    for (int i = 0; i < 4; ++i) {
        v.Eth_IP[i] = ip[i]->Text();
        v.Eth_SUB[i] = sm[i]->Text();
        v.Eth_GAT[i] = gat[i]->Text();
    }
    v.Eth_EN_GAT = CB_Eth_EN_GAT->Checked();
    v.HW_Type = CB_Hard_Type->ItemIndex();
    return v;
}

// Both limits are allowed values. Empty or non-numeric text becomes -1, which fails as long as lo
// is 0 or more, as in every call here; a range reaching below 0 would need another fallback. On
// failure the message with the given text number is shown.
bool TFParGen::checkRange(TEdit* e, int lo, int hi, int text)
{
    const int n = platform::StrToIntDef(e->Text(), -1);
    if (n >= lo && n <= hi) return true;
    MessageDlg(Lang_Str[text], mtError, mbOK);
    return false;
}

// Stops at the first value out of range, so the user sees one message at a time. Each octet has
// its own text: the third IP box reports number 437.
bool TFParGen::Controllo_Dati()
{
    if (!checkRange(E_ID_DNET_Master, 0, 63, 420)) return false;
    if (!checkRange(E_DNET_Master_Interscan_Delay, 0, 1000, 499)) return false;
    if (!checkRange(E_ID_Modbus_Slave, 1, 247, 496)) return false;
    if (!checkRange(E_Modbus_Slave_State_DN, 0, 65535, 1252)) return false;
    TEdit* ip[4] = {E_Eth_IP1, E_Eth_IP2, E_Eth_IP3, E_Eth_IP4};
    TEdit* sm[4] = {E_Eth_SM1, E_Eth_SM2, E_Eth_SM3, E_Eth_SM4};
    TEdit* gat[4] = {E_Eth_GAT1, E_Eth_GAT2, E_Eth_GAT3, E_Eth_GAT4};
    for (int i = 0; i < 4; ++i)
        if (!checkRange(ip[i], 0, 255, 435 + i)) return false;
    for (int i = 0; i < 4; ++i)
        if (!checkRange(sm[i], 0, 255, 439 + i)) return false;
    // The gateway counts only when it is switched on; with the box unchecked its octets cannot
    // hold up OK.
    if (CB_Eth_EN_GAT->Checked())
        for (int i = 0; i < 4; ++i)
            if (!checkRange(gat[i], 0, 255, 443 + i)) return false;
    return true;
}

void TFParGen::Btn_OKClick(TObject*)
{
    if (!Controllo_Dati()) return;
    // Refills the document from the controls at each press, so a second try after a failed save
    // starts clean.
    writeParGen(XML1, Current_Values());
    // Written through a temporary file: a failed save leaves the previous file as it was.
    if (!XML1.SaveToFile(File_ParGen)) {
        MessageDlg(Lang_Str[1255] + QLatin1Char('\n') + XML1.LastError(), mtError, mbOK);
        // The window stays open with its entries, so the user can try again or cancel.
        return;
    }
    SetModalResult(mrOk);
}

void TFParGen::Btn_CancelClick(TObject*)
{
    // Without changes the window closes at once. After any answer but Yes no modal result is set
    // and editing goes on.
    if (Is_Change && MessageDlg(Lang_Str[448], mtConfirmation, mbYes | mbNo) != mrYes) return;
    SetModalResult(mrCancel);
}

// The flag records that a control was touched, not that a value differs: typing a digit and
// deleting it again still brings the question on Cancel.
void TFParGen::On_Change(TObject*) { Is_Change = true; }

void TFParGen::On_Click(TObject*) { Is_Change = true; }

// Lets an address be typed in one go: after 192 in the first box, a point moves on to the second.
// Other keys pass through unchanged.
void TFParGen::KeyPress(TObject* Sender, QChar& Key)
{
    if (Key != QLatin1Char('.')) return;
    const qsizetype i = dotChain_.indexOf(qobject_cast<TEdit*>(Sender));
    // An index of -1 means a box outside the chain, and the last gateway box has no successor. If
    // the next box cannot take the focus, it stays where it is.
    if (i >= 0 && i + 1 < dotChain_.size() && dotChain_[i + 1]->CanFocus()) dotChain_[i + 1]->SetFocus();
    // Key is passed by reference; setting it to 0 discards the character whether or not the focus
    // has moved.
    Key = QChar(0);  // no address box ever holds a point
}
