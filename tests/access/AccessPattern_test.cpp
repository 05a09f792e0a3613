// The pattern's knobs that the three CANopen windows do not use, on a small window of its own: one table
// without tabs, four buttons, a combo column, a hidden column, defaults for missing attributes, a row filter,
// row captions, limits set by the window, Insert that checks column 1, and the end-of-opening step.
#include "access/AccessTable.h"
#include "access/USet_PDO_Access.h"
#include "access/USet_SDO_Server_Access.h"
#include "app/UComon.h"
#include "common/TestSupport.h"
#include "platform/Forms.h"

#include <QFile>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
WindowSpec demoSpec()
{
    WindowSpec s{"FDemo", AccessFile::Diagnosis, "Demo_Root", QStringLiteral("9.9"), 1, 2, {3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14}, 15, 16};
    TableSpec t{"Rules", "TS_Rules", "ACG", 4,
                {{nullptr, 150, clWindow},
                 {"Enable", 50, clWhite, edDataCheckBox},
                 {"IP", 100, 16710368},
                 {"Type", 80, clWhite, edComboList, {"Coil", "Register"}, "Coil"},
                 {"Topic", 60, clWhite, edNormal, {}, "", true},
                 {"Limit", 60, 16045820}},
                20, 30, {40, 41, 42, 43, 44}, {}};
    t.keyColumn = 2;
    t.rules = {ipAddressRule(2, 50), byteRule(5, 51, LimitSuffix::Limit)};
    t.limit = 455;
    t.rowChecked = [](TAdvColumnGrid* g, int r) { return g->Cells(1, r) == QStringLiteral("Y"); };
    t.rowCaption = [](int r) { return QStringLiteral("Byte %1").arg(r - 1); };
    s.tables = {t};
    s.buttonCount = 4;
    s.gridEvents = false;
    s.insertChecksFirst = true;
    return s;
}

class TDemo : public TAccessTableForm {
public:
    TDemo() : TAccessTableForm(demoSpec(), nullptr) {}
    QList<bool> openings;

protected:
    void setLimits() override { limits_[0] = 100; }
    void opened(bool fileRead) override { openings << fileRead; }
};
}  // namespace

class AccessPattern : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = accessServices();
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("Demo.xml"));
        AccessServices& s = accessServices();
        s = AccessServices{};
        s.text = [](int n) { return QStringLiteral("<%1>").arg(n); };
        s.swCode = [] { return QStringLiteral("CODE"); };
        s.filePath = [this](AccessFile f) { return f == AccessFile::Diagnosis ? file : QString(); };
        s.insertRow = Grid_Insert_Row;
        s.deleteRow = Grid_Delete_Row;
        s.ipAddressNotValid = IP_Address_Not_Valid;
        w = std::make_unique<TDemo>();
        g = w->Grid(0);
    }
    void TearDown() override
    {
        w.reset();
        accessServices() = saved;
    }
    // Shows the window modally; `user` acts in it; answers go to the message boxes in order. Returns the
    // message boxes seen.
    QStringList show(const std::function<void()>& user, const QList<int>& answers = {})
    {
        testsupport::StrictScript s;
        QList<int> pending = answers;
        auto handler = [&](ModalRequest& r) {
            if (r.kind == ModalRequest::Form) {
                user();
                return int(mrCancel);
            }
            EXPECT_FALSE(pending.isEmpty()) << r.text.toStdString();
            return pending.isEmpty() ? int(mrCancel) : pending.takeFirst();
        };
        for (int i = 0; i <= answers.size(); ++i) s.Push(handler);
        w->ShowModal();
        QStringList log = s.Log();
        log.removeIf([](const QString& m) { return m.startsWith(QStringLiteral("form: ")); });
        return log;
    }

    AccessServices saved;
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TDemo> w;
    TAdvColumnGrid* g = nullptr;
};

TEST_F(AccessPattern, LayoutFollowsTheSpec)
{
    EXPECT_EQ(w->Caption(), QStringLiteral("<1>"));
    EXPECT_EQ(w->L_SW_Code->Caption(), QStringLiteral("CODE"));
    EXPECT_FALSE(w->Btn_OK->isHidden());
    EXPECT_FALSE(w->Btn_InsRow->isHidden());
    EXPECT_TRUE(w->Btn_CopyRow->isHidden());
    EXPECT_TRUE(w->Btn_PasteRow->isHidden());
    EXPECT_EQ(g->ColCount(), 5);
    EXPECT_EQ(g->NumHiddenColumns(), 1);
    EXPECT_EQ(g->Columns()[4]->Header(), QStringLiteral("<34>"));
    EXPECT_EQ(g->Columns()[3]->ComboItems().Count(), 2);
    EXPECT_EQ(g->Columns()[3]->Editor(), edComboList);
    EXPECT_FALSE(g->OnKeyPress);
    EXPECT_FALSE(g->OnGridHint);
    // Hints follow the real column: displayed column 4 is real column 5 behind the hidden one.
    QString h;
    w->sgaGridHint(g, 0, 4, h);
    EXPECT_EQ(h, QStringLiteral("<44>"));
    show([&] {
        EXPECT_EQ(g->Cells(0, 1), QStringLiteral("Byte 0"));
        EXPECT_EQ(g->Cells(0, 4), QStringLiteral("Byte 3"));
        EXPECT_EQ(w->PageControl1.get(), nullptr) << "one table has no page control";
        EXPECT_EQ(g->parentWidget(), w->P_Title->parentWidget()) << "the grid lies beside the panels";
    });
}

// Missing attributes with a default take it silently, the others are counted; the hidden column is loaded
// and saved with its row.
TEST_F(AccessPattern, DefaultsAndHiddenColumnsTravelThroughTheFile)
{
    testsupport::WriteAll(file, "<Demo_Root><Rules><row Enable=\"Y\" IP=\"10.0.0.1\" Topic=\"t1\"/>"
                                "<row Enable=\"N\" IP=\"bad\" Type=\"Register\" Limit=\"7\"/></Rules></Demo_Root>");
    const QStringList seen = show(
        [&] {
            EXPECT_EQ(g->Cells(3, 1), QStringLiteral("Coil"));
            EXPECT_EQ(g->Cells(4, 1), QStringLiteral("t1"));
            EXPECT_EQ(g->Cells(4, 2), QString());
            g->SetCells(5, 1, QStringLiteral("100"));
            w->Btn_OK->Click();
            EXPECT_EQ(w->ModalResult(), mrOk);
        },
        {mrOk});
    ASSERT_EQ(seen.size(), 1);
    // The warning's texts come from the text table (this test's table answers "<n>" for text n).
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("warning: <769>\n- <771>"))) << seen[0].toStdString();
    EXPECT_EQ(w->openings, QList<bool>{true});
    EXPECT_EQ(testsupport::ReadAll(file),
              QByteArray("<Demo_Root>\n  <Rules>\n"
                         "    <row Enable=\"Y\" IP=\"10.0.0.1\" Type=\"Coil\" Topic=\"t1\" Limit=\"100\" />\n"
                         "    <row Enable=\"N\" IP=\"bad\" Type=\"Register\" Topic=\"\" Limit=\"7\" />\n"
                         "  </Rules>\n</Demo_Root>\n<!--SW_VERSION = 9.9-->\n"));
}

// Only rows the filter accepts are checked; the window's own limit is inclusive and ends the message.
TEST_F(AccessPattern, TheRowFilterAndTheWindowsLimitsDriveTheCheck)
{
    const struct {
        const char* enable;
        const char* ip;
        const char* limit;
        QString message;
    } cases[] = {{"N", "10.1.1.1 ", "x", {}},
                 {"Y", "10.1.1.1 ", "1", QStringLiteral("<15>2<50>")},
                 {"Y", "10.1.1.1", "101", QStringLiteral("<15>2<51>100")},
                 {"Y", "10.1.1.1", "100", {}}};
    for (const auto& c : cases) {
        const QStringList seen = show(
            [&] {
                for (int r : {1, 2}) {
                    g->SetCells(1, r, r == 1 ? QStringLiteral("Y") : QString::fromLatin1(c.enable));
                    g->SetCells(2, r, r == 1 ? QStringLiteral("1.2.3.4") : QString::fromLatin1(c.ip));
                    g->SetCells(5, r, r == 1 ? QStringLiteral("0") : QString::fromLatin1(c.limit));
                }
                EXPECT_EQ(w->Controllo_dati(), c.message.isEmpty()) << c.ip;
            },
            c.message.isEmpty() ? QList<int>{} : QList<int>{mrOk});
        EXPECT_EQ(seen, c.message.isEmpty() ? QStringList{} : QStringList{QStringLiteral("error: ") + c.message}) << c.ip;
    }
    EXPECT_EQ(w->openings, (QList<bool>{false, false, false, false}));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(AccessPattern, InsertChecksTheNewRow)
{
    show([&] {
        g->SetCells(2, 1, QStringLiteral("1.1.1.1"));
        g->SetCells(4, 1, QStringLiteral("hidden"));
        g->SetRow(1);
        w->Btn_InsRow->Click();
        EXPECT_EQ(g->Cells(1, 1), QStringLiteral("Y"));
        EXPECT_EQ(g->Cells(2, 1), QString());
        EXPECT_EQ(g->Cells(4, 2), QStringLiteral("hidden")) << "the hidden column moves with its row";
    });
}

// The header-hint lists are the window's public texts: filled when the window is made and again at every
// language change, also while the window has never been built or shown.
TEST_F(AccessPattern, HintListsAreFilledAtCreationAndFollowTheLanguageBeforeTheWindowIsBuilt)
{
    TFSet_SDO_Server_Access server;
    TFSet_PDO_Access pdo;
    ASSERT_FALSE(server.Built());
    ASSERT_FALSE(pdo.Built());
    struct Case {
        const char* window;
        const QStringList& list;
    };
    const auto check = [&](const QString& format) {
        for (const Case& c : {Case{"SDO server read", server.Hint_Read}, Case{"SDO server write", server.Hint_Write},
                              Case{"PDO receive", pdo.Hint_Rece}, Case{"PDO transmit", pdo.Hint_Tran}}) {
            SCOPED_TRACE(c.window);
            ASSERT_FALSE(c.list.isEmpty());
            for (const QString& h : c.list) EXPECT_TRUE(QRegularExpression(format).match(h).hasMatch()) << h.toStdString();
        }
    };
    check(QStringLiteral("^<\\d+>$"));
    accessServices().text = [](int n) { return QStringLiteral("[%1]").arg(n); };
    server.Set_Lang();
    pdo.Set_Lang();
    check(QStringLiteral("^\\[\\d+\\]$"));
    EXPECT_FALSE(server.Built()) << "the language alone builds no window";
    // Built, the hint of data column 1 is the list's first entry.
    QString h;
    server.sgaGridHint(server.Grid(0), 0, 1, h);
    EXPECT_EQ(h, server.Hint_Read.first());
    EXPECT_FALSE(h.isEmpty());
}
