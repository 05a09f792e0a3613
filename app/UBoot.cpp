/*
 * Runs the update window in one of two forms, chosen by Form_Type, and starts the matching outside
 * program. BuildControls creates all the panels hidden; FormShow stacks those the form needs and
 * restores the last choices from Update_Option, Read_Back and Last_IP_Address. The serial form
 * goes from Btn_UpdateClick straight to the start, with its choices as arguments. The Ethernet
 * form first sends an echo with Send_Ping, whose outcome PingReply leaves in ping_res, and after
 * an answer passes its choices on in an XML file. While the echo runs, checking_ blocks a second
 * start and the closing of the window.
 */
#include "app/UBoot.h"

#include "app/UComon.h"
#include "app/UDazeduzidoRaziVuzu.h"
#include "app/ULanguage.h"
#include "platform/FileUtils.h"
#include "platform/Process.h"
#include "platform/SysUtils.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace {
constexpr int kWidth = 449;
constexpr int kTitleHeight = 69;
constexpr int kButtonHeight = 40;
// The echo check: one request every cycle of at most 400 ms, two answered requests or 5 s in all.
constexpr int kEchoTimeout = 400;
constexpr int kCheckLimit = 5000;
constexpr int kGoodReplies = 2;
const char kEchoData[] = "abcdefghijklmnopqrstuvwa";

// The position is provisional: placePanels moves the panels that are shown and keeps the height
// given here.
TPanel* panel(QWidget* parent, const QString& name, int height)
{
    auto* p = new TPanel(parent);
    p->setObjectName(name);
    p->SetBounds(0, 0, kWidth, height);
    p->setFrameShape(QFrame::NoFrame);
    return p;
}

TEdit* octetEdit(QWidget* parent, const QString& name, int left)
{
    auto* e = new TEdit(parent);
    e->setObjectName(name);
    e->SetBounds(left, 22, 41, 21);
    e->SetText(QStringLiteral("0"));
    return e;
}

TComboBox* dropDownList(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* c = new TComboBox(parent);
    c->setObjectName(name);
    c->SetStyle(csDropDownList);
    c->SetBounds(left, top, width, 22);
    return c;
}

// The paths are joined in Qt's manner; the outside programs and the error box get them with the
// system's own separators.
QString nativePath(const QString& p) { return QDir::toNativeSeparators(p); }

// A painted button keeps an enabled state of its own, which its click and its keys obey.
bool enabledOf(const QWidget* w)
{
    if (const auto* b = dynamic_cast<const TLbButton*>(w)) return b->Enabled();
    return w->isEnabled();
}
// Must write the same state that enabledOf reads, or the states saved before the echo check could
// not be put back after it.
void setEnabledOf(QWidget* w, bool on)
{
    if (auto* b = dynamic_cast<TLbButton*>(w)) b->SetEnabled(on);
    else w->setEnabled(on);
}
}  // namespace

TFBoot::TFBoot(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FBoot"));
    // The window has its size from the start; what it holds is built when first needed.
    SetClientSize(kWidth, kTitleHeight + kButtonHeight);
    Tick = [] { return platform::GetTickCount(); };
    // Handling messages inside the pause lets clicks and close requests arrive in the middle of
    // Send_Ping; checking_ and the disabled inputs are there for that reason.
    Sleep_And_Process = [](int ms) {
        platform::SleepMs(ms);
        QApplication::processEvents();
    };
}

void TFBoot::BuildControls()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(248, 247, 237));
    setPalette(pal);

    // Both label slots are passed by reference for titlePanel to fill; Set_Lang and FormShow write
    // to them later.
    P_Title = dialoglook::titlePanel(this, kWidth, L_SW_Code.ref(), L_SW_Desc.ref());
    P_Title->SetHeight(kTitleHeight);

    P_IP_Address = panel(this, QStringLiteral("P_IP_Address"), 49);
    L_IP_Address = dialoglook::label(P_IP_Address, QStringLiteral("L_IP_Address"), 35, 4);
    E_IP1 = octetEdit(P_IP_Address, QStringLiteral("E_IP1"), 35);
    E_IP2 = octetEdit(P_IP_Address, QStringLiteral("E_IP2"), 91);
    E_IP3 = octetEdit(P_IP_Address, QStringLiteral("E_IP3"), 147);
    E_IP4 = octetEdit(P_IP_Address, QStringLiteral("E_IP4"), 203);
    // Pointers to the slots themselves, so that the loop can store each new label in its own
    // member.
    TLabel** dots[3] = {&Label2.ref(), &Label3.ref(), &Label4.ref()};
    // Each dot stands in the gap between two boxes: the first box ends at 35 + 41 = 76, its dot is
    // at 81 and the next box starts at 91. A change of the box spacing of 56 has to be made here
    // too.
    for (int i = 0; i < 3; ++i) {
        *dots[i] = dialoglook::label(P_IP_Address, QStringLiteral("Label%1").arg(i + 2), 81 + 56 * i, 27);
        (*dots[i])->SetCaption(QStringLiteral("."));
    }
    // One handler serves all four boxes and tells them apart by the sender.
    for (TEdit* e : {E_IP1, E_IP2, E_IP3, E_IP4}) e->OnKeyPress = [this](TObject* s, QChar& k) { KeyPress(s, k); };

    P_Eth_Search = panel(this, QStringLiteral("P_Eth_Search"), 184);
    L_List_Device = dialoglook::label(P_Eth_Search, QStringLiteral("L_List_Device"), 10, 4);
    Btn_Search = dialoglook::button(P_Eth_Search, QStringLiteral("Btn_Search"), 340, 20, 100, 28);
    CB_Find_All_Devices = new TCheckBox(P_Eth_Search);
    CB_Find_All_Devices->setObjectName(QStringLiteral("CB_Find_All_Devices"));
    CB_Find_All_Devices->SetBounds(10, 160, 400, 20);

    P_Options = panel(this, QStringLiteral("P_Options"), 72);
    L_Update_Option = dialoglook::label(P_Options, QStringLiteral("L_Update_Option"), 35, 6);
    CB_Update_Options = dropDownList(P_Options, QStringLiteral("CB_Update_Options"), 35, 24, 220);
    CB_Update_Option_Read_Back = new TCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->SetBounds(275, 25, 160, 20);
    CB_Update_Option_Read_Back->SetChecked(true);

    P_Serial = panel(this, QStringLiteral("P_Serial"), 51);
    L_COM_Port = dialoglook::label(P_Serial, QStringLiteral("L_COM_Port"), 35, 4);
    L_COM_Port->SetCaption(QStringLiteral("Select the COM port for the Update"));
    CB_COM_Port = dropDownList(P_Serial, QStringLiteral("CB_COM_Port"), 35, 22, 150);
    Btn_COM_List = dialoglook::button(P_Serial, QStringLiteral("Btn_COM_List"), 195, 19, 34, 28);
    Btn_COM_List->SetHint(QStringLiteral("Update COM Ports List"));
    // The arrow is a text character, so the button needs a font that contains it.
    TFont glyphFont = Btn_COM_List->Font();
    glyphFont.SetName(QStringLiteral("DejaVu Sans"));
    glyphFont.SetSize(13);
    Btn_COM_List->SetFont(glyphFont);
    Btn_COM_List->SetCaption(QString(QChar(0x21BB)));  // a circular arrow: list again
    Btn_COM_List->OnClick = [this](TObject* s) { Btn_COM_ListClick(s); };

    P_Button = dialoglook::buttonPanel(this, 0, kWidth);
    P_Button->SetHeight(kButtonHeight);
    Btn_Update = dialoglook::button(P_Button, QStringLiteral("Btn_Update"), 10, 6, 228, 28);
    Btn_Update->OnClick = [this](TObject* s) { Btn_UpdateClick(s); };
    Btn_Cancel = dialoglook::button(P_Button, QStringLiteral("Btn_Cancel"), 329, 6, 110, 28);
    // Closes with mrCancel, though FormClose can still refuse.
    Btn_Cancel->SetModalResult(mrCancel);

    Ping = new TIdIcmpClient(this);
    Ping->setObjectName(QStringLiteral("Ping"));
    // The same time as Send_Ping waits for one cycle, so the two have to change together.
    Ping->ReceiveTimeout = kEchoTimeout;
    Ping->PacketSize = 1024;
    Ping->OnReply = [this](TObject* s, const TReplyStatus& st) { PingReply(s, st); };

    for (TPanel* p : {P_IP_Address, P_Eth_Search, P_Options, P_Serial}) p->SetVisible(false);
    SetClientSize(kWidth, kTitleHeight + kButtonHeight);
}

void TFBoot::Set_Lang()
{
    if (!Built()) return;  // the build applies the texts of its moment
    // Form_Type has to be set by now: 0 takes the serial title and description, anything else the
    // Ethernet ones.
    SetCaption(Lang_Str[Form_Type == 0 ? 1000 : 1002]);
    L_SW_Desc->SetCaption(Lang_Str[Form_Type == 0 ? 1001 : 1003]);
    L_IP_Address->SetCaption(Lang_Str[1006]);
    L_List_Device->SetCaption(Lang_Str[1009]);
    Btn_Search->SetCaption(Lang_Str[1010]);
    CB_Find_All_Devices->SetCaption(Lang_Str[1013]);
    L_Update_Option->SetCaption(Lang_Str[1014]);
    // The order of the items is their meaning: 0 writes both files, 1 the firmware only, 2 the
    // configuration only. Update_Options and Compile_XML_Parameter rely on these numbers.
    CB_Update_Options->SetItems({Lang_Str[1015], Lang_Str[1016], Lang_Str[1017]});
    // New items need a new selection, so a call of Set_Lang puts the choice back to the first one;
    // FormShow restores the remembered choice afterwards.
    CB_Update_Options->SetItemIndex(0);
    CB_Update_Option_Read_Back->SetCaption(Lang_Str[1018]);
    Btn_Cancel->SetCaption(Lang_Str[1019]);
    Btn_Update->SetCaption(Lang_Str[1020]);
    E_IP1->SetHint(Lang_Str[1021]);
    E_IP2->SetHint(Lang_Str[1022]);
    E_IP3->SetHint(Lang_Str[1023]);
    E_IP4->SetHint(Lang_Str[1024]);
    Btn_Search->SetHint(Lang_Str[1029]);
    CB_Find_All_Devices->SetHint(Lang_Str[1031]);
    CB_Update_Options->SetHint(Lang_Str[1032]);
    CB_Update_Option_Read_Back->SetHint(Lang_Str[1033]);
    Btn_Cancel->SetHint(Lang_Str[1034]);
    Btn_Update->SetHint(Lang_Str[1035]);
}

// Stacks the shown panels under the title in the given order, the button panel last.
void TFBoot::placePanels(const QList<TPanel*>& shown)
{
    // For the serial form P_Serial (51 high) goes to 69, P_Options (72) to 120 and the buttons to
    // 192, which makes the window 232 high. With an empty list the buttons follow the title
    // directly.
    int top = kTitleHeight;
    for (TPanel* p : shown) {
        p->SetBounds(0, top, kWidth, p->Height());
        p->SetVisible(true);
        top += p->Height();
    }
    P_Button->SetBounds(0, top, kWidth, kButtonHeight);
    SetClientSize(kWidth, top + kButtonHeight);
}

// Tab goes through the panels in the given order, each panel's own controls in their order. A panel takes
// no focus itself, so the chain is made of the controls inside them.
void TFBoot::orderTabs(const QList<QWidget*>& panels)
{
    // The controls are gathered before anything is reordered, because setTabOrder changes the very
    // chain this loop walks. The chain is a ring, so the walk ends on coming back to the window.
    QList<QWidget*> inside;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) inside.append(w);
    QList<QWidget*> chain;
    // Going panel by panel sorts the controls by panel, while inside a panel they keep the order
    // they had.
    for (QWidget* p : panels)
        for (QWidget* w : inside)
            if (p->isAncestorOf(w)) chain.append(w);
    // Links each control to the one before it; with fewer than two controls there is nothing to
    // link.
    for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void TFBoot::FormShow(TObject*)
{
    // Must come before the choices are restored below, since it resets the selection of
    // CB_Update_Options.
    Set_Lang();
    L_SW_Code->SetCaption(SW_Code);
    // An earlier show with another Form_Type may have left its panels visible.
    for (TPanel* p : {P_IP_Address, P_Eth_Search, P_Options, P_Serial}) p->SetVisible(false);
    if (Form_Type == 0) {
        placePanels({P_Serial, P_Options});
        orderTabs({P_Title, P_Serial, P_Options, P_Button, P_IP_Address, P_Eth_Search});
        CB_Update_Options->SetItemIndex(Update_Option);
        CB_Update_Option_Read_Back->SetChecked(Read_Back);
        update_ComPort();
        focusOnShow(CB_COM_Port);
    } else if (Form_Type == 1) {
        placePanels({P_IP_Address, P_Options});
        orderTabs({P_Title, P_IP_Address, P_Eth_Search, P_Options, P_Button, P_Serial});
        QString p1, p2, p3, p4;
        // With no stored address, or one that can't be split, the boxes keep what they hold.
        if (!Last_IP_Address.isEmpty() && Split_IP_Address(Last_IP_Address, p1, p2, p3, p4)) {
            E_IP1->SetText(p1);
            E_IP2->SetText(p2);
            E_IP3->SetText(p3);
            E_IP4->SetText(p4);
        }
        CB_Update_Options->SetItemIndex(Update_Option);
        CB_Update_Option_Read_Back->SetChecked(Read_Back);
        focusOnShow(E_IP1);
    } else {
        // Any other type shows only the title and the buttons, and Btn_UpdateClick does nothing
        // for it.
        placePanels({});
    }
}

void TFBoot::focusOnShow(QWidget* C)
{
    showFocus_ = C;
    C->setFocus(Qt::OtherFocusReason);
}

void TFBoot::FormActivate(TObject*)
{
    // The pointer turns null by itself if the control is destroyed before the window becomes
    // active.
    if (!showFocus_) return;
    QWidget* c = showFocus_;
    // Cleared so that only the first activation after a show moves the focus; coming back from
    // another window leaves it alone.
    showFocus_ = nullptr;
    // After the window system has made the window active: a focus given during the activation stays the
    // window's focus child only. A focus the user has moved on meanwhile stays where it is.
    QTimer::singleShot(0, c, [c] {
        const QWidget* f = QApplication::focusWidget();
        if (f && f->window() == c->window()) return;
        if (c->isVisible() && c->isEnabled()) c->setFocus(Qt::OtherFocusReason);
    });
}

void TFBoot::FormClose(TObject*, TCloseAction& Action)
{
    // Closing now would leave the running check to write the parameter file and start the update anyway.
    if (checking_) Action = caNone;
}

void TFBoot::update_ComPort()
{
    QStringList items;
    // The list entries carry no prefix: "3" is shown as "COM3", and Serial_Arguments uses the
    // shown text.
    for (const QString& n : Get_COM_Port_List()) items.append(QStringLiteral("COM") + n);
    CB_COM_Port->SetItems(items);
    // Each refresh selects the first port again, whatever was chosen before.
    CB_COM_Port->SetItemIndex(0);
}

void TFBoot::Btn_COM_ListClick(TObject*) { update_ComPort(); }

// A typed dot moves on to the next address box, so an address can be typed in one go. Other keys
// pass unchanged.
void TFBoot::KeyPress(TObject* Sender, QChar& Key)
{
    if (Key != QLatin1Char('.')) return;
    TEdit* next = Sender == E_IP1 ? E_IP2.get() : Sender == E_IP2 ? E_IP3.get() : Sender == E_IP3 ? E_IP4.get() : nullptr;
    if (next && next->CanFocus()) next->SetFocus();
    // Clearing the key keeps the dot out of the text, in the last box as well, where there is no
    // next one.
    Key = QChar(0);
}

// The four tokens are read by position, so "NO" holds the place of a step left out. Choice 0 gives
// "FW FR PW PR " with read-back and "FW NO PW NO " without; choice 1 with read-back gives "FW FR
// NO NO ". With no valid choice the text comes back without tokens.
QString TFBoot::Update_Options(const QString& text) const
{
    const bool back = CB_Update_Option_Read_Back->Checked();
    const QString fr = back ? QStringLiteral("FR ") : QStringLiteral("NO ");
    const QString pr = back ? QStringLiteral("PR ") : QStringLiteral("NO ");
    const QString no = QStringLiteral("NO ");
    switch (CB_Update_Options->ItemIndex()) {
    case 0: return text + QStringLiteral("FW ") + fr + QStringLiteral("PW ") + pr;
    case 1: return text + QStringLiteral("FW ") + fr + no + no;
    case 2: return text + no + no + QStringLiteral("PW ") + pr;
    default: return text;
    }
}

QStringList TFBoot::Serial_Arguments() const
{
    // The Windows device prefix, as in \\.\COM12; without it, ports from COM10 up can't be opened
    // by name.
    QStringList args{QStringLiteral("\\\\.\\") + CB_COM_Port->Text()};
    // Skipping empty parts drops the piece after the last token's trailing blank, which would
    // otherwise become an empty argument.
    args += Update_Options(QString()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    args += nativePath(platform::JoinPath(Master_Dir, QStringLiteral("rad40318.sim")));
    // The folder with a trailing separator.
    args += nativePath(platform::IncludeTrailingPathDelimiter(platform::JoinPath(Project_Dir, QStringLiteral("bin"))));
    return args;
}

QString TFBoot::Serial_Command_Line() const
{
    const QStringList args = Serial_Arguments();
    const QChar quote = QLatin1Char('"');
    // Every word but the last two ends with a blank; the two paths are quoted.
    QString line;
    // With a valid choice there are seven arguments: the port and the four tokens (0 to 4) are
    // added here, and the two paths (5 and 6) below in quotes.
    for (qsizetype i = 0; i + 2 < args.size(); ++i) line += args[i] + QLatin1Char(' ');
    return line + quote + args[args.size() - 2] + quote + QLatin1Char(' ') + quote + args.last() + quote;
}

QString TFBoot::Typed_IP_Address() const
{
    QStringList parts;
    for (const TEdit* e : {E_IP1, E_IP2, E_IP3, E_IP4}) parts.append(e->Text());
    std::uint32_t address = 0;
    // Parsing to a number and formatting it back gives every address one spelling: 192, 168, 001,
    // 010 becomes 192.168.1.10.
    if (!platform::ParseIPv4(parts.join(QLatin1Char('.')), address)) return {};
    return platform::FormatIPv4(address);
}

// The only link from the echo client to Send_Ping, which watches ping_res while it waits. A reply
// without data counts as the time-out.
void TFBoot::PingReply(TObject*, const TReplyStatus& Status) { ping_res = Status.BytesReceived > 0 ? 1 : 2; }

bool TFBoot::Send_Ping()
{
    ping_res = 0;
    // Times are compared as unsigned differences, which stay right when the 32-bit counter wraps:
    // from 0xFFFFFFF0 to 0x10 is 32 ms.
    const std::uint32_t start = Tick();
    // Read once for the whole check; the boxes are disabled meanwhile, so the address can't change
    // under it.
    Ping->Host = Typed_IP_Address();
    int good = 0;
    for (;;) {
        const std::uint32_t cycle = Tick();
        // A request that can't be sent ends the check at once. If nothing has been reported by
        // then, ping_res is still 0 and the caller shows the error box, not the time-out warning.
        if (!Ping->Ping(QString::fromLatin1(kEchoData))) return false;
        // The pause comes before the test, so messages are handled at least once in each cycle.
        do {
            Sleep_And_Process(10);
        } while (ping_res == 0 && static_cast<std::uint32_t>(Tick() - cycle) <= static_cast<std::uint32_t>(kEchoTimeout));
        if (ping_res == 1 && ++good == kGoodReplies) break;
        // Looked at only between cycles, so a check can overrun: a silent cycle begun at 4990 ms
        // ends near 5400.
        if (static_cast<std::uint32_t>(Tick() - start) > static_cast<std::uint32_t>(kCheckLimit)) break;
    }
    return ping_res == 1;
}

bool TFBoot::Compile_XML_Parameter()
{
    XML1.SetActive(true);
    // The document is a member and lives as long as the window; without this, the nodes of an
    // earlier update would still be in it.
    XML1.Clear();
    TXMLNode root = XML1.AddChild(QStringLiteral("Ethernet_Update"));
    auto put = [](TXMLNode parent, const char* name, const QString& text) { parent.AddChild(QLatin1String(name)).SetText(text); };
    put(root, "Version", QStringLiteral("1000"));
    put(root, "Title", QStringLiteral("Kestrolab - TQ40318 Ethernet Update"));
    // The same address that was just checked, because no window messages are handled between the
    // end of the check and this call.
    put(root, "IP_Address_Dev", Typed_IP_Address());
    put(root, "Application_Port", QStringLiteral("10000"));
    put(root, "Boot_Port", QStringLiteral("2008"));
    put(root, "Boot_Port_Sec", QStringLiteral("2007"));
    put(root, "Address_Protection", QStringLiteral("0x78000"));
    put(root.AddChild(QStringLiteral("Protections")), "Protection", QStringLiteral("0x3A5"));
    TXMLNode operations = root.AddChild(QStringLiteral("Operations"));

    const int option = CB_Update_Options->ItemIndex();
    const QString readBack = CB_Update_Option_Read_Back->Checked() ? QStringLiteral("1") : QStringLiteral("0");
    struct Operation {
        QString fileName, startAddress, bankType, writeCss, addressCss, goToAppAfter;
    };
    // Appends one Operation node. What the two operations share is written here; the Operation
    // struct carries only what differs, and the read-back choice applies to both.
    auto add = [&](const Operation& o) {
        TXMLNode op = operations.AddChild(QStringLiteral("Operation"));
        put(op, "Ope_Protection_Enabled", QString());
        put(op, "Ope_GoToBoot_Before", QStringLiteral("0"));
        put(op, "Ope_GoToApp_Before", QStringLiteral("0"));
        put(op, "Ope_IP_Address", QString());
        put(op, "Ope_Port", QStringLiteral("2008"));
        put(op, "Ope_Port_Sec", QStringLiteral("2007"));
        put(op, "Ope_Erase_Memory", QStringLiteral("0"));
        put(op, "Ope_FileName", o.fileName);
        put(op, "Ope_Start_Address", o.startAddress);
        put(op, "Ope_Memory_Type", QStringLiteral("0"));
        put(op, "Ope_Bank_Type", o.bankType);
        put(op, "Ope_Read_Back", readBack);
        put(op, "Ope_Write_CSS", o.writeCss);
        put(op, "Ope_Address_CSS", o.addressCss);
        put(op, "Ope_Command_CSS", QStringLiteral("0x0B"));
        put(op, "Ope_GoToApp_After", o.goToAppAfter);
    };
    // Firmware first, then the configuration. Only the last operation written gets "1" for
    // Ope_GoToApp_After: choice 0 writes "0" here and "1" below, choice 1 writes this operation
    // alone and so puts "1" here.
    if (option != 2)
        add({nativePath(platform::JoinPath(Master_Dir, QStringLiteral("Zir40318U.sim"))), QStringLiteral("0x8000"), QStringLiteral("1"),
             QStringLiteral("1"), QStringLiteral("0x78100"), option == 1 ? QStringLiteral("1") : QStringLiteral("0")});
    if (option != 1)
        add({nativePath(platform::JoinPath(platform::JoinPath(Project_Dir, QStringLiteral("bin")), QStringLiteral("bank2.bin"))),
             QStringLiteral("0x50000"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0x50100"), QStringLiteral("1")});

    // On failure the caller must not start the update program, which would find no file or an old
    // one.
    if (!XML1.SaveToFile(platform::JoinPath(Exe_Dir, QStringLiteral("Ethernet_Update.xml")))) {
        MessageDlg(Lang_Str[1038] + QLatin1Char('\n') + XML1.LastError(), mtError, mbOK);
        return false;
    }
    return true;
}

void TFBoot::startUpdateProgram(const QString& name, const QStringList& arguments)
{
    const QString program = platform::JoinPath(Exe_Dir, name);
    // Only a failed start is reported here; how the program ended is not looked at.
    const platform::ProcessRun run = FDazeduzidoRaziVuzu->Start_Program(program, arguments, false);
    // Missing or not executable: the user would otherwise see nothing happen at all.
    if (run.outcome == platform::ProcessRun::NotStarted)
        MessageDlg(Lang_Str[1039] + nativePath(program) + QLatin1Char('\n') + run.error, mtError, mbOK);
}

void TFBoot::Btn_UpdateClick(TObject*)
{
    // Messages are handled during the echo check, so a second click could get here while the first
    // is still at work.
    if (checking_) return;
    if (Form_Type == 0) {
        // Stored before the start, so the next show offers the same choices however the update
        // ends.
        Update_Option = CB_Update_Options->ItemIndex();
        Read_Back = CB_Update_Option_Read_Back->Checked();
        startUpdateProgram(QStringLiteral("Dov_40318_Ovadad.exe"), Serial_Arguments());
        return;
    }
    if (Form_Type != 1) return;

    // Only four plain numbers are ever handed to the echo, the parameter file and the settings.
    const QString address = Typed_IP_Address();
    if (address.isEmpty()) {
        MessageDlg(Lang_Str[1037], mtError, mbOK);
        return;
    }
    bool answered = false;
    {
        // Nothing of the window acts while the check lets window messages through.
        const QList<QWidget*> inputs = {Btn_Update, Btn_Cancel, E_IP1, E_IP2, E_IP3, E_IP4, CB_Update_Options, CB_Update_Option_Read_Back};
        QList<bool> wasEnabled;
        for (QWidget* w : inputs) {
            wasEnabled.append(enabledOf(w));
            setEnabledOf(w, false);
        }
        checking_ = true;
        // Restoring in a destructor covers every way out of Send_Ping, an exception included. The
        // two lists are declared earlier and so outlive the references held here.
        struct Restore {
            TFBoot* self;
            const QList<QWidget*>& inputs;
            const QList<bool>& enabled;
            ~Restore()
            {
                self->checking_ = false;
                for (qsizetype i = 0; i < inputs.size(); ++i) setEnabledOf(inputs[i], enabled[i]);
            }
        } restore{this, inputs, wasEnabled};
        // The block ends right after this, so the window is usable again before a message box
        // opens or the update program starts.
        answered = Send_Ping();
    }
    // Only an address that answered replaces the remembered one; after a failed check the old
    // settings stay.
    if (answered) {
        Last_IP_Address = address;
        Update_Option = CB_Update_Options->ItemIndex();
        Read_Back = CB_Update_Option_Read_Back->Checked();
        if (!Compile_XML_Parameter()) return;
        startUpdateProgram(QStringLiteral("Ethernet_Update.exe"), QStringList());
    } else if (ping_res == 2) {
        // A reported time-out gives a warning. With nothing reported at all, the error below uses
        // the same text as an invalid address.
        MessageDlg(Lang_Str[1036], mtWarning, mbOK);
    } else {
        MessageDlg(Lang_Str[1037], mtError, mbOK);
    }
}
