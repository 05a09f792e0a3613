// The close box (or Alt+F4) of every window that edits data does what its Cancel does: the communication
// settings ask Cancel's question after an edit and stay open on No; the table windows and the register
// mapping close at once without writing, as their Cancel does. The close comes as the window manager sends
// it: a close request of the platform window, delivered as a spontaneous close event.
#include "AppFixture.h"

#include <QApplication>
#include <QDirIterator>
#include <QMap>
#include <QTest>
#include <QWindow>

using testsupport::StrictScript;

namespace {

// Every file of the configuration folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out.insert(p, testsupport::ReadAll(p));
    }
    return out;
}

// The window manager's close: what the close box and Alt+F4 send.
void closeBox(QWidget* w)
{
    ASSERT_NE(w->windowHandle(), nullptr);
    w->windowHandle()->close();
}

const QString kQuestion = QStringLiteral("confirmation: Do you want to exit without saving changes?");

}  // namespace

class CloseBox : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartInProject(QStringLiteral("P1"));
    }
    QString projectDir() const { return ProjectDir(QStringLiteral("P1")); }
};

// ---- Set Communication: the question Cancel asks ------------------------------------------------------

struct Answer {
    const char* name;
    int answer;        // to the question
    bool staysOpen;
};

class ParGenCloseBox : public CloseBox, public ::testing::WithParamInterface<Answer> {};

// "ID Device" changed, then the close box: Cancel's question; No keeps the window open with the edit, Yes
// closes it as Cancel does. Nothing is written either way.
TEST_P(ParGenCloseBox, AfterAnEditAsksCancelsQuestion)
{
    testsupport::WriteAll(File_ParGen, "<Par_Gen><DNET_DEV_ID>12</DNET_DEV_ID></Par_Gen>");
    const auto before = snapshot(projectDir());
    bool visibleAfter = false;
    QString idAfter;
    const QStringList seen = RunThroughButton<TFParGen>(
        FParGen, FDazeduzidoRaziVuzu->Btn_Prm_Gen,
        [&](TFParGen* w) {
            ShowOnScreen(w);
            w->E_ID_DNET_Master->SetFocus();
            QTest::keyClick(w->E_ID_DNET_Master, Qt::Key_End);
            QTest::keyClicks(w->E_ID_DNET_Master, QStringLiteral("3"));
            closeBox(w);
            visibleAfter = w->isVisible();
            idAfter = w->E_ID_DNET_Master->Text();
            w->hide();
            return int(w->ModalResult());
        },
        {GetParam().answer});
    EXPECT_EQ(seen, QStringList{kQuestion});
    EXPECT_EQ(visibleAfter, GetParam().staysOpen);
    if (GetParam().staysOpen) {
        EXPECT_EQ(idAfter, QStringLiteral("123")) << "the edit is still there";
    } else {
        EXPECT_EQ(FParGen->ModalResult(), mrCancel);
    }
    EXPECT_EQ(snapshot(projectDir()), before);
}

INSTANTIATE_TEST_SUITE_P(Answers, ParGenCloseBox,
                         ::testing::Values(Answer{"no_stays_open", mrNo, true}, Answer{"yes_closes", mrYes, false}),
                         [](const ::testing::TestParamInfo<Answer>& i) { return std::string(i.param.name); });

// Without an edit the close box closes at once, as Cancel does.
TEST_F(CloseBox, ParGenWithoutAnEditClosesWithoutAsking)
{
    const QStringList seen = RunThroughButton<TFParGen>(
        FParGen, FDazeduzidoRaziVuzu->Btn_Prm_Gen,
        [&](TFParGen* w) {
            ShowOnScreen(w);
            closeBox(w);
            EXPECT_FALSE(w->isVisible());
            return int(w->ModalResult());
        },
        {});
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FParGen->ModalResult(), mrCancel);
    EXPECT_FALSE(QFile::exists(File_ParGen));
}

// ---- The other editing windows: Cancel closes at once, and so does the close box ----------------------

struct Editor {
    const char* name;
    TForm* (*form)();
    TLbButton* (*cancel)();
    QString keys;  // typed into the control that has the focus first: an edit that neither close keeps
};

void PrintTo(const Editor& e, std::ostream* os) { *os << e.name; }

class EditorCloseBox : public CloseBox, public ::testing::WithParamInterface<Editor> {
protected:
    // Opens the window, types the edit, closes it with `close`; what the user saw and how it ended.
    struct Outcome {
        QStringList messages;
        bool visible = true;
        TModalResult result = mrNone;
        QMap<QString, QByteArray> files;
    };
    Outcome edit(const std::function<void(TForm*)>& close)
    {
        const Editor& e = GetParam();
        TForm* form = e.form();
        Outcome o;
        o.messages = RunModal<TForm>(
            form, [form] { form->ShowModal(); },
            [&](TForm* f) {
                ShowOnScreen(f);
                for (const QChar c : e.keys) {
                    QWidget* target = QApplication::focusWidget();
                    if (!target) break;
                    if (c == u'\r') QTest::keyClick(target, Qt::Key_Return);
                    else QTest::keyClicks(target, QString(c));
                }
                close(f);
                o.visible = f->isVisible();
                f->hide();
                return int(f->ModalResult());
            },
            {});
        o.result = form->ModalResult();
        o.files = snapshot(projectDir());
        return o;
    }
};

TEST_P(EditorCloseBox, ClosesAtOnceWithoutWritingAsCancelDoes)
{
    const auto before = snapshot(projectDir());
    const Outcome byCancel = edit([](TForm*) { GetParam().cancel()->Click(); });
    const Outcome byBox = edit([](TForm* f) { closeBox(f); });
    EXPECT_TRUE(byBox.messages.isEmpty()) << byBox.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(byBox.messages, byCancel.messages);
    EXPECT_FALSE(byBox.visible) << "the close box closes the window";
    EXPECT_EQ(byBox.result, mrCancel);
    EXPECT_EQ(byCancel.result, mrCancel);
    EXPECT_EQ(byBox.files, before) << "nothing is written";
    EXPECT_EQ(byCancel.files, before);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EditorCloseBox,
    ::testing::Values(
        Editor{"slave_list", [] { return static_cast<TForm*>(FDeviceNetNetwork); }, [] { return FDeviceNetNetwork->Btn_Cancel.get(); }, "63\r"},
        Editor{"register_mapping", [] { return static_cast<TForm*>(FDefineModbusRegs); }, [] { return FDefineModbusRegs->Btn_Cancel.get(); }, ""},
        Editor{"sdo_server", [] { return static_cast<TForm*>(FSet_SDO_Server_Access); }, [] { return FSet_SDO_Server_Access->Btn_Cancel.get(); }, "12\r"},
        Editor{"sdo_client", [] { return static_cast<TForm*>(FSet_SDO_Client_Access); }, [] { return FSet_SDO_Client_Access->Btn_Cancel.get(); }, "12\r"},
        Editor{"pdo", [] { return static_cast<TForm*>(FSet_PDO_Access); }, [] { return FSet_PDO_Access->Btn_Cancel.get(); }, "385\r"},
        Editor{"byte_map", [] { return static_cast<TForm*>(FDNetS_ModBusS_Set_Access); }, [] { return FDNetS_ModBusS_Set_Access->Btn_Cancel.get(); }, "40\r"},
        Editor{"tcp_master", [] { return static_cast<TForm*>(FSetAccessTCP); }, [] { return FSetAccessTCP->Btn_Cancel.get(); }, "10.0.0.7\r"},
        Editor{"diagnosis", [] { return static_cast<TForm*>(FDiagnosisModbusTCPMaster); }, [] { return FDiagnosisModbusTCPMaster->Btn_Cancel.get(); }, "5\r"},
        Editor{"modbus_master", [] { return static_cast<TForm*>(FSetAccess); }, [] { return FSetAccess->Btn_Cancel.get(); }, " "}),
    [](const ::testing::TestParamInfo<Editor>& i) { return std::string(i.param.name); });
