// Every table window of the program typed into the moment it opens: the table has the focus and its current
// cell takes the first keys at once, as it does after a click, so nothing typed is lost. One window is rendered
// with the typed value in its cell.
#include "app/AppFixture.h"
#include "controls/grid_edit/AdvCGrid.h"

#include <QApplication>
#include <QImage>

namespace {

// A table window, the keys typed right after it opens and what its current cell then holds.
struct TypedCase {
    const char* name;
    TForm* (*form)();
    QString keys;  // typed one by one into the widget that has the focus; "\r" is Enter
    QString cell;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

// Keys as the user types them: each goes to whatever has the focus then (the table, then its editor); "\r" is
// Enter and "\t" Tab.
void typeIntoFocus(const QString& keys)
{
    for (const QChar c : keys) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        if (c == u'\r')
            QTest::keyClick(target, Qt::Key_Return);
        else if (c == u'\t')
            QTest::keyClick(target, Qt::Key_Tab);
        else
            QTest::keyClicks(target, QString(c));
    }
}

}  // namespace

class TableTypedAtOpening : public AppFixture, public ::testing::WithParamInterface<TypedCase> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartInProject(QStringLiteral("P1"));
    }
};

TEST_P(TableTypedAtOpening, TheFirstKeysGoIntoTheCurrentCell)
{
    const TypedCase& c = GetParam();
    TForm* form = c.form();
    RunModal<TForm>(
        form, [form] { form->ShowModal(); },
        [&](TForm* f) {
            ShowOnScreen(f);
            auto* g = dynamic_cast<TAdvColumnGrid*>(QApplication::focusWidget());
            EXPECT_NE(g, nullptr) << "the table has the focus";
            if (!g) return int(mrCancel);
            EXPECT_EQ(g->Col(), 1);
            EXPECT_EQ(g->Row(), 1);
            typeIntoFocus(c.keys);
            EXPECT_EQ(g->Cells(g->RealCol(), g->Row()), c.cell);
            EXPECT_FALSE(g->EditMode()) << "Enter ended the edit";
            EXPECT_EQ(QApplication::focusWidget(), g);
            f->hide();
            return int(mrCancel);
        },
        {});
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TableTypedAtOpening,
    ::testing::Values(TypedCase{"slave_list", []() -> TForm* { return FDeviceNetNetwork; }, "63\r", "63"},
                      TypedCase{"sdo_server", []() -> TForm* { return FSet_SDO_Server_Access; }, "0x2000\r", "0x2000"},
                      TypedCase{"sdo_client", []() -> TForm* { return FSet_SDO_Client_Access; }, "12\r", "12"},
                      TypedCase{"pdo", []() -> TForm* { return FSet_PDO_Access; }, "385\r", "385"},
                      TypedCase{"byte_map", []() -> TForm* { return FDNetS_ModBusS_Set_Access; }, "40\r", "40"},
                      TypedCase{"tcp_master", []() -> TForm* { return FSetAccessTCP; }, "10.0.0.7\r", "10.0.0.7"},
                      TypedCase{"diagnosis", []() -> TForm* { return FDiagnosisModbusTCPMaster; }, "5\r", "5"},
                      // The first cell is the Enable check box: Space switches it off.
                      TypedCase{"modbus_master", []() -> TForm* { return FSetAccess; }, " ", "N"}),
    [](const ::testing::TestParamInfo<TypedCase>& i) { return std::string(i.param.name); });

// The slave list right after three keys: the value stands in its cell, the cursor where it was.
TEST_F(TableTypedAtOpening, RendersTheSlaveListWithTheFirstValueTyped)
{
    RunModal<TFDeviceNetNetwork>(
        FDeviceNetNetwork, [] { FDeviceNetNetwork->ShowModal(); },
        [&](TFDeviceNetNetwork* f) {
            ShowOnScreen(f);
            typeIntoFocus(QStringLiteral("12\r"));
            EXPECT_EQ(f->sga->Cells(1, 1), QStringLiteral("12"));
            const QString png = testsupport::RenderToPng(f, QStringLiteral("slave_list_typed_at_opening"));
            EXPECT_FALSE(QImage(png).isNull());
            f->hide();
            return int(mrCancel);
        },
        {});
}

// "3 Tab 8 Tab 4" right after opening: Tab ends the edit with the 3 in its cell and goes on to the control that
// Tab reaches from the table without an editor, so neither 8 nor 4 is added to the cell.
TEST_F(TableTypedAtOpening, TabEndsTheEditAndGoesOnToTheNextControl)
{
    RunModal<TFDeviceNetNetwork>(
        FDeviceNetNetwork, [] { FDeviceNetNetwork->ShowModal(); },
        [&](TFDeviceNetNetwork* f) {
            ShowOnScreen(f);
            QTest::keyClick(f->sga, Qt::Key_Tab);
            QWidget* const next = QApplication::focusWidget();
            EXPECT_TRUE(next && next != f->sga && !f->sga->isAncestorOf(next)) << "Tab leaves the table";
            f->sga->SetFocus();
            typeIntoFocus(QStringLiteral("3\t"));
            EXPECT_FALSE(f->sga->EditMode());
            EXPECT_EQ(f->sga->Cells(1, 1), QStringLiteral("3"));
            EXPECT_EQ(QApplication::focusWidget(), next);
            typeIntoFocus(QStringLiteral("8\t4"));
            EXPECT_EQ(f->sga->Cells(1, 1), QStringLiteral("3"));
            EXPECT_EQ(f->sga->Cells(2, 1), QString());
            f->hide();
            return int(mrCancel);
        },
        {});
}
