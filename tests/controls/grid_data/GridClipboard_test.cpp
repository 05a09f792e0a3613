// The clipboard through Qt's real (offscreen, in-process) clipboard: the text form of a range and its
// reading (quotes, TABs and line breaks survive), the formats a copy offers, pastes of text from other
// programs, growth, insertion, read-only cells, the paste events and one undo step, the cell format between
// grids with its bounds, refused malformed blocks, cut, and the keyboard shortcuts.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_text.h"
#include "controls/foundation/BaseGrid_undo.h"
#include "controls/grid_data/GridCellStream.h"
#include "controls/grid_data/GridClipboard.h"
#include "controls/grid_data/OutsideReaders.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/Streams.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Every test shares this one clipboard, which is why the fixture below empties it before and after
// each test.
QClipboard* cb()
{
    return QGuiApplication::clipboard();
}

// A grid of 5 columns and 6 rows, one fixed of each, editing on, data cells "c,r".
template <class G = TZurIrovodUdav>
std::unique_ptr<G> makeGrid(int cols = 5, int rows = 6)
{
    // G may be a descendant of the grid, such as PasteRecorder, so the same filling serves both.
    // The caller owns the grid.
    auto g = std::make_unique<G>();
    g->SetColCount(cols);
    g->SetRowCount(rows);
    // The options are read into a local, changed and set back. Editing has to be on because a
    // paste into a grid without it writes nothing unless AllowClipboardAlways is set.
    auto o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    // Counting from 1 leaves the fixed row and the fixed column empty, so a copy of the whole grid
    // begins with a line of bare TABs and each further line begins with a TAB.
    for (int r = 1; r < rows; ++r)
        for (int c = 1; c < cols; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    return g;
}

// The texts of row r from column from to the last column, joined by bars. An empty cell leaves
// nothing between two bars, and a column the grid grew by shows as one more bar at the end:
// "old|old|old|old|" is four filled cells and an empty fifth.
QString row(TZurIrovodUdav& g, int r, int from = 1)
{
    QStringList out;
    for (int c = from; c < g.ColCount(); ++c) out << g.Cells(c, r);
    return out.join(u'|');
}

// Starts and leaves each test with an empty clipboard, so no test can pass or fail on what an
// earlier one copied.
class Clipboard : public testing::Test {
protected:
    void SetUp() override { cb()->clear(); }
    void TearDown() override { cb()->clear(); }
    void putText(const QString& t)
    {
        // The clipboard takes ownership of the mime data in setMimeData, so it is allocated here
        // and not deleted.
        auto* m = new QMimeData;
        m->setText(t);
        cb()->setMimeData(m);
    }
};

// ---- The text form ----

TEST_F(Clipboard, TextFormOfARangeQuotesWhatWouldMisSplit)
{
    struct Case {
        const char* name;
        QStringList cells;  // a, b, c, d of a 2 x 2 range
        bool excel;
        QString text;
    };
    // A value is quoted when it holds a TAB or a line break, and then its own quotes are doubled:
    // "x" CR LF y goes out as """x"" LF y". Inside the quotes CR LF and a lone CR both become LF,
    // while the rows themselves end in CR LF.
    const std::vector<Case> cases = {
        {"plain", {"a", "b", "c", "d"}, false, "a\tb\r\nc\td\r\n"},
        {"CR LF becomes one LF", {"x\r\ny", "b", "c", "d"}, false, "\"x\ny\"\tb\r\nc\td\r\n"},
        {"quotes alone are not quoted", {"say \"hi\"", "b", "c", "d"}, false, "say \"hi\"\tb\r\nc\td\r\n"},
        {"quote doubled in a quoted value", {"\"x\"\r\ny", "b", "c", "d"}, false, "\"\"\"x\"\"\ny\"\tb\r\nc\td\r\n"},
        {"TAB quoted", {"a\tb", "", "", "z"}, false, "\"a\tb\"\t\r\n\tz\r\n"},
        {"lone CR", {"p\rq", "b", "c", "d"}, false, "\"p\nq\"\tb\r\nc\td\r\n"},
        {"spreadsheet form: a plain cell keeps LF", {"x\r\ny", "b", "c", "d"}, true, "\"x\ny\"\tb\r\nc\td\r\n"},
    };
    for (const Case& k : cases) {
        // A new grid for each case, so that neither the cells nor the spreadsheet switch carry
        // over to the next.
        auto g = makeGrid();
        g->SetCells(1, 1, k.cells[0]);
        g->SetCells(2, 1, k.cells[1]);
        g->SetCells(1, 2, k.cells[2]);
        g->SetCells(2, 2, k.cells[3]);
        g->SetExcelClipboardFormat(k.excel);
        EXPECT_EQ(g->SelectionToText(TGridRect{1, 1, 2, 2}, false), k.text) << k.name;
    }
    auto g = makeGrid();
    EXPECT_EQ(g->SelectionToText(TGridRect{3, 4, 3, 4}, false), "3,4") << "one cell: no TAB, no line break";
}

// Plain multi-line cells used to go out with vertical tabs in the spreadsheet form: only a value whose
// line breaks come from stripped HTML or from a rich text saved as such (lines counted with multi-line cells
// on) takes them.
TEST_F(Clipboard, SpreadsheetFormPutsVerticalTabsOnlyWhereStrippedTextHasLineBreaks)
{
    // The outside reader is Python's csv module with its TAB dialect. Opening with newline=''
    // stops Python from translating line breaks before the reader sees them; otherwise the test
    // could not tell what the copy really wrote.
    static const char* script = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    print(json.dumps(list(csv.reader(f, dialect='excel-tab'))))
)";
    // One cell for each source of a line break: a stored CR LF, a lone CR, an HTML break and a
    // rich-text paragraph. The last cell has none and shows that its neighbours did not shift it.
    const QStringList cells = {"two\r\nlines", "lone\rcr", "<b>a</b><br>b", "{\\rtf1 p\\par q}", "one"};
    struct Case {
        bool excel, multiline;
        QStringList read;  // what the csv reader makes of each cell
    };
    const QStringList lf = {"two\nlines", "lone\ncr", "a\nb", "p\nq", "one"};
    // Vertical tabs need both switches, and even then just the third and fourth cells take them;
    // the first two hold real line breaks and keep LF.
    const std::vector<Case> cases = {
        {false, false, lf},
        {false, true, lf},
        {true, false, lf},
        {true, true, {"two\nlines", "lone\ncr", "a\vb", "p\vq", "one"}},
    };
    QTemporaryDir dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("excel %1, multi-line %2").arg(k.excel).arg(k.multiline).toStdString());
        // Six columns and three rows leave five data columns, one per value, and two data rows.
        // Row 2 keeps its "c,r" texts, which shows that the line breaks in row 1 did not split it
        // into more rows.
        auto g = makeGrid(6, 3);
        for (int c = 0; c < cells.size(); ++c) g->SetCells(c + 1, 1, cells[c]);
        // With the tags left out of the copy, "<b>a</b><br>b" goes out as two lines of text, the
        // case this test is about.
        g->Navigation().SetCopyHTMLTagsToClipboard(false);
        g->SetSaveWithRTF(true);
        g->SetExcelClipboardFormat(k.excel);
        g->SetMultilineCells(k.multiline);
        g->SetSelection(TGridRect{1, 1, 5, 2});
        g->CopySelectionToClipboard();
        const QString file = dir.filePath("clip.txt");
        outside::writeAll(file, cb()->mimeData()->text().toUtf8());
        const QList<QStringList> rows = outside::rowsOf(outside::runPython(script, {file}));
        // An assertion, since rows[0] and rows[1] are indexed next and a failed script or a
        // wrongly split text would give another number of rows.
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0], k.read) << QStringList(rows[0]).replaceInStrings("\v", "<VT>").join(u'|').toStdString();
        EXPECT_EQ(rows[1], (QStringList{"1,2", "2,2", "3,2", "4,2", "5,2"}));
        // Pasted back, every LF line break is CR LF again; a quoted vertical-tab value keeps its quotes.
        auto back = makeGrid(6, 3);
        // One selected cell is enough: the paste runs on from it to the right and down as far as
        // the text goes.
        back->SetSelection(TGridRect{1, 1, 1, 1});
        back->PasteSelectionFromClipboard();
        for (int c = 0; c < cells.size(); ++c) {
            const QString v = k.read[c];
            // The copy quotes a value with a vertical tab, but reading takes quotes off just where
            // they hold a TAB or a line break. So a VT b comes back with its quotes around it,
            // while "two LF lines" loses them and gets CR LF.
            EXPECT_EQ(back->Cells(c + 1, 1), v.contains(u'\v') ? u'"' + v + u'"' : QString(v).replace(u'\n', QStringLiteral("\r\n")));
        }
    }
}

TEST_F(Clipboard, TheTextFormHoldsWhatEachCellShowsAndSaves)
{
    // The grid class copies cells shown as stored from where they are stored; a descendant reads every cell
    // through its save text. Both give the same text whatever the cells hold or the grid shows.
    struct Descendant : TZurIrovodUdav {};
    // The setup takes the base class by reference, so one function prepares both the plain grid
    // and the descendant in exactly the same way.
    struct Case {
        const char* name;
        std::function<void(TZurIrovodUdav&)> setup;
    };
    const std::vector<Case> cases = {
        {"plain cells", [](TZurIrovodUdav&) {}},
        {"a merged cell", [](TZurIrovodUdav& g) { g.MergeCells(1, 1, 2, 2); }},
        {"check boxes", [](TZurIrovodUdav& g) {
             // The cell is emptied first, so the text copied for it cannot come from an old "2,2".
             g.SetCells(2, 2, QString());
             g.AddCheckBox(2, 2, true, false);
             g.AddCheckBox(3, 2, false, false);
         }},
        {"marked texts", [](TZurIrovodUdav& g) {
             g.SetCells(1, 1, QStringLiteral("<b>bold</b>"));
             g.SetCells(2, 1, EncodeWideCellText(QStringLiteral("w\u00e9de")));
             g.SetCells(3, 1, QStringLiteral("a|b{c"));
         }},
        {"the display event", [](TZurIrovodUdav& g) {
             g.OnGetDisplText = [](TObject*, int ACol, int ARow, QString& Value) {
                 if (ACol == 2) Value += QStringLiteral("+") + QString::number(ARow);
             };
         }},
        {"the save event", [](TZurIrovodUdav& g) {
             // The handler replaces the text of column 3 at saving time and leaves the stored cell
             // alone, so a copy taken straight from storage would differ here.
             g.OnSaveCell = [](TObject*, int ACol, int, QString& Value) {
                 if (ACol == 3) Value = QStringLiteral("saved");
             };
         }},
        {"formatted cells", [](TZurIrovodUdav& g) {
             g.SetCells(1, 2, QStringLiteral("1.5"));
             g.SetSaveVirtCells(true);
             g.OnGetFloatFormat = [](TObject*, int, int, bool& IsFloat, QString& Format) {
                 IsFloat = true;
                 Format = QStringLiteral("%.3f");
             };
         }},
        {"hidden rows and columns", [](TZurIrovodUdav& g) {
             g.HideRow(2);
             g.HideColumn(2);
         }},
        {"the group count", [](TZurIrovodUdav& g) {
             g.Grouping().SetShowGroupCount(true);
             g.AddNode(1, 3);
         }},
    };
    for (const Case& k : cases) {
        // The two grids have the same size and texts; what differs is their class, and so the way
        // their cells are read.
        auto plain = makeGrid();
        Descendant d;
        d.SetColCount(5);
        d.SetRowCount(6);
        for (int r = 1; r < 6; ++r)
            for (int c = 1; c < 5; ++c) d.SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        // The setup has to follow the filling, because several cases overwrite cells the filling
        // has written.
        k.setup(*plain);
        k.setup(d);
        // The range takes in the fixed row and column as well, so their cells are compared too.
        const TGridRect all{0, 0, plain->ColCount() - 1, plain->RowCount() - 1};
        EXPECT_EQ(plain->SelectionToText(all, false), d.SelectionToText(all, false)) << k.name;
    }
}

TEST_F(Clipboard, CopiedValuesPasteBackExactlyIntoAnotherGrid)
{
    // Eight values for the eight data rows of the grid. Each could be misread in its own way: a
    // quote at one end alone, an empty value, two line breaks in a row, or a bar at the start.
    const QStringList awkward = {"x\r\ny", "say \"hi\"", "a\tb", "\"lead", "trail\"", "", "two\r\n\r\nbreaks", "|plain"};
    auto src = makeGrid(3, 9);
    for (int i = 0; i < awkward.size(); ++i) src->SetCells(1, i + 1, awkward[i]);
    src->SetSelection(TGridRect{1, 1, 2, 8});
    src->CopySelectionToClipboard();
    auto dst = makeGrid(3, 9);
    dst->SetSelection(TGridRect{1, 1, 1, 1});
    dst->PasteSelectionFromClipboard();
    for (int i = 0; i < awkward.size(); ++i) {
        EXPECT_EQ(dst->Cells(1, i + 1), awkward[i]) << i;
        // The neighbour column would be the first to shift if a value in column 1 were split at
        // its own TAB or line break.
        EXPECT_EQ(dst->Cells(2, i + 1), src->Cells(2, i + 1)) << i;
    }
}

TEST_F(Clipboard, TextFromOtherProgramsIsSplitByTheSpreadsheetRules)
{
    struct Case {
        const char* name;
        QString text;
        std::vector<QStringList> rows;  // from (1, 1)
    };
    // A quote opens a value just at its start and closes it just before a separator or the end;
    // elsewhere it is ordinary text. So 5" disk keeps its quote, and "a"b is taken as it stands
    // because a b follows the second quote. A LF inside accepted quotes is stored as CR LF.
    const std::vector<Case> cases = {
        {"TSV with a quoted line break", "a\t\"b\nc\"\td\r\ne\tf\tg\r\n", {{"a", "b\r\nc", "d"}, {"e", "f", "g"}}},
        {"LF-only lines", "1\t2\n3\t4\n", {{"1", "2", ""}, {"3", "4", ""}}},
        {"quote inside a value stays", "5\" disk\tx", {{"5\" disk", "x", ""}}},
        {"unclosed quote taken as it stands", "\"abc\tdef", {{"\"abc", "def", ""}}},
        {"quote not before a separator", "\"a\"b\tc", {{"\"a\"b", "c", ""}}},
        {"empty values keep their places", "\t\tz", {{"", "", "z"}}},
    };
    for (const Case& k : cases) {
        auto g = makeGrid(4, 4);
        // The cells are emptied so that places the text does not reach compare as empty, not as
        // "c,r".
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 4; ++c) g->SetCells(c, r, QString());
        int cols = 0, rows = 0;
        // cols and rows are filled in by the paste; this test looks at the cells alone.
        g->PasteText(1, 1, cols, rows, k.text);
        for (std::size_t r = 0; r < k.rows.size(); ++r) EXPECT_EQ(row(*g, int(r) + 1), k.rows[r].join(u'|')) << k.name;
    }
}

// Only text, rich text and the cell format are pasted: HTML without text pastes nothing.
TEST_F(Clipboard, HtmlWithoutTextPastesNothing)
{
    // The clipboard gets an HTML form and no plain text set beside it.
    auto* m = new QMimeData;
    m->setHtml("<html><body><table><tr><td>a</td><td>b</td></tr></table></body></html>");
    cb()->setMimeData(m);
    auto g = makeGrid();
    g->SetSelection(TGridRect{2, 2, 2, 2});
    g->PasteSelectionFromClipboard();
    // Row 2 still has its first texts, so neither a nor b has arrived.
    EXPECT_EQ(row(*g, 2), "1,2|2,2|3,2|4,2");
}

TEST_F(Clipboard, PasteCountsValuesAndReportsTheShape)
{
    struct Case {
        QString text;
        int n, cols, rows;
    };
    // The empty rest after a final line break counts as a value and as a line, so "a CR LF" gives
    // 2 values in 2 rows. The column count is that of the last line, not of the widest: a TAB b CR
    // LF c reports 1 column although its first line has two.
    const std::vector<Case> cases = {
        {"a", 1, 1, 1}, {"a\r\n", 2, 1, 2}, {"a\r\nb\r\n", 3, 1, 3}, {"a\tb", 2, 2, 1}, {"a\tb\r\nc", 3, 1, 2},
    };
    for (const Case& k : cases) {
        auto g = makeGrid();
        int cols = 0, rows = 0;
        EXPECT_EQ(g->PasteText(1, 1, cols, rows, k.text), k.n) << k.text.toStdString();
        EXPECT_EQ(cols, k.cols) << k.text.toStdString();
        EXPECT_EQ(rows, k.rows) << k.text.toStdString();
    }
}

// ---- Formats ----

TEST_F(Clipboard, CopyOffersTextRichTextAndCellsAsSwitched)
{
    auto g = makeGrid();
    // A rich-text cell in the corner of the selection; without it there would be nothing to offer
    // as text/rtf below.
    g->SetCells(1, 1, "{\\rtf1 hello}");
    g->SetSelection(TGridRect{1, 1, 2, 2});
    // The first copy is made with both switches as a new grid has them, which shows that rich text
    // and cells have to be asked for.
    g->CopySelectionToClipboard();
    const QMimeData* m = cb()->mimeData();
    EXPECT_TRUE(m->hasText());
    EXPECT_FALSE(m->hasHtml()) << "a copy carries no HTML";
    EXPECT_FALSE(m->hasFormat("text/rtf"));
    EXPECT_FALSE(m->hasFormat(gridclip::cellsMime()));

    g->Navigation().SetAllowRTFClipboard(true);
    g->Navigation().SetAllowFmtClipboard(true);
    g->CopySelectionToClipboard();
    // The mime data is fetched again because the second copy replaced what the clipboard held, and
    // the earlier pointer must not be used after that.
    m = cb()->mimeData();
    EXPECT_EQ(m->text(), "hello\t2,1\r\n1,2\t2,2\r\n") << "a rich-text cell as its plain text";
    EXPECT_EQ(m->data("text/rtf"), QByteArray("{\\rtf1 hello}"));
    EXPECT_TRUE(m->hasFormat(gridclip::cellsMime()));
    EXPECT_FALSE(m->hasHtml());
}

// The two further formats are added to what the clipboard holds, each on its own.
TEST_F(Clipboard, CellFormatAndRichTextAreAddedToTheClipboard)
{
    auto g = makeGrid();
    g->SetCells(2, 2, "{\\rtf1 two}");
    auto* m = new QMimeData;
    // This text stands for what another copy left behind. Both calls below have to add to it and
    // not replace it.
    m->setText("kept");
    cb()->setMimeData(m);
    g->CopyCellAsRTF(1, 1);
    EXPECT_FALSE(cb()->mimeData()->hasFormat("text/rtf")) << "a cell without rich text adds nothing";
    g->CopyCellAsRTF(2, 2);
    g->CopyRectAsCells(TGridRect{1, 1, 2, 2});
    EXPECT_EQ(cb()->mimeData()->text(), "kept");
    EXPECT_EQ(cb()->mimeData()->data("text/rtf"), QByteArray("{\\rtf1 two}"));
    ASSERT_TRUE(cb()->mimeData()->hasFormat(gridclip::cellsMime()));
    // The clipboard now holds "kept" as text beside the cells. The target receives the cells, so
    // the cell format is the one chosen; cell (2, 2) arrives at (3, 4) with its rich-text source
    // intact.
    auto dst = makeGrid();
    dst->Navigation().SetAllowFmtClipboard(true);
    dst->SetSelection(TGridRect{2, 3, 2, 3});
    dst->PasteSelectionFromClipboard();
    EXPECT_EQ(row(*dst, 3), "1,3|1,1|2,1|4,3");
    EXPECT_EQ(row(*dst, 4), "1,4|1,2|{\\rtf1 two}|4,4");
}

TEST_F(Clipboard, HtmlCopyPutsTheTextFormAsPlainTextNotTheHtml)
{
    auto g = makeGrid(3, 3);
    g->CopyToClipBoardAsHTML();
    const QMimeData* m = cb()->mimeData();
    // The whole grid's HTML export: its style block, and the cells.
    const QString html = m->html();
    // Just the part before the end of the style block is compared with the grid's own export; the
    // cells are checked on the next line.
    EXPECT_EQ(html.section("</style>", 0, 0), g->SaveToHTMLString(QString()).section("</style>", 0, 0));
    EXPECT_TRUE(html.contains(">1,1</font></td>")) << html.toStdString();
    // The plain text covers the whole 3 by 3 grid. Its fixed row is empty, hence a first line of
    // two TABs, and each later line begins with the TAB after the empty fixed cell.
    EXPECT_EQ(m->text(), "\t\t\r\n\t1,1\t2,1\r\n\t1,2\t2,2\r\n");
}

// ---- Paste rules ----

TEST_F(Clipboard, GrowthFollowsTheSwitches)
{
    struct Case {
        bool colGrow, rowGrow;
        int cols, rows;
    };
    // The paste is three values wide and two lines high and starts at (3, 5), so it needs columns
    // 3 to 5 and rows 5 and 6. A grid of 5 by 6 ends at column 4 and row 5, so it grows to 6 by 7,
    // or drops what does not fit where growth is off.
    for (const Case& k : {Case{true, true, 6, 7}, Case{false, false, 5, 6}, Case{true, false, 6, 6}}) {
        auto g = makeGrid();
        g->Navigation().SetAllowClipboardColGrow(k.colGrow);
        g->Navigation().SetAllowClipboardRowGrow(k.rowGrow);
        int cols = 0, rows = 0;
        g->PasteText(3, 5, cols, rows, "p\tq\tr\r\ns\tt\tu");
        EXPECT_EQ(g->ColCount(), k.cols);
        EXPECT_EQ(g->RowCount(), k.rows);
        EXPECT_EQ(g->Cells(3, 5), "p");
        EXPECT_EQ(g->Cells(4, 5), "q");
        // Column 5 and row 6 exist just in the cases that grew, so they are read under the same
        // condition.
        if (k.colGrow) EXPECT_EQ(g->Cells(5, 5), "r");
        if (k.rowGrow) EXPECT_EQ(g->Cells(4, 6), "t");
    }
}

TEST_F(Clipboard, InsertModeInsertsOneRowPerPastedLineBeforeWriting)
{
    auto g = makeGrid();
    g->Navigation().SetClipboardPasteAction(paInsert);
    int cols = 0, rows = 0;
    // The text ends in a line break, yet two rows are inserted, not three: 6 rows become 8, and
    // the old row 2 moves to row 4.
    g->PasteText(1, 2, cols, rows, "n1\r\nn2\r\n");
    EXPECT_EQ(g->RowCount(), 8);
    EXPECT_EQ(g->Cells(1, 2), "n1");
    EXPECT_EQ(g->Cells(1, 3), "n2");
    EXPECT_EQ(g->Cells(1, 4), "1,2");
}

TEST_F(Clipboard, ReadOnlyCellsEventsAndUndoOfATextPaste)
{
    auto g = makeGrid();
    TAdvGridUndoRedo undo;
    undo.SetGrid(g.get());
    g->SetUndoRedo(&undo);
    g->SetReadOnly(2, 1, true);
    // The value comes by reference, so the handler can change what is written as well as refuse a
    // cell.
    g->OnClipboardBeforePasteCell = [](TObject*, int c, int, QString& v, bool& allow) {
        if (c == 3) allow = false;
        v = v.toUpper();
    };
    std::vector<QString> after;
    g->OnClipboardAfterPasteCell = [&](TObject*, int, int, const QString& v) { after.push_back(v); };
    putText("a\tb\tc\td");
    g->SetSelection(TGridRect{1, 1, 1, 1});
    g->PasteSelectionFromClipboard();
    // Column 2 is read-only and column 3 is refused by the handler, yet d still lands in column 4:
    // a skipped cell uses up its value and does not shift the rest.
    EXPECT_EQ(row(*g, 1), "A|2,1|3,1|D");
    // The event after a paste comes for the cells that were written, with the text as the first
    // handler changed it.
    EXPECT_EQ(after, (std::vector<QString>{"A", "D"}));
    undo.Undo();
    EXPECT_EQ(row(*g, 1), "1,1|2,1|3,1|4,1") << "the paste is one undo step";
    // The undo object is declared after the grid and so is destroyed before it; the grid must let
    // go of it first.
    g->SetUndoRedo(nullptr);
}

TEST_F(Clipboard, AGridThatAllowsNoEditingTakesNothingUnlessAlwaysIsOn)
{
    auto g = makeGrid();
    auto o = g->Options();
    o.Exclude(Grids::goEditing);
    g->SetOptions(o);
    int cols = 0, rows = 0;
    EXPECT_EQ(g->PasteText(1, 1, cols, rows, "z"), 0);
    EXPECT_EQ(g->Cells(1, 1), "1,1");
    // This switch overrides both barriers, the missing editing option and the read-only mark set
    // on the next line.
    g->Navigation().SetAllowClipboardAlways(true);
    g->SetReadOnly(1, 1, true);
    EXPECT_EQ(g->PasteText(1, 1, cols, rows, "z"), 1);
    EXPECT_EQ(g->Cells(1, 1), "z");
}

// ---- The cell format ----

class CellFormat : public Clipboard {
protected:
    void SetUp() override
    {
        // The base step has to come first, since it empties the clipboard and would otherwise wipe
        // out the copy made below.
        Clipboard::SetUp();
        src = makeGrid();
        dst = makeGrid();
        // The source offers the cell format just with this switch on, and the target has it on as
        // well.
        for (auto* g : {src.get(), dst.get()}) g->Navigation().SetAllowFmtClipboard(true);
        src->GetCellProperties(2, 2)->SetFontColor(0x0000FF);
        src->SetSelection(TGridRect{1, 1, 2, 2});
        src->CopySelectionToClipboard();
        // The target's data cells all get the same text, so any cell a paste has changed stands
        // out. Its fixed cells stay empty.
        for (int r = 1; r < 6; ++r)
            for (int c = 1; c < 5; ++c) dst->SetCells(c, r, "old");
    }
    std::unique_ptr<TZurIrovodUdav> src, dst;
};

TEST_F(CellFormat, TravelsWithPropertiesAndTakesPrecedenceOverText)
{
    dst->SetSelection(TGridRect{2, 3, 2, 3});
    dst->PasteSelectionFromClipboard();
    EXPECT_EQ(row(*dst, 3), "old|1,1|2,1|old");
    EXPECT_EQ(row(*dst, 4), "old|1,2|2,2|old");
    // The copy offers text as well, with the same values, so the texts alone would not show which
    // form was pasted. The font colour does, because plain text cannot carry it: (2, 2) of the
    // source lands at (3, 4).
    ASSERT_TRUE(dst->HasCellProperties(3, 4));
    EXPECT_EQ(dst->GetCellProperties(3, 4)->FontColor(), 0x0000FFu);
}

// The cell format is loaded as it comes: no per-cell paste events; read-only cells keep theirs.
TEST_F(CellFormat, HonoursReadOnlyCellsAndUndoWithoutPerCellEvents)
{
    TAdvGridUndoRedo undo;
    undo.SetGrid(dst.get());
    dst->SetUndoRedo(&undo);
    // This cell lies inside the pasted area of columns 2 and 3 and rows 3 and 4, where the
    // source's "2,1" would go.
    dst->SetReadOnly(3, 3, true);
    int events = 0;
    // The handler refuses every cell, so if the cell format consulted it, the texts below would
    // still read "old" besides the count being wrong.
    dst->OnClipboardBeforePasteCell = [&](TObject*, int, int, QString&, bool& allow) {
        ++events;
        allow = false;
    };
    dst->OnClipboardAfterPasteCell = [&](TObject*, int, int, const QString&) { ++events; };
    dst->SetSelection(TGridRect{2, 3, 2, 3});
    dst->PasteSelectionFromClipboard();
    EXPECT_EQ(row(*dst, 3), "old|1,1|old|old") << "the read-only cell keeps its text";
    EXPECT_EQ(row(*dst, 4), "old|1,2|2,2|old");
    EXPECT_TRUE(dst->ReadOnly(3, 3)) << "and its properties";
    EXPECT_EQ(events, 0);
    // A single Undo takes back the whole block, both rows of it.
    undo.Undo();
    EXPECT_EQ(row(*dst, 3), "old|old|old|old");
    EXPECT_EQ(row(*dst, 4), "old|old|old|old");
    dst->SetUndoRedo(nullptr);
}

TEST_F(CellFormat, AWholeGridStreamPastesAsARectangleWithoutClearingTheTarget)
{
    auto whole = makeGrid(3, 3);
    // Without fixed cells the whole grid is data, but its first row and column are still empty,
    // since makeGrid filled from (1, 1).
    whole->SetFixedRows(0);
    whole->SetFixedCols(0);
    whole->Navigation().SetAllowFmtClipboard(true);
    whole->CopyToClipBoard();
    dst->SetSelection(TGridRect{3, 4, 3, 4});
    dst->PasteSelectionFromClipboard();
    // The block is 3 by 3 and starts at (3, 4), so it reaches column 5 and row 6, one beyond the
    // target's last column and row.
    EXPECT_EQ(dst->ColCount(), 6);
    EXPECT_EQ(row(*dst, 1), "old|old|old|old|") << "nothing outside the block is cleared";
    // The empty place in column 3 is the block's own empty first column, written over "old";
    // columns 1 and 2 lie outside the block and keep their text.
    EXPECT_EQ(row(*dst, 5), "old|old||1,1|2,1");
    EXPECT_EQ(row(*dst, 6), "|||1,2|2,2") << "a row the grid grew by";
}

TEST_F(CellFormat, OversizeAndMalformedBlocksChangeNothing)
{
    // A snapshot of each cell, the fixed column included, with the grid's size, so growth without
    // any written text is noticed too.
    const auto state = [&] {
        QStringList s;
        for (int r = 0; r < dst->RowCount(); ++r) s << row(*dst, r, 0);
        return s.join(u'/') + QStringLiteral(" %1x%2").arg(dst->ColCount()).arg(dst->RowCount());
    };
    const QString start = state();
    // A real stream of one row of 20,000 cells: more columns than a paste may grow to.
    auto wide = std::make_unique<TZurIrovodUdav>();
    wide->SetColCount(20000);
    wide->SetRowCount(1);
    const QByteArray wideStream = TGridCellStream(*wide, 0).saveRectBytes(TGridRect{0, 0, 19999, 0});
    // The block that SetUp copied. It has to be read here, before the loop puts other data on the
    // clipboard.
    const QByteArray good = cb()->mimeData()->data(gridclip::cellsMime());
    QByteArray truncated = good;
    truncated.chop(5);
    QByteArray lying = good;
    lying[8] = char(0xFF);  // the stream length claims more than the block holds
    lying[9] = char(0xFF);
    // A piece of the good block is wrapped again in a proper envelope. The envelope therefore
    // agrees with its content, and the fault shows up just when the cells are read, which is why
    // this case raises while the other broken blocks are quietly refused.
    QByteArray headerOnly = gridclip::wrapCells(good.mid(20, 60), gridclip::gridIdentity(nullptr));
    struct Case {
        const char* name;
        QByteArray block;
        bool raises;
    };
    const std::vector<Case> cases = {
        {"a million columns' worth is refused", gridclip::wrapCells(wideStream, {}), false},
        {"truncated envelope", truncated, false},
        {"length beyond the block", lying, false},
        {"stream cut short inside", headerOnly, true},
        {"no envelope at all", QByteArray("garbage"), false},
    };
    for (const Case& k : cases) {
        auto* m = new QMimeData;
        // No text is offered beside the block, so a refused block cannot be replaced by a paste of
        // text.
        m->setData(gridclip::cellsMime(), k.block);
        cb()->setMimeData(m);
        dst->SetSelection(TGridRect{1, 1, 1, 1});
        bool raised = false;
        try {
            dst->PasteSelectionFromClipboard();
        } catch (const std::exception&) {
            raised = true;
        }
        EXPECT_EQ(raised, k.raises) << k.name;
        // Checked for the raising case as well: an error in the middle of reading must leave the
        // cells and the size as they were.
        EXPECT_EQ(state(), start) << k.name;
    }
}

// ---- Cut ----

// A grid that records what CellsPasted is told.
class PasteRecorder : public TZurIrovodUdav {
public:
    // Notes each call as "(origin) left,top-right,bottom operation"; an operation other than coCut
    // is written as copy.
    void CellsPasted(TPoint Origin, const TGridRect& Rect, TClipOperation LastOp) override
    {
        calls << QStringLiteral("(%1,%2) %3,%4-%5,%6 %7")
                     .arg(Origin.X)
                     .arg(Origin.Y)
                     .arg(Rect.Left)
                     .arg(Rect.Top)
                     .arg(Rect.Right)
                     .arg(Rect.Bottom)
                     .arg(LastOp == coCut ? "cut" : "copy");
        // The inherited step has to run too, because it marks the pasted rows modified, which a
        // later part of the test relies on.
        TZurIrovodUdav::CellsPasted(Origin, Rect, LastOp);
    }
    QStringList calls;
};

std::unique_ptr<PasteRecorder> makeRecorder()
{
    auto g = makeGrid<PasteRecorder>();
    g->Navigation().SetAllowFmtClipboard(true);
    return g;
}

TEST_F(Clipboard, CellsPastedTellsWhereTheCellsCameFromAndTheLastOperation)
{
    auto a = makeRecorder();
    auto b = makeRecorder();
    // Cells copied from the same grid: the range's top-left and the copy.
    a->SetSelection(TGridRect{1, 1, 2, 2});
    // The origin told to the grid is the corner of this range, (1, 1), and the 2 by 2 block pasted
    // at (3, 3) ends at (4, 4).
    a->CopySelectionToClipboard();
    a->SetSelection(TGridRect{3, 3, 3, 3});
    a->PasteSelectionFromClipboard();
    // Into another grid: no origin; the last operation is the target's own.
    b->SetSelection(TGridRect{1, 4, 1, 4});
    // The clipboard still holds the cells of the other grid, so the origin is (-1, -1).
    b->PasteSelectionFromClipboard();
    // After a cut of the same grid.
    a->SetSelection(TGridRect{2, 4, 2, 4});
    a->CutSelectionToClipboard();
    a->SetSelection(TGridRect{1, 1, 1, 1});
    a->PasteSelectionFromClipboard();
    EXPECT_EQ(a->calls, QStringList({"(1,1) 3,3-4,4 copy", "(2,4) 1,1-1,1 cut"}));
    EXPECT_EQ(b->calls, QStringList({"(-1,-1) 1,4-2,5 copy"}));
    // The first paste touched columns 3 and 4 alone, so (2, 4) still held its own text when it was
    // cut.
    EXPECT_EQ(a->Cells(1, 1), "2,4");

    // A text paste reports the written area with the grid's last copied range.
    int cols = 0, rows = 0;
    a->calls.clear();
    // The second line has one value, yet the area reported is the full rectangle, 2,2 to 3,3.
    // Origin and operation are left from the cut above, although this text did not come from it.
    a->PasteText(2, 2, cols, rows, "x\ty\r\nz");
    EXPECT_EQ(a->calls, QStringList({"(2,4) 2,2-3,3 cut"}));

    // The grid's own step marks the pasted rows modified.
    b->ShowModified().SetEnabled(true);
    b->PasteText(1, 2, cols, rows, "p\r\nq");
    EXPECT_FALSE(b->RowModified(1));
    EXPECT_TRUE(b->RowModified(2));
    EXPECT_TRUE(b->RowModified(3));
    EXPECT_FALSE(b->RowModified(4));
}

TEST(TextDimensions, WidestLineInValuesAndRowExtent)
{
    struct Case {
        const char* text;
        int cols, rows;
    };
    // Cols is the number of values in the widest line. Rows is an extent, one less than the number
    // of lines that hold something: neither a closing line break nor an empty line between two
    // others adds to it. Quotes do not join lines here, so "x CR LF y" TAB z CR LF w counts as
    // three lines and gives 2.
    const std::vector<Case> cases = {
        {"", 1, 0},
        {"a", 1, 0},
        {"a\tb\tc", 3, 0},
        {"a\r\nb", 1, 1},
        {"a\r\nb\r\n", 1, 1},
        {"a\tb\r\nc\r\nd\te\tf\r\n", 3, 2},
        {"a\r\n\r\nb", 1, 1},
        {"a\nb\nc", 1, 2},
        {"\"x\r\ny\"\tz\r\nw", 2, 2},
    };
    TZurIrovodUdav g;
    for (const Case& k : cases) {
        TTextDims d;
        // A value no case expects, so a result left unset cannot pass for a right one.
        d.Cols = d.Rows = -7;
        g.GetTextDimensions(QString::fromUtf8(k.text), d);
        EXPECT_EQ(d.Cols, k.cols) << k.text;
        EXPECT_EQ(d.Rows, k.rows) << k.text;
    }
}

TEST_F(Clipboard, CutLeavesReadOnlyCellsAndTheirPropertiesAndIsOneUndoStep)
{
    auto g = makeGrid();
    g->Navigation().SetAllowFmtClipboard(true);
    TAdvGridUndoRedo undo;
    undo.SetGrid(g.get());
    g->SetUndoRedo(&undo);
    // The read-only cell lies inside the range that is cut, so one cut has both kinds of cells to
    // deal with.
    g->SetReadOnly(2, 1, true);
    g->GetCellProperties(1, 1)->SetFontColor(0x00FF00);
    g->SetSelection(TGridRect{1, 1, 2, 2});
    g->CutSelectionToClipboard();
    EXPECT_EQ(row(*g, 1), "|2,1|3,1|4,1");
    EXPECT_EQ(row(*g, 2), "||3,2|4,2");
    EXPECT_TRUE(g->ReadOnly(2, 1)) << "a read-only cell keeps its properties";
    EXPECT_FALSE(g->HasCellProperties(1, 1)) << "a cleared cell's properties travelled with the cut";
    EXPECT_EQ(g->ClipLastOp(), coCut);
    // The read-only cell is left in the grid but still goes out with the copy.
    EXPECT_TRUE(cb()->mimeData()->text().startsWith("1,1\t2,1"));
    undo.Undo();
    EXPECT_EQ(row(*g, 1), "1,1|2,1|3,1|4,1");
    EXPECT_EQ(row(*g, 2), "1,2|2,2|3,2|4,2");
    g->SetUndoRedo(nullptr);
}

// A program that saves only the changed rows must not see rows marked for a column cut away.
TEST_F(Clipboard, CuttingDisjunctColumnsEmptiesThemAndMarksNoRowModified)
{
    auto g = makeGrid();
    g->ShowModified().SetEnabled(true);
    g->MouseActions().SetDisjunctColSelect(true);
    g->SetColSelect(2, true);
    g->SetColSelect(4, true);
    // The selection is a single cell of column 2, yet the cut empties columns 2 and 4 over all
    // data rows: the marked columns decide, not the selected range.
    g->SetSelection(TGridRect{2, 1, 2, 1});
    g->CutSelectionToClipboard();
    for (int r = 1; r < g->RowCount(); ++r) {
        // One arg fills both places marked %1, so row 3 is expected as "1,3||3,3|".
        EXPECT_EQ(row(*g, r), QStringLiteral("1,%1||3,%1|").arg(r)) << r;
        EXPECT_FALSE(g->RowModified(r)) << "row " << r;
    }
    EXPECT_EQ(g->ClipLastOp(), coCut);
    // Disjunct rows still mark the rows they clear.
    auto h = makeGrid();
    h->ShowModified().SetEnabled(true);
    h->MouseActions().SetDisjunctRowSelect(true);
    h->SetRowSelect(3, true);
    // As above, the selection is one cell, but the cut clears the whole of the marked row.
    h->SetSelection(TGridRect{1, 3, 1, 3});
    h->CutSelectionToClipboard();
    EXPECT_EQ(row(*h, 3), "|||");
    EXPECT_TRUE(h->RowModified(3));
    EXPECT_FALSE(h->RowModified(2));
}

TEST_F(Clipboard, CutOfAnAllReadOnlyGridStillCopies)
{
    auto g = makeGrid(3, 3);
    auto o = g->Options();
    // Without the editing option no cell may be changed, so the cut comes down to a copy.
    o.Exclude(Grids::goEditing);
    g->SetOptions(o);
    g->CutToClipboard();
    EXPECT_EQ(row(*g, 1), "1,1|2,1");
    EXPECT_TRUE(cb()->mimeData()->text().contains("1,1\t2,1"));
}

TEST_F(Clipboard, SetSelectionAsTextWritesRawAndGrows)
{
    auto g = makeGrid(3, 3);
    g->SetReadOnly(1, 1, true);
    g->SetSelection(TGridRect{1, 1, 1, 1});
    g->SetSelectionAsText("a\tb\tc\r\nd");
    // The three values of the first line need columns 1 to 3, so the grid grows from 3 to 4
    // columns without any growth switch being set. The two lines fit in rows 1 and 2.
    EXPECT_EQ(g->ColCount(), 4);
    EXPECT_EQ(g->RowCount(), 3);
    // The a has gone into the read-only cell: this way of writing does not ask for permission.
    EXPECT_EQ(row(*g, 1), "a|b|c");
    // The second line has one value, so "2,2" stays and the new column is empty.
    EXPECT_EQ(row(*g, 2), "d|2,2|");
    // The selection is still the one cell it was, not the area just written.
    EXPECT_EQ(g->GetSelectionAsText(), "a");
}

// The cut of the saved area empties the editable cells but is no undo step; the cut of the selection is.
TEST_F(Clipboard, TheCutOfTheWholeAreaIsNoUndoStep)
{
    auto g = makeGrid(3, 3);
    TAdvGridUndoRedo undo;
    undo.SetGrid(g.get());
    g->SetUndoRedo(&undo);
    g->CutToClipboard();
    EXPECT_EQ(row(*g, 1), "|");
    // The copy is taken before the cells are emptied, so it has all the texts, with the empty
    // fixed cells around them.
    EXPECT_EQ(cb()->mimeData()->text(), "\t\t\r\n\t1,1\t2,1\r\n\t1,2\t2,2\r\n");
    undo.Undo();
    EXPECT_EQ(row(*g, 1), "|") << "nothing to undo";
    g->SetCells(1, 1, "s");
    g->SetSelection(TGridRect{1, 1, 1, 1});
    g->CutSelectionToClipboard();
    EXPECT_EQ(g->Cells(1, 1), "");
    // This Undo brings back "s", the text before the selection was cut, so the step recorded is
    // that cut.
    undo.Undo();
    EXPECT_EQ(g->Cells(1, 1), "s");
    g->SetUndoRedo(nullptr);
}

// A disjunct copy adds nothing for a column left out, so a TAB may end the row; every row is announced
// with the new-row code.
TEST_F(Clipboard, ADisjunctColumnCopyKeepsTheTabOfEveryCopiedCellBeforeTheRangesEnd)
{
    auto g = makeGrid();
    g->MouseActions().SetDisjunctColSelect(true);
    g->SetColSelect(2, true);
    g->SetColSelect(3, true);
    // Columns 1 and 4 are left out. Column 3 is not the last of the range, so its TAB stays even
    // though no value follows it.
    EXPECT_EQ(g->SelectionToText(TGridRect{1, 1, 4, 2}, true), "2,1\t3,1\t\r\n2,2\t3,2\t\r\n");
    // Here the range ends at column 3, so the TAB is gone; a range of one row also has no line
    // break at its end.
    EXPECT_EQ(g->SelectionToText(TGridRect{1, 1, 3, 1}, true), "2,1\t3,1");
    // With false the marked columns are ignored and the whole range is copied.
    EXPECT_EQ(g->SelectionToText(TGridRect{1, 1, 4, 1}, false), "1,1\t2,1\t3,1\t4,1");
}

// The empty rest after the last TAB of the text's final line is not written, so it grows no column; the
// rest of an earlier line is written (empty) and grows one.
TEST_F(Clipboard, AnUnwrittenEmptyRestGrowsNoColumn)
{
    struct Case {
        const char* text;
        int cols;
    };
    // The paste starts at column 3 of a grid whose last column is 4, so p and q fit and a third
    // value would need a sixth column. The first two texts differ just in the line break after the
    // last TAB.
    for (const Case& k : {Case{"p\tq\t", 5}, Case{"p\tq\t\r\n", 6}, Case{"p\tq\tr", 6}, Case{"p\tq", 5}}) {
        auto g = makeGrid();
        g->Navigation().SetAllowClipboardColGrow(true);
        int cols = 0, rows = 0;
        g->PasteText(3, 2, cols, rows, k.text);
        EXPECT_EQ(g->ColCount(), k.cols) << k.text;
        EXPECT_EQ(g->Cells(4, 2), "q") << k.text;
    }
}

// Text from elsewhere keeps its quotes unless they hold a TAB or a line break.
TEST_F(Clipboard, QuotedForeignValuesWithoutTabOrLineBreakKeepTheirQuotes)
{
    struct Case {
        const char* text;
        QStringList cells;
    };
    // The vertical tab case is written as two joined literals because the letter b right after the
    // escape would be read as another hex digit. In the last case the quotes span both a TAB and a
    // line break; the value is then split at its TAB and keeps its opening quote.
    for (const Case& k : {Case{"\"abc\"\tx", {"\"abc\"", "x"}}, Case{"\"a\"\"b\"\tx", {"\"a\"\"b\"", "x"}},
                          Case{"\"a\nb\"\tx", {"a\r\nb", "x"}}, Case{"\"a\tb\"\tx", {"a\tb", "x"}},
                          Case{"\"a\x0b" "b\"\tx", {"\"a\x0b" "b\"", "x"}}, Case{"\"lead\tx\r\ny\"\tz", {"\"lead", "x"}}}) {
        auto g = makeGrid();
        int cols = 0, rows = 0;
        g->PasteText(1, 1, cols, rows, QString::fromUtf8(k.text));
        EXPECT_EQ((QStringList{g->Cells(1, 1), g->Cells(2, 1)}), k.cells) << k.text;
    }
}

// ---- Keys ----

TEST_F(Clipboard, ShortcutsCopyAndPasteThroughTheClipboardWhenAllowed)
{
    QWidget win;
    win.resize(500, 300);
    // The window is the grid's parent and deletes it, so the plain pointer needs no owner here.
    auto* g = new TZurIrovodUdav(&win);
    g->SetBounds(0, 0, 480, 280);
    g->SetColCount(4);
    g->SetRowCount(4);
    // No in-place editing (a key would open the editor); pastes write through AllowClipboardAlways.
    g->Navigation().SetAllowClipboardAlways(true);
    g->SetCells(1, 1, "k");
    win.show();
    // The window has to be on screen before key presses are sent to the grid; if it does not
    // appear, the rest of the test would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    g->SetSelection(TGridRect{1, 1, 1, 1});
    // The shortcuts are switched on explicitly before the first key is sent.
    g->Navigation().SetAllowClipboardShortCuts(true);
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(cb()->text(), "k");
    g->SetSelection(TGridRect{2, 2, 2, 2});
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    // The grid has no editing option set, so it is AllowClipboardAlways that lets this paste
    // through.
    EXPECT_EQ(g->Cells(2, 2), "k");
    g->SetSelection(TGridRect{1, 1, 1, 1});
    QTest::keyClick(g, Qt::Key_X, Qt::ControlModifier);
    // Ctrl+X empties the cell it copied, and the next line tells it from the earlier Ctrl+C by the
    // operation recorded.
    EXPECT_EQ(g->Cells(1, 1), "");
    EXPECT_EQ(g->ClipLastOp(), coCut);
}

}  // namespace
