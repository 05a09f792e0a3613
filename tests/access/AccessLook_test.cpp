// The look of every table window as it is shown: the fonts of the window, each grid, its fixed cells and
// column items, and the buttons; which windows can be maximized and how their tables grow. Each window is
// rendered for a look.
#include "access/AccessWindowSupport.h"

#include <QImage>

namespace {
// Compares every table window with its row in a table of expected faces and sizing. Each test
// takes one row, fetches the window through the row's function and, except for the find-bar test,
// shows it modally and inspects it from a callback whose mrCancel ends the showing. The fixture
// starts the program in a project first, so the windows are fetched only inside the test bodies.
struct FontCase {
    const char* name;
    // A function, not a pointer: the window's global is read when a test calls it, not when this
    // table is initialised.
    TAccessTableForm* (*form)();
    const char* window;  // the window's face
    const char* grid;    // the face of its grids, their fixed cells and column items
    bool maximizable;
};

// The byte_map row is the only one whose window and grid faces differ, so it is the one that shows
// which parts follow which. The names also end up in test names and picture names and must be
// unique.
const FontCase kFontCases[] = {
    {"sdo_server", []() -> TAccessTableForm* { return FSet_SDO_Server_Access; }, "Tahoma", "Tahoma", false},
    {"sdo_client", []() -> TAccessTableForm* { return FSet_SDO_Client_Access; }, "Tahoma", "Tahoma", false},
    {"pdo", []() -> TAccessTableForm* { return FSet_PDO_Access; }, "Tahoma", "Tahoma", false},
    {"byte_map", []() -> TAccessTableForm* { return FDNetS_ModBusS_Set_Access; }, "Verdana", "Tahoma", false},
    {"tcp_master", []() -> TAccessTableForm* { return FSetAccessTCP; }, "Verdana", "Verdana", true},
    {"diagnosis", []() -> TAccessTableForm* { return FDiagnosisModbusTCPMaster; }, "Verdana", "Verdana", false},
    {"modbus_master", []() -> TAccessTableForm* { return FSetAccess; }, "Verdana", "Verdana", true},
};

// Gives for example "Tahoma -11 bold". Only face, height and bold are in the text, so a difference
// in another style goes unnoticed.
std::string describe(const TFont& f)
{
    return QStringLiteral("%1 %2%3").arg(f.Name()).arg(f.Height()).arg(f.Style().Contains(fsBold) ? QStringLiteral(" bold") : QString()).toStdString();
}
}  // namespace

class AccessLook : public AppFixture, public ::testing::WithParamInterface<FontCase> {
protected:
    void SetUp() override
    {
        // This override replaces the base one, so the base set-up has to be called by hand, and
        // before the project is started.
        AppFixture::SetUp();
        StartInProject(QStringLiteral("P1"));
    }
};

TEST_P(AccessLook, WindowGridsFixedCellsAndButtonsTakeTheFacesOfTheirWindow)
{
    const FontCase& c = GetParam();
    TAccessTableForm* form = c.form();
    const QString window = QString::fromLatin1(c.window);
    const QString grid = QString::fromLatin1(c.grid);
    RunModal<TAccessTableForm>(
        form, [form] { form->ShowModal(); },
        [&](TAccessTableForm* f) {
            EXPECT_EQ(f->font().family(), window);
            // The same size reads as 11 in the Qt font and as -11 in the TFont heights checked
            // below.
            EXPECT_EQ(f->font().pixelSize(), 11);
            for (int t = 0; t < f->TableCount(); ++t) {
                TAdvColumnGrid* g = f->Grid(t);
                EXPECT_EQ(describe(g->Font()), (grid + QStringLiteral(" -11")).toStdString()) << "table " << t;
                EXPECT_EQ(describe(g->FixedFont()), (grid + QStringLiteral(" -11 bold")).toStdString()) << "table " << t;
                EXPECT_EQ(describe(g->ActiveCellFont()), (grid + QStringLiteral(" -11 bold")).toStdString()) << "table " << t;
                // Column items carry fonts of their own, so a right grid font does not prove
                // theirs.
                for (int col = 0; col < g->Columns().Count(); ++col) {
                    EXPECT_EQ(describe(g->Columns()[col]->Font()), (grid + QStringLiteral(" -11")).toStdString()) << t << "/" << col;
                    EXPECT_EQ(describe(g->Columns()[col]->HeaderFont()), (grid + QStringLiteral(" -11 bold")).toStdString())
                        << t << "/" << col;
                }
            }
            // Buttons take the window's face, not the grid's: in byte_map they are Verdana beside
            // Tahoma cells.
            for (TLbButton* b : {f->Btn_OK.get(), f->Btn_Cancel.get(), f->Btn_DelRow.get(), f->Btn_InsRow.get(), f->Btn_CopyRow.get(),
                                 f->Btn_PasteRow.get()})
                EXPECT_EQ(describe(b->Font()), (window + QStringLiteral(" -11")).toStdString()) << b->objectName().toStdString();
            for (int t = 0; t < f->TableCount(); ++t) {
                // A window with a single table may have no page control; its grid is then rendered
                // as it stands.
                if (f->PageControl1) f->PageControl1->SetActivePageIndex(t);
                const QString png = testsupport::RenderToPng(f, QStringLiteral("access_fonts_%1_%2").arg(QString::fromLatin1(c.name)).arg(t));
                // A null image means that the picture was not written or cannot be read. How it
                // looks is not judged here.
                EXPECT_FALSE(QImage(png).isNull());
            }
            return int(mrCancel);
        },
        {});
}

// A window with the maximize box can be maximized and sized: the title stays across the top, the buttons
// across the bottom, and the tables take the room between them. The others keep their size.
TEST_P(AccessLook, AMaximizableWindowGrowsItsTablesTheOthersKeepTheirSize)
{
    const FontCase& c = GetParam();
    TAccessTableForm* form = c.form();
    RunModal<TAccessTableForm>(
        form, [form] { form->ShowModal(); },
        [&](TAccessTableForm* f) {
            ShowOnScreen(f);
            EXPECT_EQ(f->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), c.maximizable);
            EXPECT_EQ(f->BorderIcons().Contains(biMaximize), c.maximizable);
            // Equal minimum and maximum sizes are what fixes a window's size in Qt.
            EXPECT_EQ(f->minimumSize() != f->maximumSize(), c.maximizable) << "a window of fixed size cannot be maximized";
            const QSize before = f->size();
            // Narrower but taller, so that the parts have to follow a shrinking and a growing side
            // at once. A fixed window clamps the request and keeps its size.
            f->resize(before.width() - 100, before.height() + 60);
            // Lets pending layout work run before any geometry is read.
            QCoreApplication::processEvents();
            // Fixed windows are done here; the checks below use PageControl1 without a null test.
            if (!c.maximizable) {
                EXPECT_EQ(f->size(), before);
                return int(mrCancel);
            }
            const int w = f->width(), h = f->height();
            EXPECT_EQ(w, before.width() - 100);
            EXPECT_EQ(h, before.height() + 60);
            EXPECT_EQ(f->P_Title->geometry(), QRect(0, 0, w, 69));
            EXPECT_EQ(f->P_Button->geometry(), QRect(0, h - 40, w, 40));
            // 109 is the title's 69 plus the buttons' 40. In a window 400 high the pages take 291
            // from y 69 and end at 360, where the buttons begin.
            EXPECT_EQ(f->PageControl1->geometry(), QRect(0, 69, w, h - 109));
            for (int t = 0; t < f->TableCount(); ++t) {
                // Each page is brought to the front before it is measured, since a hidden one may
                // still have its old size.
                f->PageControl1->SetActivePageIndex(t);
                QCoreApplication::processEvents();
                EXPECT_EQ(f->Grid(t)->size(), f->Sheet(t)->size()) << "the grid fills its sheet";
                // The floor works out at 198 pixels; the 109 in it is again the two panels.
                EXPECT_GT(f->Grid(t)->height(), 337 - 109 - 30) << "the grid grew with the window";
            }
            f->showMaximized();
            QCoreApplication::processEvents();
            EXPECT_EQ(f->PageControl1->width(), f->width());
            // QRect::bottom() is the last row inside the rectangle, so a panel that touches the
            // lower edge ends at height - 1, not at height.
            EXPECT_EQ(f->P_Button->geometry().bottom(), f->height() - 1);
            testsupport::RenderToPng(f, QStringLiteral("access_sized_%1").arg(QString::fromLatin1(c.name)));
            return int(mrCancel);
        },
        {});
}

TEST_P(AccessLook, TheTitlePanelHasNoBevel)
{
    TAccessTableForm* form = GetParam().form();
    RunModal<TAccessTableForm>(
        form, [form] { form->ShowModal(); },
        [&](TAccessTableForm* f) {
            ShowOnScreen(f);
            const QImage img = f->P_Title->grab().toImage();
            // Taken from the image and not from the panel, so the coordinates below stay right
            // when the screen scaling makes the picture larger than the widget.
            const int w = img.width(), h = img.height();
            // Each edge pixel against the background a few pixels inside, away from the labels.
            EXPECT_EQ(img.pixel(0, h / 2), img.pixel(4, h / 2)) << "left bevel";
            // A bevel would draw the outermost line lighter or darker than the face. In an image
            // 69 high the sides are sampled at row 34, and the bottom compares row 68 with row 64.
            EXPECT_EQ(img.pixel(w - 1, h / 2), img.pixel(w - 5, h / 2)) << "right bevel";
            EXPECT_EQ(img.pixel(w - 8, 0), img.pixel(w - 8, 4)) << "top bevel";
            EXPECT_EQ(img.pixel(w - 8, h - 1), img.pixel(w - 8, h - 5)) << "bottom bevel";
            return int(mrCancel);
        },
        {});
}

// Every grid of the window runs with the find bar's texts and font its form stores.
TEST_P(AccessLook, TheFindBarsHaveTheTextsTheFormStores)
{
    TAccessTableForm* f = GetParam().form();
    // Without a table the loop would check nothing and the test would pass.
    ASSERT_GT(f->TableCount(), 0);
    for (int t = 0; t < f->TableCount(); ++t) {
        SCOPED_TRACE(t);
        const TSearchFooter& s = f->Grid(t)->SearchFooter();
        // Pairs of the text found and the text wanted. The ampersand is part of the stored caption
        // and marks the shortcut letter.
        const std::pair<QString, QString> texts[] = {
            {s.FindNextCaption(), QStringLiteral("Find &next")},
            {s.FindPrevCaption(), QStringLiteral("Find &previous")},
            {s.MatchCaseCaption(), QStringLiteral("Match case")},
            {s.HighLightCaption(), QStringLiteral("Highlight")},
            {s.HintClose(), QStringLiteral("Close")},
            {s.HintFindNext(), QStringLiteral("Find next occurrence")},
            {s.HintFindPrev(), QStringLiteral("Find previous occurrence")},
            {s.HintHighlight(), QStringLiteral("Highlight occurrences")},
        };
        for (const auto& [got, want] : texts) EXPECT_EQ(got, want);
        EXPECT_EQ(s.Font().Name(), QStringLiteral("Tahoma"));
        EXPECT_EQ(s.Font().Height(), -11);
    }
}

// Seven rows and four tests make 28 runs, each named after its row, such as
// Windows/AccessLook.TheTitlePanelHasNoBevel/pdo.
INSTANTIATE_TEST_SUITE_P(Windows, AccessLook, ::testing::ValuesIn(kFontCases),
                         [](const ::testing::TestParamInfo<FontCase>& i) { return std::string(i.param.name); });
