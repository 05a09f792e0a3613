// The communication settings window at the keyboard: where the focus is when it opens, which controls Tab
// reaches while groups are collapsed, Space on the collapse and expand buttons, and how a focused collapse
// button looks.
#include "AppFixture.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <set>

using testsupport::StrictScript;

namespace {

// The group buttons by group, in the window's order.
enum Group { DNet, Modbus, Ethernet, Hardware };

TLbButton* collapseOf(TFParGen* w, Group g)
{
    TLbButton* b[] = {w->Btn_DNET_Master_Collapse, w->Btn_Modbus_Slave_Collapse, w->Btn_Ethernet_Collapse,
                      w->Btn_Hardware_Type_Collapse};
    return b[g];
}
TLbButton* expandOf(TFParGen* w, Group g)
{
    TLbButton* b[] = {w->Btn_DNET_Master_Expande, w->Btn_Modbus_Slave_Expande, w->Btn_Ethernet_Expande,
                      w->Btn_Hardware_Type_Expande};
    return b[g];
}

// A click with the mouse, as the user folds a group.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }

QString nameOf(const QWidget* w) { return w ? w->objectName() : QStringLiteral("(none)"); }

// The user sees the control: some of it lies inside every box around it.
bool seen(const QWidget* w) { return w && w->isVisible() && !w->visibleRegion().isEmpty(); }

void key(int k, Qt::KeyboardModifiers m = {})
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key(k), m);
}

}  // namespace

class ParGenKeyboard : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartInProject(QStringLiteral("P1"));
    }
    // Opens the window through the main window's button; `user` acts in it, shown on the screen.
    void run(const std::function<void(TFParGen*)>& user, const QList<int>& answers = {})
    {
        RunThroughButton<TFParGen>(
            FParGen, FDazeduzidoRaziVuzu->Btn_Prm_Gen,
            [&](TFParGen* w) {
                ShowOnScreen(w);
                user(w);
                const int r = w->ModalResult();
                w->hide();
                return r == mrNone ? int(mrCancel) : r;
            },
            answers);
    }
};

// The fault as it was met: three groups folded, the focus on the hardware box, Shift+Tab three times and 77
// typed. The focus must stay on controls the user sees, and nothing hidden may change: OK saves the defaults.
TEST_F(ParGenKeyboard, ShiftTabFromTheHardwareBoxNeverEntersAFoldedGroup)
{
    run([](TFParGen* w) {
        for (Group g : {DNet, Modbus, Ethernet}) click(collapseOf(w, g));
        w->CB_Hard_Type->SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), w->CB_Hard_Type);
        for (int i = 0; i < 3; ++i) {
            key(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(seen(QApplication::focusWidget())) << "Shift+Tab " << i + 1 << " went to the hidden "
                                                          << nameOf(QApplication::focusWidget()).toStdString();
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77"));
        EXPECT_EQ(w->E_Eth_GAT3->Text(), QStringLiteral("0"));
        w->Btn_OK->Click();
    });
    EXPECT_EQ(FParGen->ModalResult(), mrOk);
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(File_ParGen));
    EXPECT_TRUE(readParGen(doc) == ParGenValues{}) << testsupport::ReadAll(File_ParGen).toStdString();
}

struct Folded {
    const char* name;
    std::vector<Group> groups;
};

class ParGenTabOrder : public ParGenKeyboard, public ::testing::WithParamInterface<Folded> {};

// Tab and Shift+Tab go round the whole window: every stop is a control the user sees; folded groups give
// back all their controls once expanded again.
TEST_P(ParGenTabOrder, EveryStopIsAControlTheUserSees)
{
    run([](TFParGen* w) {
        for (Group g : GetParam().groups) click(collapseOf(w, g));
        for (int k : {int(Qt::Key_Tab), int(Qt::Key_Backtab)}) {
            QWidget* const start = w->Btn_OK;
            start->setFocus();
            std::set<QWidget*> stops;
            for (int i = 0; i < 80; ++i) {
                key(k, k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QWidget* f = QApplication::focusWidget();
                EXPECT_TRUE(seen(f)) << "stop " << i << ": " << nameOf(f).toStdString();
                if (f == start) break;
                stops.insert(f);
            }
            EXPECT_EQ(QApplication::focusWidget(), start) << "Tab goes round the window";
            for (Group g : GetParam().groups) EXPECT_TRUE(stops.count(expandOf(w, g))) << "the expand button is a stop";
            const bool ethernetFolded = std::count(GetParam().groups.begin(), GetParam().groups.end(), Ethernet) > 0;
            EXPECT_EQ(stops.count(w->E_Eth_GAT3) > 0, !ethernetFolded);
        }
        // Expanded again, the fields are stops again.
        for (Group g : GetParam().groups) click(expandOf(w, g));
        w->E_Eth_GAT2->SetFocus();
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w->E_Eth_GAT3);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, ParGenTabOrder,
                         ::testing::Values(Folded{"none", {}}, Folded{"three", {DNet, Modbus, Ethernet}},
                                           Folded{"all", {DNet, Modbus, Ethernet, Hardware}}, Folded{"ethernet", {Ethernet}}),
                         [](const ::testing::TestParamInfo<Folded>& i) { return std::string(i.param.name); });

// The window opens on its first field; Space then types into it instead of folding a group. With groups
// folded (the state stays between showings) the first field of the first unfolded group takes the focus,
// and with every group folded the first expand button.
struct Opening {
    const char* name;
    std::vector<Group> folded;  // before the window opens
    QWidget* (*first)(TFParGen*);
};

class ParGenOpening : public ParGenKeyboard, public ::testing::WithParamInterface<Opening> {};

TEST_P(ParGenOpening, OpensOnTheFirstFieldAndSpaceFoldsNothing)
{
    for (Group g : GetParam().folded) collapseOf(FParGen, g)->Click();
    // The clicks built the window; what its build left to the event loop (the list boxes' spare edit
    // controls) a running program has long done away with.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run([](TFParGen* w) {
        QWidget* first = GetParam().first(w);
        EXPECT_EQ(QApplication::focusWidget(), first) << nameOf(QApplication::focusWidget()).toStdString();
        if (!qobject_cast<TLbButton*>(first)) {
            key(Qt::Key_Space);
            EXPECT_EQ(w->GB_DeviceNet_Master_Visible, GetParam().folded.empty()) << "Space folded a group";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParGenOpening,
    ::testing::Values(Opening{"all_open", {}, [](TFParGen* w) -> QWidget* { return w->E_ID_DNET_Master; }},
                      Opening{"devicenet_folded", {DNet}, [](TFParGen* w) -> QWidget* { return w->CB_Serial_Modbus_Slave; }},
                      Opening{"all_folded", {DNet, Modbus, Ethernet, Hardware},
                              [](TFParGen* w) -> QWidget* { return w->Btn_DNET_Master_Expande; }}),
    [](const ::testing::TestParamInfo<Opening>& i) { return std::string(i.param.name); });

// Space on a collapse button folds its group and leaves the focus on the group's expand button, which Space
// unfolds again; the fields come back into the Tab order.
TEST_F(ParGenKeyboard, SpaceFoldsAndUnfoldsAndTheFocusStaysOnTheGroupButton)
{
    run([](TFParGen* w) {
        w->Btn_Ethernet_Collapse->SetFocus();
        key(Qt::Key_Space);
        EXPECT_FALSE(w->GB_Ethernet_Visible);
        EXPECT_EQ(QApplication::focusWidget(), w->Btn_Ethernet_Expande) << nameOf(QApplication::focusWidget()).toStdString();
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w->Btn_Hardware_Type_Collapse) << nameOf(QApplication::focusWidget()).toStdString();
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), w->Btn_Ethernet_Expande);
        key(Qt::Key_Space);
        EXPECT_TRUE(w->GB_Ethernet_Visible);
        EXPECT_EQ(QApplication::focusWidget(), w->Btn_Ethernet_Collapse) << nameOf(QApplication::focusWidget()).toStdString();
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w->E_Eth_IP1) << nameOf(QApplication::focusWidget()).toStdString();
    });
}

namespace {
// The pixels of an 11 x 11 group button that are not its face colour (taken inside its border, away from the
// middle), within the face.
std::set<std::pair<int, int>> marksOf(const QImage& img)
{
    const QRgb face = img.pixel(2, 2);
    std::set<std::pair<int, int>> out;
    for (int y = 1; y < img.height() - 1; ++y)
        for (int x = 1; x < img.width() - 1; ++x)
            if (img.pixel(x, y) != face) out.insert({x, y});
    return out;
}
// A minus (or plus) sign as the button draws it: bars of 1 + 2 * half pixels through the middle.
std::set<std::pair<int, int>> sign(bool plus, int half)
{
    std::set<std::pair<int, int>> out;
    for (int a = 2; a <= 8; ++a)
        for (int b = 5 - half; b <= 5 + half; ++b) {
            out.insert({a, b});
            if (plus) out.insert({b, a});
        }
    return out;
}
bool isSign(const std::set<std::pair<int, int>>& marks, bool plus) { return marks == sign(plus, 0) || marks == sign(plus, 1); }
}  // namespace

// A focused group button stays a clear sign: nothing but the minus (or plus) inside its face, whatever the
// focus frame does. Rendered to screens/ for looking at.
TEST_F(ParGenKeyboard, AFocusedGroupButtonShowsAClearSign)
{
    run([](TFParGen* w) {
        for (bool plus : {false, true}) {
            TLbButton* b = plus ? w->Btn_Modbus_Slave_Expande : w->Btn_Modbus_Slave_Collapse;
            if (plus) click(w->Btn_Modbus_Slave_Collapse);
            w->E_ID_DNET_Master->SetFocus();
            const QImage unfocused = b->grab().toImage();
            b->SetFocus();
            ASSERT_TRUE(b->hasFocus());
            const QImage focused = b->grab().toImage();
            // Unfocused and focused side by side, ten times as large, for looking at.
            QImage pair(2 * focused.width() + 1, focused.height(), QImage::Format_RGB32);
            pair.fill(Qt::white);
            QPainter(&pair).drawImage(0, 0, unfocused);
            QPainter(&pair).drawImage(focused.width() + 1, 0, focused);
            QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
            pair.scaled(pair.size() * 10, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .save(QStringLiteral(CFG_SCREENS_DIR "/pargen_%1_button_focus_x10.png").arg(plus ? "expand" : "collapse"));
            EXPECT_TRUE(isSign(marksOf(unfocused), plus));
            EXPECT_TRUE(isSign(marksOf(focused), plus)) << (plus ? "plus" : "minus") << " garbled by the focus frame";
            EXPECT_NE(focused, unfocused) << "the focus shows";
        }
        testsupport::RenderToPng(w, QStringLiteral("pargen_group_button_focused"));
        click(w->Btn_Modbus_Slave_Expande);
    });
}
