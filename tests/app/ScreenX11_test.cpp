// Set Communication on real screens: the test runs itself again inside Xvfb (xcb platform) with the openbox
// window manager, once per screen size. On a screen lower than the window (1024 x 600, or 1366 x 768 less a
// 40-pixel panel) the window fits into the work area and scrolls, and OK is scrolled to with the wheel and
// clicked with the X server's mouse; on 1280 x 1024 nothing changes. The close box and Alt+F4 ask Cancel's
// question after an edit. Screenshots of the X screen go to screens/. Skipped where Xvfb, xdotool or openbox
// is missing.
#include "AppFixture.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QWindow>

namespace {

constexpr const char* kChild = "CFG_X11_SCREEN_CHILD";  // set inside Xvfb: the screen case's name
constexpr const char* kPanel = "CFG_X11_PANEL";        // pixels at the bottom kept from windows
constexpr const char* kScrolls = "CFG_X11_SCROLLS";    // "1" when the window must scroll there

struct ScreenCase {
    const char* name;
    int width, height, panel;
    bool scrolls;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// Runs xdotool with args and waits for it.
void xdotool(const QStringList& args)
{
    const int rc = QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("xdotool")), args);
    EXPECT_EQ(rc, 0) << args.join(QLatin1Char(' ')).toStdString();
}

void clickAt(const QPoint& global)
{
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()), QStringLiteral("click"),
             QStringLiteral("1")});
}

// The whole X screen as the user sees it, frames included.
void screenshot(const QString& name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    const QString path = QStringLiteral(CFG_SCREENS_DIR "/") + name + QStringLiteral(".png");
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(path)) << path.toStdString();
}

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The control is wholly on the screen's work area and not scrolled out of its window.
bool reachable(const QWidget* w, const QRect& area)
{
    return area.contains(globalRect(w)) && w->visibleRegion().boundingRect() == w->rect();
}

}  // namespace

// ---- Inside Xvfb ---------------------------------------------------------------------------------------

class ScreenX11Child : public AppFixture {
protected:
    QProcess wm;
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kChild)) GTEST_SKIP() << "runs inside Xvfb, started by ScreenX11";
        AppFixture::SetUp();
        startWindowManager();
        StartInProject(QStringLiteral("P1"));
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        if (wm.state() != QProcess::NotRunning) {
            wm.terminate();
            wm.waitForFinished(5000);
        }
    }
    QString name() const { return qEnvironmentVariable(kChild); }
    // openbox with its own settings, less a bottom margin standing for a panel; ready once its start-up
    // command has run.
    void startWindowManager()
    {
        QByteArray rc = testsupport::ReadAll(QStringLiteral("/etc/xdg/openbox/rc.xml"));
        ASSERT_FALSE(rc.isEmpty());
        const QByteArray panel = qgetenv(kPanel).isEmpty() ? QByteArray("0") : qgetenv(kPanel);
        const int at = rc.indexOf("<margins>");
        ASSERT_GE(at, 0);
        const int bottom = rc.indexOf("<bottom>0</bottom>", at);
        ASSERT_GE(bottom, 0);
        rc.replace(bottom, int(qstrlen("<bottom>0</bottom>")), "<bottom>" + panel + "</bottom>");
        const QString conf = tmp.filePath(QStringLiteral("openbox-rc.xml"));
        testsupport::WriteAll(conf, rc);
        const QString ready = tmp.filePath(QStringLiteral("openbox-ready"));
        wm.start(QStandardPaths::findExecutable(QStringLiteral("openbox")),
                 {QStringLiteral("--config-file"), conf, QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        ASSERT_TRUE(wm.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ready); }, 15000)) << "openbox did not start";
        // The work area the window manager announces reaches the program.
        const int expected = QGuiApplication::primaryScreen()->geometry().height() - panel.toInt();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::primaryScreen()->availableGeometry().height() == expected; }, 5000))
            << QGuiApplication::primaryScreen()->availableGeometry().height() << " != " << expected;
    }
    // Shows the window and waits until the window manager has framed it.
    static void showFramed(QWidget* w)
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->windowHandle()->frameMargins().isNull(); }, 5000)) << "no frame";
        QTest::qWait(300);
    }
};

TEST_F(ScreenX11Child, SetCommunicationFitsTheWorkAreaAndOkCanBeClicked)
{
    const bool scrolls = qgetenv(kScrolls) == "1";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    RunThroughButton<TFParGen>(
        FParGen, FDazeduzidoRaziVuzu->Btn_Prm_Gen,
        [&](TFParGen* w) {
            showFramed(w);
            EXPECT_TRUE(area.contains(w->frameGeometry()))
                << "frame " << w->frameGeometry().height() << " high at " << w->frameGeometry().top() << ", area "
                << area.height();
            EXPECT_EQ(w->ScreenFitting().Scrolling(), scrolls);
            EXPECT_EQ(w->ClientHeight(), 742);
            if (!scrolls) {
                // Where it fits nothing changes: the window and its controls as they always were.
                EXPECT_EQ(w->size(), QSize(312, 742));
                EXPECT_EQ(w->findChild<QScrollArea*>(), nullptr);
                EXPECT_EQ(w->Btn_OK->parentWidget(), w);
                EXPECT_EQ(w->Btn_OK->geometry(), QRect(48, 701, 100, 30));
                EXPECT_EQ(w->GB_Ethernet->geometry(), QRect(8, 434, 296, 190));
            }
            screenshot(QStringLiteral("x11_pargen_%1_opened").arg(name()));
            // The wheel over the window's left margin (no control there takes the wheel) until OK shows.
            const QPoint over = w->mapToGlobal(QPoint(3, w->height() / 2));
            for (int i = 0; i < 10 && !reachable(w->Btn_OK, area); ++i) {
                xdotool({QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y()), QStringLiteral("click"),
                         QStringLiteral("--repeat"), QStringLiteral("5"), QStringLiteral("5")});
                QTest::qWait(200);
            }
            EXPECT_TRUE(reachable(w->Btn_OK, area));
            EXPECT_TRUE(reachable(w->Btn_Cancel, area));
            screenshot(QStringLiteral("x11_pargen_%1_scrolled").arg(name()));
            clickAt(globalRect(w->Btn_OK).center());
            EXPECT_TRUE(QTest::qWaitFor([w] { return w->ModalResult() == mrOk; }, 5000)) << "OK was not clicked";
            w->hide();
            return int(w->ModalResult());
        },
        {});
    EXPECT_EQ(FParGen->ModalResult(), mrOk);
    EXPECT_TRUE(QFile::exists(File_ParGen));
}

// An edit, then Alt+F4: Cancel's question, answered No: the window stays with the edit. Then the close box
// of the frame: the question again, answered Yes: the window closes and nothing is written.
TEST_F(ScreenX11Child, AltF4AndTheCloseBoxAskBeforeAnEditIsLost)
{
    bool stayed = false;
    QString kept;
    const QStringList seen = RunThroughButton<TFParGen>(
        FParGen, FDazeduzidoRaziVuzu->Btn_Prm_Gen,
        [&](TFParGen* w) {
            showFramed(w);
            EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::focusWidget() == w->E_ID_DNET_Master; }, 5000));
            xdotool({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("3")});
            EXPECT_TRUE(QTest::qWaitFor([w] { return w->E_ID_DNET_Master->Text() == QStringLiteral("103"); }, 5000));
            xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
            QTest::qWait(1000);
            stayed = w->isVisible();
            kept = w->E_ID_DNET_Master->Text();
            screenshot(QStringLiteral("x11_pargen_%1_after_alt_f4").arg(name()));
            // The close box: the right-most button of the title bar.
            const QRect frame = w->frameGeometry();
            const QMargins m = w->windowHandle()->frameMargins();
            clickAt(QPoint(frame.right() - m.right() - 9, frame.top() + m.top() / 2));
            EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }, 5000)) << "the close box did not close";
            return int(w->ModalResult());
        },
        {mrNo, mrYes});
    const QString question = QStringLiteral("confirmation: Do you want to exit without saving changes?");
    EXPECT_EQ(seen, (QStringList{question, question}));
    EXPECT_TRUE(stayed) << "No keeps the window open";
    EXPECT_EQ(kept, QStringLiteral("103"));
    EXPECT_EQ(FParGen->ModalResult(), mrCancel);
    EXPECT_FALSE(QFile::exists(File_ParGen));
}

// ---- Outside: one Xvfb per screen ----------------------------------------------------------------------

class ScreenX11 : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenX11, SetCommunicationOnAScreenWithAWindowManager)
{
    if (qEnvironmentVariableIsSet(kChild)) GTEST_SKIP() << "the child runs ScreenX11Child";
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    for (const char* tool : {"xdotool", "openbox"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    const ScreenCase& c = GetParam();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChild), QString::fromLatin1(c.name));
    env.insert(QString::fromLatin1(kPanel), QString::number(c.panel));
    env.insert(QString::fromLatin1(kScrolls), c.scrolls ? QStringLiteral("1") : QStringLiteral("0"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The X and D-Bus client libraries keep allocations to the end; the tests' runs report no leaks.
    if (!env.value(QStringLiteral("ASAN_OPTIONS")).contains(QStringLiteral("detect_leaks")))
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 %1x%2x24").arg(c.width).arg(c.height),
                   QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=ScreenX11Child.*")});
    ASSERT_TRUE(p.waitForFinished(180000));
    const QString out = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenX11,
                         ::testing::Values(ScreenCase{"small_1024x600", 1024, 600, 0, true},
                                           ScreenCase{"laptop_1366x768_panel", 1366, 768, 40, true},
                                           ScreenCase{"large_1280x1024", 1280, 1024, 0, false}),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) { return std::string(i.param.name); });
