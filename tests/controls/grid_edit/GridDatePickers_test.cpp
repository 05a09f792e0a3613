// The check box of the grid's date and date-and-time editors, driven with real keys and clicks: Space or a
// click on the box clears the date and Enter then writes an empty cell; the next cell's date opens checked.
#include "controls/dropdown/DropDownTestKind.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/GridDatePickers.h"
#include "common/TestSupport.h"
#include "EditTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QLocale>
#include <QTest>

#include <functional>

namespace {

// A grid of 4 columns and 6 rows, editing on, in a shown window; the C locale's times and day-first dates.
class DateCheckGrid : public testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        win.resize(600, 260);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 520, 240);
        g->SetColCount(4);
        g->SetRowCount(6);
        g->SetColWidths(2, 200);
        ShowForEditing(win, *g, other);
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : g; }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // Opens the editor of kind K on (2, Row) holding Text.
    void open(TEditorType K, int Row, const QString& Text)
    {
        g->OnGetEditorType = [K](TObject*, int, int, TEditorType& e) { e = K; };
        g->SetCells(2, Row, Text);
        g->SetRow(Row);
        g->SetCol(2);
        g->SetFocus();
        key(Qt::Key_F2);
        QApplication::processEvents();
    }

    LocaleSettingsOverride locale{LocaleSettings{u'.', u',', u'/', u':', QStringLiteral("dd/MM/yyyy")}};
    QWidget win;
    TZurIrovodUdav* g = nullptr;
    QLineEdit* other = nullptr;
};

struct Case {
    const char* name;
    TEditorType kind;
    QString cell;
    QString nextCell;
    bool byClick;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

TCustomDateTimePicker* pickerOf(TZurIrovodUdav& g, TEditorType k)
{
    if (k == edDateTimeEdit) return g.DateAndTimePicker();
    return g.DateTimePicker();
}

}  // namespace

TEST_F(DateCheckGrid, AClearedCheckBoxWritesAnEmptyCellAndTheNextDateOpensChecked)
{
    const Case cases[] = {
        {"date by Space", edDateEdit, "05/03/2024", "07/03/2024", false},
        {"date by click", edDateEdit, "05/03/2024", "07/03/2024", true},
        {"up-down date by Space", edDateEditUpDown, "05/03/2024", "07/03/2024", false},
        {"date and time by Space", edDateTimeEdit, "05/03/2024 10:30:00", "07/03/2024 11:45:00", false},
        {"date and time by click", edDateTimeEdit, "05/03/2024 10:30:00", "07/03/2024 11:45:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomDateTimePicker* p = pickerOf(*g, c.kind);
        p->SetShowCheckbox(true);
        QStringList validated;
        g->OnCellValidate = [&](TObject*, int, int, QString& Value, bool&) { validated << Value; };
        open(c.kind, 1, c.cell);
        ASSERT_TRUE(p->isVisible());
        EXPECT_TRUE(p->Checked());
        if (c.byClick) clickAt(p, p->CheckBoxRect().center());
        else key(Qt::Key_Space);
        EXPECT_FALSE(p->Checked());
        ASSERT_TRUE(p->isVisible()) << "the edit goes on";
        key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(g->Cells(2, 1), QString()) << "no date: an empty cell";
        for (const QString& v : validated) EXPECT_EQ(v, QString()) << "the validation sees the empty value";

        // The editor is made once: the next cell's date is a date again.
        open(c.kind, 2, c.nextCell);
        ASSERT_TRUE(p->isVisible());
        EXPECT_TRUE(p->Checked());
        key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g->Cells(2, 2), c.nextCell);
        p->SetShowCheckbox(false);
        g->OnCellValidate = nullptr;
    }
}

TEST_F(DateCheckGrid, AnUncheckedTimeEditorStillStoresItsTime)
{
    // The check box is the date kinds' "no date"; the time kind stores its picker text either way.
    TCustomDateTimePicker* p = pickerOf(*g, edTimeEdit);
    p->SetShowCheckbox(true);
    open(edTimeEdit, 1, "10:30:00");
    ASSERT_TRUE(p->isVisible());
    key(Qt::Key_Space);
    EXPECT_FALSE(p->Checked());
    key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g->Cells(2, 1), "10:30:00");
    p->SetShowCheckbox(false);
}

TEST_F(DateCheckGrid, ScreenOfTheUncheckedDateEditorOverItsCell)
{
    g->DateTimePicker()->SetShowCheckbox(true);
    open(edDateEdit, 1, "05/03/2024");
    key(Qt::Key_Space);
    ASSERT_FALSE(g->DateTimePicker()->Checked());
    // The cell's font colour is the picker's own: unchecked, its fields still read grey.
    const QLineEdit* fields = g->DateTimePicker()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->palette().color(QPalette::Text), platform::ToQColor(clGrayText));
    testsupport::RenderToPng(&win, "grid_date_editor_unchecked");
    key(Qt::Key_Escape);
}
