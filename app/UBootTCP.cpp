// The older Ethernet update wizard: its two steps, the echo check and the step change.
#include "app/UBootTCP.h"

#include "app/UBootWizard.h"
#include "app/UComon.h"
#include "app/ULanguage.h"
#include "platform/Modal.h"
#include "platform/Process.h"

#include <QApplication>

using bootwizard::kHeight;
using bootwizard::kWidth;

namespace {
// The echo check: one request at a time, each awaited at most 400 ms; two answered requests or 10 s in all.
constexpr int kEchoTimeout = 400;
constexpr int kEchoPacketSize = 50;
constexpr int kCheckLimit = 10000;
constexpr int kGoodReplies = 2;

// Changes one role in a copy of the label's own palette, so its other colours stay as they are.
void colourText(TLabel* l, const QColor& c)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}
}  // namespace

TFBootTCP::TFBootTCP(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FBootTCP"));
    // The window has its size from the start; what it holds is built when first needed.
    SetClientSize(kWidth, kHeight);
    // The clock is set here and not in BuildControls, so one put in its place before the controls
    // are built is not overwritten by the build.
    Tick = [] { return platform::GetTickCount(); };
    Sleep_And_Process = [](int ms) {
        platform::SleepMs(ms);
        QApplication::processEvents();
    };
}

void TFBootTCP::BuildControls()
{
    P_Title = dialoglook::titlePanel(this, kWidth, L_SW_Code.ref(), L_SW_Desc.ref());

    P_Step1 = bootwizard::stepPanel(this, QStringLiteral("P_Step1"));
    L_IP_Address = dialoglook::label(P_Step1, QStringLiteral("L_IP_Address"), 30, 8);
    // The addresses of the four parts let one loop create the boxes and store each in its own
    // member. The boxes start at 30, 86, 142 and 198.
    TEdit** octets[4] = {&E_IP1.ref(), &E_IP2.ref(), &E_IP3.ref(), &E_IP4.ref()};
    for (int i = 0; i < 4; ++i) {
        auto* e = new TEdit(P_Step1);
        e->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        e->SetBounds(30 + 56 * i, 26, 41, 21);
        e->setAlignment(Qt::AlignRight);
        // The last box has no key filter of its own.
        if (i < 3) e->OnKeyPress = [this](TObject* s, QChar& k) { KeyPress(s, k); };
        *octets[i] = e;
    }
    // Label2 to Label4 are the dots. Box 1 ends at 30 + 41 = 71 and box 2 starts at 86, so the
    // first dot at 76 falls in the gap; the others follow in the same steps of 56.
    TLabel** dots[3] = {&Label2.ref(), &Label3.ref(), &Label4.ref()};
    for (int i = 0; i < 3; ++i) {
        *dots[i] = dialoglook::label(P_Step1, QStringLiteral("Label%1").arg(i + 2), 76 + 56 * i, 31);
        (*dots[i])->SetCaption(QStringLiteral("."));
    }
    L_Ping = dialoglook::label(P_Step1, QStringLiteral("L_Ping"), 30, 58);
    Btn_Ping = dialoglook::button(P_Step1, QStringLiteral("Btn_Ping"), 30, 76, 120, 28);
    Btn_Ping->OnClick = [this](TObject* s) { LbButton1Click(s); };
    LPing = dialoglook::label(P_Step1, QStringLiteral("LPing"), 165, 82);

    bootwizard::buildOptionsStep(this);

    // The update handler comes first, then the next handler. They share one type, so only their
    // order tells them apart.
    bootwizard::buildButtons(this, [this](TObject* s) { LbButton4Click(s); }, [this](TObject* s) { LbButton2Click(s); });

    auto* ping = new TIdIcmpClient(this);
    ping->setObjectName(QStringLiteral("Ping"));
    ping->ReceiveTimeout = kEchoTimeout;
    ping->PacketSize = kEchoPacketSize;
    // Replies reach the waiting loop in LbButton1Click through this handler alone, which records
    // them in ping_.
    ping->OnReply = [this](TObject* s, const TReplyStatus& st) { PingReply(s, st); };
    Ping = ping;

    // Runs once all parts exist, since FormCreate works on the labels and check boxes directly.
    FormCreate(this);
}

void TFBootTCP::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(SW_Code);
    SetClientSize(kWidth, kHeight);
    for (TCheckBox* c : {CB_Firmware.get(), CB_Read_Firm.get(), CB_Conf.get(), CB_Read_Conf.get()}) c->SetChecked(true);
    Set_Lang();
}

void TFBootTCP::Set_Lang()
{
    if (!Built()) return;  // the build applies the texts of its moment
    // Text 57 serves both as window caption and as title description. LPing gets no text here,
    // because it shows the result of a check and not a fixed label.
    SetCaption(Lang_Str[57]);
    L_SW_Desc->SetCaption(Lang_Str[57]);
    L_Ping->SetCaption(Lang_Str[59]);
    Btn_Ping->SetCaption(Lang_Str[60]);
    Btn_Cancel->SetCaption(Lang_Str[61]);
    Btn_Next->SetCaption(Lang_Str[62]);
    L_Options->SetCaption(Lang_Str[63]);
    CB_Firmware->SetCaption(Lang_Str[64]);
    CB_Read_Firm->SetCaption(Lang_Str[65]);
    CB_Conf->SetCaption(Lang_Str[66]);
    CB_Read_Conf->SetCaption(Lang_Str[67]);
    Btn_Update->SetCaption(Lang_Str[68]);
}

void TFBootTCP::FormShow(TObject*)
{
    P_Step1->SetVisible(true);
    P_Step2->SetVisible(false);
    LPing->SetCaption(QString());
    QString p1, p2, p3, p4;
    // The parts go into locals first, since a failed split may already have filled some of them.
    // With no usable address stored, the boxes keep what they hold.
    if (Valid_IP(Last_IP_Address, p1, p2, p3, p4)) {
        E_IP1->SetText(p1);
        E_IP2->SetText(p2);
        E_IP3->SetText(p3);
        E_IP4->SetText(p4);
    }
    // A check from an earlier showing does not count: Next needs a new one.
    Esegui_Ping = false;
}

bool TFBootTCP::Valid_IP(const QString& text, QString& p1, QString& p2, QString& p3, QString& p4)
{
    return Split_IP_Address(text, p1, p2, p3, p4);
}

void TFBootTCP::KeyPress(TObject* Sender, QChar& Key)
{
    if (Key != QLatin1Char('.')) return;
    TEdit* next = Sender == E_IP1 ? E_IP2.get() : Sender == E_IP2 ? E_IP3.get() : Sender == E_IP3 ? E_IP4.get() : nullptr;
    if (!next) return;
    if (next->CanFocus()) next->SetFocus();
    // A zero key consumes the dot, which would otherwise end up as text in a box.
    Key = QChar(0);
}

QString TFBootTCP::Host_Text() const
{
    return E_IP1->Text() + QLatin1Char('.') + E_IP2->Text() + QLatin1Char('.') + E_IP3->Text() + QLatin1Char('.') + E_IP4->Text();
}

// Both outcomes are non-zero, so either one ends the wait in LbButton1Click.
void TFBootTCP::PingReply(TObject*, const TReplyStatus& Status) { ping_ = Status.BytesReceived > 0 ? 1 : 2; }

// Sends requests one after another, waits for each in short pauses, then colours and captions
// LPing by the outcome. The pass is withdrawn at the start, so a failed check leaves Next locked
// even after an earlier success.
void TFBootTCP::LbButton1Click(TObject*)
{
    Esegui_Ping = false;
    // Read once, because events are processed during the waits and the boxes could change between
    // two requests.
    const QString host = Host_Text();
    bool sent = true;
    Ping->Host = host;
    ping_ = 0;
    const std::uint32_t start = Tick();
    int good = 0;
    for (;;) {
        // Cleared before sending, so that the answer to the previous request cannot be taken for
        // this one.
        ping_ = 0;
        const std::uint32_t cycle = Tick();
        // The echo client takes dotted numbers only: anything else typed is refused here, never resolved.
        if (!Ping->Ping(host)) {
            sent = false;
            break;
        }
        // The unsigned difference stays right when the 32-bit counter wraps: from 0xFFFFFFF0 to
        // 0x00000010 it gives 32. The pause has to let events run, or a reply delivered as an
        // event would not be seen.
        while (ping_ == 0 && static_cast<std::uint32_t>(Tick() - cycle) <= static_cast<std::uint32_t>(kEchoTimeout))
            Sleep_And_Process(10);
        // The count covers the whole check and a miss does not reset it: answer, miss, answer ends
        // the loop at the third request.
        if (ping_ == 1 && ++good == kGoodReplies) break;
        // Tested once per request, so the last wait may run a little past the limit. A silent
        // address gets about 25 requests.
        if (static_cast<std::uint32_t>(Tick() - start) > static_cast<std::uint32_t>(kCheckLimit)) break;
    }
    if (!sent) {
        colourText(LPing, QColor(255, 0, 0));
        LPing->SetCaption(Lang_Str[71]);
    } else if (ping_ == 1) {
        // LbButton2Click refuses to move on until this is set.
        Esegui_Ping = true;
        colourText(LPing, QColor(0, 128, 0));
        LPing->SetCaption(Lang_Str[69]);
    } else {
        colourText(LPing, QColor(255, 0, 0));
        LPing->SetCaption(Lang_Str[70]);
    }
}

void TFBootTCP::LbButton2Click(TObject*)
{
    if (!Esegui_Ping) {
        MessageDlg(Lang_Str[72], mtError, mbOK);
        return;
    }
    P_Step1->SetVisible(false);
    P_Step2->SetVisible(true);
    // Stored only after the step change is allowed. FormShow splits it back into the four boxes
    // next time.
    Last_IP_Address = Host_Text();
}

void TFBootTCP::LbButton4Click(TObject*)
{
    // This wizard hands nothing on: the update window does the update.
}
