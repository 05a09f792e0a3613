// What the user meets in every window at once: Enter, Space and Escape acting once, the address boxes
// taking a dotted address, the buttons' hover look after a window closed, and where the windows open.
#include "AppFixture.h"

#include "app/Program.h"

#include <QApplication>
#include <QEnterEvent>
#include <QScreen>
#include <QTest>

using testsupport::StrictScript;

namespace {

// Shows a window and makes it the active one, as it is while the user works in it. (A dialog counts as
// active for Qt's window test while its parent is, so the wait is for the application's active window.)
void activate(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
}

// The requests a script saw, one line, so that a failure shows them readably.
std::string seen(const modal::Script& s) { return s.Log().join(QStringLiteral(" | ")).toStdString(); }
std::string lines(const QStringList& l) { return l.join(QStringLiteral(" | ")).toStdString(); }

// A key as the keyboard delivers it: the press and the release each go to the control that has the focus
// at that moment, so a press that closes a window leaves its release to another one.
void pressKey(Qt::Key k) { QTest::keyPress(static_cast<QWidget*>(nullptr), k); }
void releaseKey(Qt::Key k) { QTest::keyRelease(static_cast<QWidget*>(nullptr), k); }
void typeKeys(const QString& text) { QTest::keyClicks(static_cast<QWidget*>(nullptr), text); }

QString error(int text) { return QStringLiteral("error: ") + Lang_Str[text]; }

void sendMouseEnter(QWidget* w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &e);
}

TColor facePixel(TLbButton* b)
{
    TBitmap bmp;
    b->PaintTo(bmp);
    return bmp.Pixel(2, b->Height() / 2);
}

constexpr TColor kFace = 0xEDF7F8;

// Where a screen-centred window puts its frame: (available area - frame) div 2 on each axis.
QPoint centredFrameOrigin(const QWidget* w)
{
    const QRect area = w->screen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    return {area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2};
}

}  // namespace

class WindowKeys : public AppFixture {
protected:
    TFDazeduzidoRaziVuzu* m = nullptr;

    void SetUp() override
    {
        AppFixture::SetUp();
        MakeProject(QStringLiteral("P1"));
    }
    void StartWith(bool configurationOpen)
    {
        if (configurationOpen) WriteSettings(SettingsXml(QStringLiteral("P1")));
        Start();
        m = FDazeduzidoRaziVuzu;
        activate(m);
    }
    // Focuses a control of the active window.
    static void focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
};

// ---- Main window ------------------------------------------------------------------------------------

// Enter in the name box creates the configuration and closes the dialog on the press; the release then
// reaches the main window's focused button, which must not open the dialog again.
TEST_F(WindowKeys, EnterCreatesTheConfigurationOnceAndItsReleaseDoesNotReopenTheDialog)
{
    StartWith(false);
    focus(m->Btn_New);
    StrictScript s;
    s.Push([&](ModalRequest& r) {
        EXPECT_EQ(r.form, FNew_Project);
        activate(FNew_Project);
        EXPECT_EQ(QApplication::focusWidget(), FNew_Project->E_New_Proj);
        typeKeys(QStringLiteral("Plant 7"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(FNew_Project->ModalResult(), mrOk);
        FNew_Project->hide();
        return 0;
    });
    pressKey(Qt::Key_Return);
    releaseKey(Qt::Key_Return);  // Btn_New opens the dialog
    activate(m);
    ASSERT_EQ(QApplication::focusWidget(), m->Btn_New);
    releaseKey(Qt::Key_Return);  // the release of the Enter that closed it
    EXPECT_EQ(seen(s), lines(QStringList{QStringLiteral("form: FNew_Project")}));
    EXPECT_EQ(Project_Name, QStringLiteral("Plant 7"));
    EXPECT_EQ(m->L_Name_Conf_L2->Caption(), QStringLiteral("Plant 7"));
}

// An error box closed with Enter closes on the press; its release must not click the focused button
// that raised the box again.
TEST_F(WindowKeys, AnErrorBoxClosedWithEnterDoesNotComeBack)
{
    StartWith(false);
    for (TLbButton* b : {m->Btn_Prm_Gen, m->Btn_DeviceNet_Network, m->Btn_CreateBin})
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            focus(b);
            StrictScript s;
            s.PushAnswer(mrOk);
            pressKey(key);
            releaseKey(key);  // text 18: no configuration is open
            releaseKey(key);  // the release of the Enter that closed the box
            EXPECT_EQ(seen(s), lines(QStringList{error(18)})) << b->objectName().toStdString() << " " << key;
        }
}

TEST_F(WindowKeys, SpaceOnAStepButtonActsOnceAndEscapeDoesNothing)
{
    StartWith(true);
    {
        focus(m->Btn_Open);
        StrictScript s;
        s.PushAnswer(mrCancel);
        pressKey(Qt::Key_Space);
        EXPECT_TRUE(s.Log().isEmpty()) << "a button acts on the release";
        releaseKey(Qt::Key_Space);
        releaseKey(Qt::Key_Space);
        EXPECT_EQ(seen(s), lines(QStringList{QStringLiteral("form: FOpenConf")}));
    }
    {
        StrictScript none;
        for (QWidget* w : {static_cast<QWidget*>(m->Btn_New), static_cast<QWidget*>(m->Btn_Close)}) {
            focus(w);
            pressKey(Qt::Key_Escape);
            releaseKey(Qt::Key_Escape);
        }
        EXPECT_TRUE(m->isVisible());
        EXPECT_TRUE(none.Log().isEmpty());
    }
    EXPECT_EQ(Project_Name, QStringLiteral("P1"));
}

// ---- New configuration dialog ---------------------------------------------------------------------------

TEST_F(WindowKeys, NewConfigurationEnterAndEscapePaths)
{
    StartWith(false);
    StrictScript s;
    s.Push([&](ModalRequest&) {
        activate(FNew_Project);
        // Enter in the empty name box: text 107 once; the box closed on the press, its release reaches the
        // name box.
        pressKey(Qt::Key_Return);
        releaseKey(Qt::Key_Return);
        // OK by Enter with the name still empty: text 107 once more, not again on the release of the Enter
        // that closed the box.
        focus(FNew_Project->Btn_OK);
        pressKey(Qt::Key_Return);
        releaseKey(Qt::Key_Return);
        releaseKey(Qt::Key_Return);
        // Escape closes nothing: the dialog has no cancel key.
        for (QWidget* w : {static_cast<QWidget*>(FNew_Project->E_New_Proj), static_cast<QWidget*>(FNew_Project->Btn_OK)}) {
            focus(w);
            pressKey(Qt::Key_Escape);
            releaseKey(Qt::Key_Escape);
        }
        EXPECT_EQ(FNew_Project->ModalResult(), mrNone);
        // Cancel by Enter.
        focus(FNew_Project->Btn_Cancel);
        pressKey(Qt::Key_Return);
        releaseKey(Qt::Key_Return);
        EXPECT_EQ(FNew_Project->ModalResult(), mrCancel);
        FNew_Project->hide();
        return 0;
    });
    s.PushAnswer(mrOk);
    s.PushAnswer(mrOk);
    focus(m->Btn_New);
    pressKey(Qt::Key_Space);
    releaseKey(Qt::Key_Space);
    activate(m);
    releaseKey(Qt::Key_Return);  // a release whose press the main window never saw
    EXPECT_EQ(seen(s), lines((QStringList{QStringLiteral("form: FNew_Project"), error(107), error(107)})));
    EXPECT_TRUE(Project_Name.isEmpty());
    EXPECT_EQ(lines(QDir(tmp.filePath(QStringLiteral("PROJECTS"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries)), "P1");
}

// ---- Open dialog -------------------------------------------------------------------------------------

TEST_F(WindowKeys, OpenDialogEnterAndEscapePaths)
{
    MakeProject(QStringLiteral("P2"));
    StartWith(false);
    StrictScript s;
    s.Push([&](ModalRequest&) {
        activate(FOpenConf);
        // Enter and Escape in the list choose nothing and close nothing.
        focus(FOpenConf->ListBox1);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            pressKey(key);
            releaseKey(key);
        }
        EXPECT_EQ(FOpenConf->ModalResult(), mrNone);
        pressKey(Qt::Key_Down);
        releaseKey(Qt::Key_Down);
        EXPECT_EQ(FOpenConf->Name_Conf, QStringLiteral("P2"));
        // A release whose press went elsewhere does not press OK.
        focus(FOpenConf->Btn_OK);
        releaseKey(Qt::Key_Return);
        EXPECT_EQ(FOpenConf->ModalResult(), mrNone);
        pressKey(Qt::Key_Return);
        releaseKey(Qt::Key_Return);
        EXPECT_EQ(FOpenConf->ModalResult(), mrOk);
        FOpenConf->hide();
        return 0;
    });
    focus(m->Btn_Open);
    pressKey(Qt::Key_Return);
    releaseKey(Qt::Key_Return);
    activate(m);
    releaseKey(Qt::Key_Return);  // a release whose press the main window never saw
    EXPECT_EQ(seen(s), lines(QStringList{QStringLiteral("form: FOpenConf")}));
    EXPECT_EQ(Project_Name, QStringLiteral("P2"));
}

// ---- Communication settings ----------------------------------------------------------------------------

TEST_F(WindowKeys, SettingsChecksAndCancelQuestionComeOncePerEnter)
{
    StartWith(true);
    StrictScript s;
    s.Push([&](ModalRequest&) {
        activate(FParGen);
        FParGen->E_ID_DNET_Master->SetText(QStringLiteral("64"));
        // OK by Enter: the check fails with text 420, once.
        focus(FParGen->Btn_OK);
        pressKey(Qt::Key_Return);
        releaseKey(Qt::Key_Return);
        releaseKey(Qt::Key_Return);
        // Escape closes nothing.
        pressKey(Qt::Key_Escape);
        releaseKey(Qt::Key_Escape);
        // Cancel by Enter after an edit: the question comes once; No keeps the window open.
        focus(FParGen->Btn_Cancel);
        pressKey(Qt::Key_Return);
        releaseKey(Qt::Key_Return);
        releaseKey(Qt::Key_Return);
        EXPECT_EQ(FParGen->ModalResult(), mrNone);
        // A group's collapse button: one Space, one collapse.
        focus(FParGen->Btn_Ethernet_Collapse);
        pressKey(Qt::Key_Space);
        releaseKey(Qt::Key_Space);
        EXPECT_FALSE(FParGen->GB_Ethernet_Visible);
        releaseKey(Qt::Key_Space);
        EXPECT_FALSE(FParGen->GB_Ethernet_Visible);
        // Mended, OK by Space saves and closes.
        FParGen->E_ID_DNET_Master->SetText(QStringLiteral("10"));
        focus(FParGen->Btn_OK);
        pressKey(Qt::Key_Space);
        releaseKey(Qt::Key_Space);
        EXPECT_EQ(FParGen->ModalResult(), mrOk);
        FParGen->hide();
        return 0;
    });
    s.PushAnswer(mrOk);
    s.PushAnswer(mrNo);
    focus(m->Btn_Prm_Gen);
    pressKey(Qt::Key_Return);
    releaseKey(Qt::Key_Return);
    activate(m);
    releaseKey(Qt::Key_Return);
    EXPECT_EQ(seen(s), lines((QStringList{QStringLiteral("form: FParGen"), error(420), QStringLiteral("confirmation: ") + Lang_Str[448]})));
    EXPECT_TRUE(QFile::exists(File_ParGen));
}

// ---- Address boxes -------------------------------------------------------------------------------------

struct DottedAddress {
    const char* name;
    const char* first;  // the box the address is typed into
    QString typed;
    QStringList expected;
};

class AddressBoxes : public WindowKeys, public ::testing::WithParamInterface<DottedAddress> {};

// Each "." moves on to the next box, which takes the next number in place of the value it held.
TEST_P(AddressBoxes, ADottedAddressTypedIntoTheFirstBoxFillsTheFour)
{
    const DottedAddress& a = GetParam();
    StartWith(true);
    StrictScript s;
    s.Push([&](ModalRequest&) {
        activate(FParGen);
        FParGen->CB_Eth_EN_GAT->SetChecked(true);
        const QString prefix = QString::fromLatin1(a.first).chopped(1);
        QList<TEdit*> boxes;
        for (int i = 1; i <= 4; ++i) boxes << FParGen->findChild<TEdit*>(prefix + QString::number(i));
        const QStringList preset = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("100"), QStringLiteral("200")};
        for (int i = 0; i < 4; ++i) boxes[i]->SetText(preset[i]);
        boxes[0]->SetFocus();
        typeKeys(a.typed);
        QStringList got;
        for (TEdit* b : boxes) got << b->Text();
        EXPECT_EQ(lines(got), lines(a.expected));
        EXPECT_EQ(QApplication::focusWidget(), boxes[3]);
        FParGen->hide();
        return mrCancel;
    });
    m->Btn_Click(m->Btn_Prm_Gen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressBoxes,
    ::testing::Values(
        DottedAddress{"ip", "E_Eth_IP1", QStringLiteral("10.1.2.3"), {"10", "1", "2", "3"}},
        DottedAddress{"mask", "E_Eth_SM1", QStringLiteral("255.255.0.0"), {"255", "255", "0", "0"}},
        DottedAddress{"gateway", "E_Eth_GAT1", QStringLiteral("10.0.0.254"), {"10", "0", "0", "254"}},
        DottedAddress{"short_numbers", "E_Eth_IP1", QStringLiteral("1.2.3.4"), {"1", "2", "3", "4"}}),
    [](const ::testing::TestParamInfo<DottedAddress>& i) { return std::string(i.param.name); });

// ---- Hover look after a window closed -----------------------------------------------------------------------

// The user clicks OK or Cancel with the mouse over it; the window closes without the button seeing the
// mouse leave. Shown again, the button is not hot.
TEST_F(WindowKeys, OkAndCancelAreNotHotWhenTheirWindowOpensAgain)
{
    StartWith(true);
    struct Dialog {
        TForm* form;
        TLbButton* ok;
        TLbButton* cancel;
    };
    const Dialog dialogs[] = {{FNew_Project, FNew_Project->Btn_OK, FNew_Project->Btn_Cancel},
                              {FOpenConf, FOpenConf->Btn_OK, FOpenConf->Btn_Cancel},
                              {FParGen, FParGen->Btn_OK, FParGen->Btn_Cancel}};
    for (const Dialog& d : dialogs)
        for (TLbButton* b : {d.ok, d.cancel}) {
            StrictScript s;
            s.Push([&](ModalRequest&) {
                activate(d.form);
                sendMouseEnter(b);
                EXPECT_EQ(facePixel(b), clYellow);
                d.form->Close();
                return mrCancel;
            });
            s.Push([&](ModalRequest&) {
                activate(d.form);
                EXPECT_FALSE(b->CursorOnButton()) << b->objectName().toStdString();
                EXPECT_EQ(b->HotTrackStep(), 0);
                EXPECT_EQ(facePixel(b), kFace) << d.form->objectName().toStdString() << " " << b->objectName().toStdString();
                d.form->Close();
                return mrCancel;
            });
            d.form->ShowModal();
            d.form->ShowModal();
        }
}

// ---- Where the windows open ----------------------------------------------------------------------------

TEST_F(AppFixture, TheMainWindowOpensCentredOnTheScreenLikeTheDialogs)
{
    Start();
    auto* m = FDazeduzidoRaziVuzu;
    showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    EXPECT_EQ(m->frameGeometry().topLeft(), centredFrameOrigin(m));
    EXPECT_EQ(m->geometry().size(), QSize(694, 396));
    StrictScript s;
    QPoint dialogAt, dialogExpected;
    s.Push([&](ModalRequest&) {
        FNew_Project->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FNew_Project));
        dialogAt = FNew_Project->frameGeometry().topLeft();
        dialogExpected = centredFrameOrigin(FNew_Project);
        FNew_Project->hide();
        return mrCancel;
    });
    m->Btn_Click(m->Btn_New);
    EXPECT_EQ(dialogAt, dialogExpected);
}
