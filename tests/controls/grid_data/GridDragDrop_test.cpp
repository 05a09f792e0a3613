// Drag and drop with real drop events: the grid's own drag data delivered by a drag runner (the seam in
// place of the system's drag loop) to two grids of one process and to a QTextEdit standing in for another
// program; moves and copies between grids, cell streams with their properties, moves within one grid
// (overlapping cells, rows removed after rows inserted or not), rich text and links into the right cell,
// dropped files, a column re-ordered, and malformed envelopes that change nothing.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvObj_windows.h"

#include "controls/grid_data/AdvGrid_dragsettings.h"
#include "controls/grid_data/GridClipboard.h"
#include "controls/grid_data/GridDragDrop.h"
#include "platform/OleDragDrop.h"
#include "platform/Streams.h"
#include "platform/EditCtrls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QDrag>
#include <QImage>
#include <QPixmap>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A grid that lets the tests start a drag of its selection and records the files it is asked to load.
class DnDGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    using TZurIrovodUdav::StartCellDrag;
    void LoadDroppedFile(const QString& FileName, TDroppedFileKind Kind) override
    {
        loaded << QStringLiteral("%1 %2").arg(Kind == dfkCSV ? "csv" : "workbook", FileName);
    }
    QStringList loaded;
};

// Delivers the drop events of one drag to Target at Pos, as the system's drag loop would.
Qt::DropAction deliver(QWidget* Target, QPoint Pos, const QMimeData* M, Qt::DropActions Allowed, Qt::KeyboardModifiers Mods)
{
    QDragEnterEvent enter(Pos, Allowed, M, Qt::LeftButton, Mods);
    QCoreApplication::sendEvent(Target, &enter);
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    QDragMoveEvent move(Pos, Allowed, M, Qt::LeftButton, Mods);
    QCoreApplication::sendEvent(Target, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(Target, &leave);
        return Qt::IgnoreAction;
    }
    QDropEvent drop(QPointF(Pos), Allowed, M, Qt::LeftButton, Mods);
    QCoreApplication::sendEvent(Target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// The picture shown beside the cursor while a drag runs: the cells' window, else the header button.
struct Shown {
    QPixmap pic;
    QPoint pos;
    double opacity = 0;
};
Shown shownPicture(TZurIrovodUdav* g)
{
    if (TNoActiveForm* f = g->MoveForm(); f && f->isVisible()) return {f->grab(), f->pos(), f->windowOpacity()};
    if (THeaderDragButton* b = g->MoveButton(); b && b->isVisible()) return {b->grab(), b->pos(), 1.0};
    return {};
}

class DragDrop : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(900, 400);
        a = make(10);
        b = make(460);
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    void TearDown() override
    {
        SetGridDragRunner({});
        SetRTFDropEnabled(false);
    }
    DnDGrid* make(int x)
    {
        auto* g = new DnDGrid(&win);
        g->SetBounds(x, 10, 420, 360);
        g->SetColCount(5);
        g->SetRowCount(8);
        auto o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
        for (int r = 1; r < 8; ++r)
            for (int c = 1; c < 5; ++c) g->SetCells(c, r, QStringLiteral("%1%2,%3").arg(x < 100 ? "a" : "b").arg(c).arg(r));
        g->DragDropSettings().SetOleDropSource(true);
        g->DragDropSettings().SetOleDropTarget(true);
        return g;
    }
    // The centre of a displayed cell in client pixels.
    static QPoint at(TZurIrovodUdav* g, int c, int r)
    {
        const TRect R = g->CellRect(c, r);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    // The next drag goes to Target at cell (c, r) with the given keys.
    void dropOn(QWidget* Target, QPoint Pos, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        SetGridDragRunner([=](QDrag& d, Qt::DropActions allowed, Qt::DropAction) {
            return deliver(Target, Pos, d.mimeData(), allowed, Mods);
        });
    }
    QString row(TZurIrovodUdav* g, int r)
    {
        QStringList out;
        for (int c = 1; c < g->ColCount(); ++c) out << g->Cells(c, r);
        return out.join(u'|');
    }
    QWidget win;
    DnDGrid* a = nullptr;
    DnDGrid* b = nullptr;
};

TEST_F(DragDrop, CellsMoveOrCopyBetweenGridsByTheKeys)
{
    struct Case {
        const char* name;
        Qt::KeyboardModifiers mods;
        bool copyAlways;
        int effect;
        QString sourceRow1;
    };
    const std::vector<Case> cases = {
        {"plain drag moves", Qt::NoModifier, false, DROPEFFECT_MOVE, "||a3,1|a4,1"},
        {"Ctrl copies", Qt::ControlModifier, false, DROPEFFECT_COPY, "a1,1|a2,1|a3,1|a4,1"},
        {"OleCopyAlways keeps the source", Qt::NoModifier, true, DROPEFFECT_MOVE, "a1,1|a2,1|a3,1|a4,1"},
    };
    for (const Case& k : cases) {
        TearDown();
        delete a;
        delete b;
        a = make(10);
        b = make(460);
        a->DragDropSettings().SetOleCopyAlways(k.copyAlways);
        int stopped = -1;
        a->OnOleDragStop = [&](TObject*, int e) { stopped = e; };
        TGridRect dropped{-1, -1, -1, -1};
        b->OnOleDropped = [&](TObject*, const TGridRect& R) { dropped = R; };
        a->SetSelection(TGridRect{1, 1, 2, 2});
        dropOn(b, at(b, 2, 3), k.mods);
        a->StartCellDrag(1, 1);
        EXPECT_EQ(row(b, 3), "b1,3|a1,1|a2,1|b4,3") << k.name;
        EXPECT_EQ(row(b, 4), "b1,4|a1,2|a2,2|b4,4") << k.name;
        EXPECT_EQ(row(a, 1), k.sourceRow1) << k.name;
        EXPECT_EQ(stopped, k.effect) << k.name;
        EXPECT_EQ(dropped, (TGridRect{2, 3, 3, 4})) << k.name;
        EXPECT_EQ(b->Selection(), (TGridRect{2, 3, 3, 4})) << k.name;
    }
}

// The picture is taken with the selection hidden, shown without taking the focus 4 pixels right and below
// the cursor while the drag runs, three quarters opaque, and gone when the drag ends.
TEST_F(DragDrop, TheDragPictureShowsTheUnselectedCellsThreeQuartersOpaqueBesideTheCursor)
{
    a->SetSelectionColor(clLime);
    a->SetSelection(TGridRect{1, 1, 2, 2});
    QCursor::setPos(a->mapToGlobal(at(a, 1, 1)));
    Shown shown;
    QWidget* focus = nullptr;
    SetGridDragRunner([&](QDrag&, Qt::DropActions, Qt::DropAction) {
        shown = shownPicture(a);
        focus = QApplication::focusWidget();
        return Qt::IgnoreAction;
    });
    QWidget* before = QApplication::focusWidget();
    a->StartCellDrag(1, 1);
    ASSERT_FALSE(shown.pic.isNull());
    const TRect c11 = a->CellRect(1, 1), c22 = a->CellRect(2, 2);
    EXPECT_EQ(shown.pic.width(), c22.Right - c11.Left + 1);
    EXPECT_EQ(shown.pic.height(), c22.Bottom - c11.Top + 1);
    EXPECT_EQ(shown.pos, QCursor::pos() + QPoint(4, 4));
    EXPECT_NEAR(shown.opacity, 192.0 / 255.0, 0.005);
    EXPECT_EQ(focus, before);
    const auto limeIn = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                n += qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60;
            }
        return n;
    };
    ASSERT_GT(limeIn(a->grab().toImage().convertToFormat(QImage::Format_RGB32)), 100) << "the grid shows its selection";
    const QImage img = shown.pic.toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(limeIn(img), 0) << "the selection is hidden while the picture is taken";
    EXPECT_EQ(a->MoveForm(), nullptr) << "gone with the drag";
    EXPECT_EQ(a->Selection(), (TGridRect{1, 1, 2, 2}));
    QDir().mkpath(CFG_SCREENS_DIR);
    img.save(QStringLiteral(CFG_SCREENS_DIR "/drag_picture.png"));
}

// A column dragged by its header shows the column from its header down over the rows in view beside the
// cursor, as a cell drag of a grid that drags columns does; without ShowCells the header button stands
// for it with its bottom-left corner at the cursor.
TEST_F(DragDrop, AColumnDragShowsTheColumnOrItsHeaderButtonBesideTheCursor)
{
    struct Case {
        const char* name;
        bool showCells;
        int pressRow;
    };
    const std::vector<Case> cases = {
        {"column beside the cursor", true, 0},
        {"header button above the cursor", false, 0},
        {"a cell drag shows the column too", true, 3},
    };
    auto o = a->Options();
    o.Exclude(Grids::goEditing);
    a->SetOptions(o);
    a->SetEnhRowColMove(false);
    a->DragDropSettings().SetOleColumnDragDrop(true);
    a->SetCells(2, 0, "Head");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        a->DragDropSettings().SetShowCells(k.showCells);
        a->SetSelection(TGridRect{2, k.pressRow, 2, k.pressRow});
        Shown shown;
        bool ran = false;
        SetGridDragRunner([&](QDrag&, Qt::DropActions, Qt::DropAction) {
            ran = true;
            shown = shownPicture(a);
            return Qt::IgnoreAction;
        });
        const QPoint p = at(a, 2, k.pressRow);
        QCursor::setPos(a->mapToGlobal(p + QPoint(12, 0)));
        QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, p);
        QMouseEvent move(QEvent::MouseMove, QPointF(p + QPoint(12, 0)), a->mapToGlobal(QPointF(p + QPoint(12, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(a, &move);
        QTest::mouseRelease(a, Qt::LeftButton, Qt::NoModifier, p + QPoint(12, 0));
        ASSERT_TRUE(ran);
        ASSERT_FALSE(shown.pic.isNull());
        const QImage img = shown.pic.toImage();
        if (k.showCells) {
            const TRect top = a->CellRect(2, 0), bottom = a->CellRect(2, a->TopRow() + a->VisibleRowCount() - 1);
            EXPECT_EQ(shown.pic.width(), top.Right - top.Left + 1);
            EXPECT_EQ(shown.pic.height(), bottom.Bottom - top.Top + 1);
            EXPECT_EQ(shown.pos, QCursor::pos() + QPoint(4, 4));
            EXPECT_NEAR(shown.opacity, 192.0 / 255.0, 0.005);
        } else {
            EXPECT_EQ(shown.pic.width(), a->ColWidths(2));
            EXPECT_EQ(shown.pic.height(), a->RowHeights(0));
            EXPECT_EQ(shown.pos, QCursor::pos() - QPoint(0, a->RowHeights(0)));
        }
        EXPECT_FALSE(a->MoveButton()->isVisible()) << "hidden after the drag";
        QDir().mkpath(CFG_SCREENS_DIR);
        img.save(QStringLiteral(CFG_SCREENS_DIR "/column_drag_%1_%2.png").arg(k.showCells).arg(k.pressRow));
    }
}

// The picture of a dragged column starts at the header: the fixed line above the header is drawn back
// along its top edge in the fixed-line colour, when the grid draws fixed lines; a picture of normal
// cells gets no edge line.
TEST_F(DragDrop, AColumnPictureKeepsTheFixedLineAlongItsTopEdge)
{
    struct Case {
        const char* name;
        bool columnDrag;
        bool fixedLines;
        bool redTop;
    };
    const std::vector<Case> cases = {
        {"column with fixed lines", true, true, true},
        {"column without fixed lines", true, false, false},
        {"cells", false, true, false},
    };
    auto o = a->Options();
    o.Exclude(Grids::goEditing);
    a->SetOptions(o);
    a->SetEnhRowColMove(false);
    a->SetGridFixedLineColor(clRed);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        a->DragDropSettings().SetOleColumnDragDrop(k.columnDrag);
        o = a->Options();
        if (k.fixedLines) o.Include(Grids::goFixedVertLine);
        else o.Exclude(Grids::goFixedVertLine);
        a->SetOptions(o);
        a->SetSelection(TGridRect{2, 3, 2, 3});
        QPixmap pic;
        SetGridDragRunner([&](QDrag&, Qt::DropActions, Qt::DropAction) {
            pic = shownPicture(a).pic;
            return Qt::IgnoreAction;
        });
        a->StartCellDrag(3, 2);
        ASSERT_FALSE(pic.isNull());
        const QImage img = pic.toImage();
        int red = 0;
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, 0);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
        }
        if (k.redTop) EXPECT_EQ(red, img.width());
        else EXPECT_LT(red, img.width() / 2);
        QDir().mkpath(CFG_SCREENS_DIR);
        img.save(QStringLiteral(CFG_SCREENS_DIR "/column_drag_edge_%1_%2.png").arg(k.columnDrag).arg(k.fixedLines));
    }
}

// A column drag lists the text forms, so a grid that takes text takes the column even when it drags no
// columns itself; one that takes no text refuses it.
TEST_F(DragDrop, AColumnIsTakenByAGridThatTakesTextOrColumns)
{
    std::unique_ptr<QMimeData> m(new TSourceDataObject(QString(), QString(), 1, nullptr));
    EXPECT_TRUE(m->hasText()) << "listed";
    EXPECT_TRUE(m->text().isEmpty()) << "but not delivered";
    auto* target = dynamic_cast<TASGDropTarget*>(platform::RegisteredDropTarget(b).get());
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->AcceptCols());
    struct Case {
        const char* name;
        bool text, cols, taken;
    };
    for (const Case& k : {Case{"takes text", true, false, true}, Case{"takes columns", false, true, true},
                          Case{"takes neither", false, false, false}}) {
        SCOPED_TRACE(k.name);
        b->DragDropSettings().SetOleColumnDragDrop(false);
        target->SetAcceptText(k.text);
        target->SetAcceptCols(k.cols);
        int dropped = -1;
        b->OnOleDropCol = [&](TObject*, int, int col, int) { dropped = col; };
        const Qt::DropAction effect = deliver(b, at(b, 3, 0), m.get(), Qt::MoveAction, Qt::NoModifier);
        EXPECT_EQ(dropped, k.taken ? 1 : -1);
        EXPECT_EQ(effect, k.taken ? Qt::MoveAction : Qt::IgnoreAction);
    }
}

// What the target accepts comes from the settings when the grid is loaded; later changes do not reach it.
TEST_F(DragDrop, TheTargetTakesTheAcceptSwitchesWhenTheGridIsLoaded)
{
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("x"));
    b->DragDropSettings().SetOleAcceptText(false);
    EXPECT_EQ(deliver(b, at(b, 2, 2), text.get(), Qt::CopyAction, Qt::NoModifier), Qt::CopyAction);
    EXPECT_EQ(b->Cells(2, 2), "x");
    b->Loaded();
    EXPECT_EQ(deliver(b, at(b, 2, 3), text.get(), Qt::CopyAction, Qt::NoModifier), Qt::IgnoreAction);
    EXPECT_EQ(b->Cells(2, 3), "b2,3");
    b->DragDropSettings().SetOleAcceptText(true);
    EXPECT_EQ(deliver(b, at(b, 2, 3), text.get(), Qt::CopyAction, Qt::NoModifier), Qt::IgnoreAction);
}

TEST_F(DragDrop, ARefusedOrCancelledDragLeavesTheSource)
{
    b->OnOleDragOver = [](TObject*, int, int, bool& allow) { allow = false; };
    bool stopped = false;
    a->OnOleDragStop = [&](TObject*, int) { stopped = true; };
    a->SetSelection(TGridRect{1, 1, 1, 1});
    dropOn(b, at(b, 2, 2));
    a->StartCellDrag(1, 1);
    EXPECT_EQ(a->Cells(1, 1), "a1,1");
    EXPECT_EQ(b->Cells(2, 2), "b2,2");
    EXPECT_FALSE(stopped);
}

// Another grid's cells are loaded at the drop cell as they come: with their properties, over read-only
// cells, without paste events and without inserting rows.
TEST_F(DragDrop, CellStreamsCarryPropertiesAndLoadAsTheyCome)
{
    a->Navigation().SetAllowFmtClipboard(true);
    a->GetCellProperties(1, 1)->SetFontColor(0x0000FF);
    b->SetReadOnly(3, 3, true);
    b->DragDropSettings().SetOleInsertRows(true);
    int events = 0;
    b->OnClipboardBeforePasteCell = [&](TObject*, int, int, QString&, bool&) { ++events; };
    b->OnOleDrop = [&](TObject*, int, int, const QString&, bool&) { ++events; };
    TGridRect dropped{-1, -1, -1, -1};
    b->OnOleDropped = [&](TObject*, const TGridRect& R) { dropped = R; };
    b->SetSelection(TGridRect{4, 6, 4, 6});
    a->SetSelection(TGridRect{1, 1, 2, 1});
    dropOn(b, at(b, 2, 3), Qt::ControlModifier);
    a->StartCellDrag(1, 1);
    EXPECT_EQ(row(b, 3), "b1,3|a1,1|a2,1|b4,3");
    EXPECT_EQ(b->GetCellProperties(2, 3)->FontColor(), 0x0000FFu);
    EXPECT_EQ(b->RowCount(), 8);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(dropped, (TGridRect{4, 6, 4, 6})) << "the selection as it is";
}

TEST_F(DragDrop, AMoveWithinOneGridKeepsTheCellsItDroppedOnItsOwnCells)
{
    a->SetSelection(TGridRect{1, 1, 2, 2});
    dropOn(a, at(a, 2, 2));
    a->StartCellDrag(1, 1);
    EXPECT_EQ(row(a, 1), "||a3,1|a4,1");
    EXPECT_EQ(row(a, 2), "|a1,1|a2,1|a4,2") << "the overlap holds the dropped cells";
    EXPECT_EQ(row(a, 3), "a1,3|a1,2|a2,2|a4,3");
}

TEST_F(DragDrop, RowMovesRemoveTheDraggedRows)
{
    struct Case {
        const char* name;
        bool insert;
        int dropRow;
        QStringList order;  // column 1 of the data rows afterwards
    };
    const std::vector<Case> cases = {
        {"onto rows below, overwriting", false, 5, {"a1,1", "a1,4", "a1,2", "a1,3", "a1,7"}},
        {"onto rows above, overwriting: nothing inserted, nothing shifted", false, 1,
         {"a1,2", "a1,3", "a1,4", "a1,5", "a1,6", "a1,7"}},
        {"inserted below", true, 5, {"a1,1", "a1,4", "a1,2", "a1,3", "a1,5", "a1,6", "a1,7"}},
        {"inserted above", true, 1, {"a1,2", "a1,3", "a1,1", "a1,4", "a1,5", "a1,6", "a1,7"}},
    };
    for (const Case& k : cases) {
        delete a;
        a = make(10);
        auto o = a->Options();
        o.Include(Grids::goRowSelect);
        a->SetOptions(o);
        a->DragDropSettings().SetOleRemoveRows(true);
        a->DragDropSettings().SetOleInsertRows(k.insert);
        a->SetSelection(TGridRect{1, 2, 4, 3});
        dropOn(a, at(a, 2, k.dropRow));
        a->StartCellDrag(2, 1);
        QStringList order;
        for (int r = 1; r < a->RowCount(); ++r) order << a->Cells(1, r);
        EXPECT_EQ(order, k.order) << k.name;
    }
}

TEST_F(DragDrop, RichTextAndLinksGoToTheCellShownUnderTheCursorIfEditable)
{
    b->HideColumn(1);  // displayed column 1 is real column 2
    b->SetReadOnly(3, 2, true);
    SetRTFDropEnabled(true);
    b->DragDropSettings().SetOleDropRTF(true);
    struct Case {
        const char* name;
        int row;
        bool rtf;
        QString expected;  // real column 2 of the row; real column 3 of row 2 stays read-only
    };
    for (const Case& k : {Case{"a link", 1, false, "https://example.org/x"}, Case{"rich text", 3, true, "{\\rtf1 r}"}}) {
        auto m = std::make_unique<QMimeData>();
        if (k.rtf)
            m->setData("text/rtf", QByteArray("{\\rtf1 r}"));
        else
            m->setUrls({QUrl("https://example.org/x")});
        deliver(b, at(b, 1, k.row), m.get(), Qt::CopyAction, Qt::NoModifier);
        EXPECT_EQ(b->Cells(2, k.row), k.expected) << k.name;
        EXPECT_EQ(b->Cells(1, k.row), QStringLiteral("b1,%1").arg(k.row)) << k.name << ": the hidden column stays";
    }
    auto m = std::make_unique<QMimeData>();
    m->setUrls({QUrl("https://example.org/y")});
    deliver(b, at(b, 2, 2), m.get(), Qt::CopyAction, Qt::NoModifier);
    EXPECT_EQ(b->Cells(3, 2), "b3,2") << "a read-only cell refuses";
}

TEST_F(DragDrop, OneDroppedCsvOrWorkbookIsLoaded)
{
    struct Case {
        QStringList files;
        bool allow;
        QStringList loaded;
    };
    const std::vector<Case> cases = {
        {{"/tmp/data.csv"}, true, {"csv /tmp/data.csv"}},
        {{"/tmp/book.xlsx"}, true, {"workbook /tmp/book.xlsx"}},
        {{"/tmp/a.csv", "/tmp/b.csv"}, true, {}},
        {{"/tmp/notes.txt"}, true, {}},
        {{"/tmp/data.csv"}, false, {}},
    };
    for (const Case& k : cases) {
        b->loaded.clear();
        b->OnOleDropFile = [&](TObject*, int, int, const QString&, bool& allow) { allow = k.allow; };
        auto m = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& f : k.files) urls << QUrl::fromLocalFile(f);
        m->setUrls(urls);
        deliver(b, at(b, 1, 1), m.get(), Qt::CopyAction, Qt::NoModifier);
        EXPECT_EQ(b->loaded, k.loaded) << k.files.join(' ').toStdString();
        EXPECT_EQ(b->Cells(1, 1), "b1,1");
    }
}

// A file dropped on a grid of the plain kind goes through the grid's own CSV and workbook readers.
TEST_F(DragDrop, ADroppedCsvFileOrWorkbookFillsAPlainGrid)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString csv = dir.filePath(QStringLiteral("dropped.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x,y\r\n\"1,5\",2\r\n");
    f.close();
    const QString book = dir.filePath(QStringLiteral("dropped.xlsx"));
    {
        TZurIrovodUdav source;
        source.SetColCount(3);
        source.SetRowCount(2);
        source.SetCells(1, 0, QStringLiteral("x"));
        source.SetCells(2, 0, QStringLiteral("y"));
        source.SetCells(1, 1, QStringLiteral("1,5"));
        source.SetCells(2, 1, QStringLiteral("2"));
        source.SaveToXLS(book, true);
    }
    for (const QString& name : {csv, book}) {
        TZurIrovodUdav plain(&win);
        plain.SetBounds(10, 10, 300, 200);
        plain.SetColCount(4);
        plain.SetRowCount(4);
        plain.DragDropSettings().SetOleDropTarget(true);
        plain.show();
        auto m = std::make_unique<QMimeData>();
        m->setUrls({QUrl::fromLocalFile(name)});
        deliver(&plain, QPoint(40, 40), m.get(), Qt::CopyAction, Qt::NoModifier);
        // Where the block lands follows each reader's own offset rules; what matters is that it arrives whole.
        QStringList texts;
        for (int r = 0; r < plain.RowCount(); ++r)
            for (int c = 0; c < plain.ColCount(); ++c)
                if (!plain.Cells(c, r).isEmpty()) texts << plain.Cells(c, r);
        EXPECT_EQ(texts.join('|'), "x|y|1,5|2") << name.toStdString();
    }
}

TEST_F(DragDrop, MalformedCellEnvelopesChangeNothing)
{
    a->Navigation().SetAllowFmtClipboard(true);
    a->SetSelection(TGridRect{1, 1, 2, 2});
    platform::TMemoryStream ms;
    a->SaveRectToBinStream(TRect{1, 1, 2, 2}, ms);
    const TSourceDataObject good(QString(), QString(), -1, &ms);
    const QByteArray env = good.data(gridclip::cellsMime());
    ASSERT_EQ(env.size(), ms.Size() + 8);
    for (const QByteArray& block : {env.left(48), QByteArray("ZGCE"), env.left(10), QByteArray(8, '\0')}) {
        auto m = std::make_unique<QMimeData>();
        m->setData(gridclip::cellsMime(), block);
        deliver(b, at(b, 1, 1), m.get(), Qt::CopyAction, Qt::NoModifier);
        EXPECT_EQ(row(b, 1), "b1,1|b2,1|b3,1|b4,1");
        EXPECT_EQ(row(b, 2), "b1,2|b2,2|b3,2|b4,2");
    }
}

TEST_F(DragDrop, AHeaderDragReordersTheColumn)
{
    a->DragDropSettings().SetOleColumnDragDrop(true);
    a->DragDropSettings().SetOleColumnReorder(true);
    a->SetCells(1, 0, "H1");
    int dropCol = -1, dropAt = -1;
    a->OnOleDropCol = [&](TObject*, int, int col, int to) {
        dropCol = col;
        dropAt = to;
    };
    std::unique_ptr<QMimeData> m(new TSourceDataObject(QString(), QString(), 1, nullptr));
    deliver(a, at(a, 3, 0), m.get(), Qt::MoveAction, Qt::NoModifier);
    EXPECT_EQ(dropCol, 1);
    EXPECT_EQ(dropAt, 3);
    EXPECT_EQ(a->Cells(3, 0), "H1");
    EXPECT_EQ(a->Cells(3, 1), "a1,1");
    EXPECT_EQ(a->Cells(1, 1), "a2,1");
}

TEST_F(DragDrop, AColumnDraggedFromAListOfHiddenColumnsComesBackAtTheDropPlace)
{
    a->DragDropSettings().SetOleColumnDragDrop(true);
    for (int c = 1; c < 5; ++c) a->SetCells(c, 0, QStringLiteral("H%1").arg(c));
    a->SetColumnOrder();
    a->HideColumn(2);
    const auto headers = [this] {
        QStringList out;
        for (int c = 1; c < a->ColCount(); ++c) out << a->Cells(a->RealColIndex(c), 0);
        return out.join(u'|');
    };
    ASSERT_EQ(headers(), "H1|H3|H4");
    TListBox list;
    list.SetItems({"H2", "other"});
    QStringList events;
    a->OnOleDropCol = [&](TObject*, int, int col, int to) { events << QStringLiteral("%1>%2").arg(col).arg(to); };
    a->OleColumnDragStart(2, 0, &list);
    std::unique_ptr<QMimeData> m(new TSourceDataObject(QString(), QString(), 2, nullptr));
    deliver(a, at(a, 1, 0), m.get(), Qt::MoveAction, Qt::NoModifier);
    EXPECT_EQ(headers(), "H2|H1|H3|H4");
    EXPECT_EQ(a->Cells(1, 1), "a2,1") << "the column's cells came with it";
    EXPECT_EQ(list.Items(), QStringList({"other"}));
    EXPECT_EQ(events, QStringList({"2>1"}));
    // The drop used the drag up: the same drop again (no reordering) changes nothing.
    deliver(a, at(a, 3, 0), m.get(), Qt::MoveAction, Qt::NoModifier);
    EXPECT_EQ(headers(), "H2|H1|H3|H4");
    EXPECT_EQ(list.Items(), QStringList({"other"}));

    // A list that is gone by the drop: the column still comes back.
    a->HideColumn(4);
    ASSERT_EQ(headers(), "H2|H1|H3");
    auto gone = std::make_unique<TListBox>();
    gone->SetItems({"H4"});
    a->OleColumnDragStart(4, 0, gone.get());
    gone.reset();
    a->OnOleDropCol = nullptr;
    deliver(a, QPoint(a->width() - 4, at(a, 1, 0).y()), m.get(), Qt::MoveAction, Qt::NoModifier);
    EXPECT_EQ(headers(), "H2|H1|H3|H4") << "dropped after the last column";
}

// A text editor standing in for another program: what it takes from a grid and what it gives.
class PlainEditor : public QTextEdit {
public:
    using QTextEdit::createMimeDataFromSelection;
    using QTextEdit::QTextEdit;
};

TEST_F(DragDrop, ATextEditorTakesTheCellsAndGivesText)
{
    auto* ed = new PlainEditor(&win);
    ed->setAcceptRichText(false);
    ed->setGeometry(10, 10, 200, 100);
    ed->show();
    a->SetSelection(TGridRect{1, 1, 2, 2});
    dropOn(ed->viewport(), QPoint(20, 20), Qt::ControlModifier);
    a->StartCellDrag(1, 1);
    EXPECT_EQ(ed->toPlainText(), "a1,1\ta2,1\na1,2\ta2,2");
    EXPECT_EQ(a->Cells(1, 1), "a1,1");

    ed->setPlainText("x\ty\nz");
    ed->selectAll();
    std::unique_ptr<QMimeData> m(ed->createMimeDataFromSelection());
    deliver(b, at(b, 1, 5), m.get(), Qt::CopyAction, Qt::NoModifier);
    EXPECT_EQ(row(b, 5), "x|y|b3,5|b4,5");
    EXPECT_EQ(row(b, 6), "z|b2,6|b3,6|b4,6");
}

TEST_F(DragDrop, AMouseDragStartsTheDragOfTheSelection)
{
    // A press on the selection of a grid that edits in place edits; only a grid that does not drags.
    auto o = a->Options();
    o.Exclude(Grids::goEditing);
    a->SetOptions(o);
    a->SetSelection(TGridRect{1, 1, 1, 1});
    bool started = false;
    a->OnOleDragStart = [&](TObject*, int, int) { started = true; };
    dropOn(b, at(b, 3, 6), Qt::ControlModifier);
    const QPoint p = at(a, 1, 1);
    QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, p);
    QMouseEvent move(QEvent::MouseMove, QPointF(p + QPoint(12, 12)), a->mapToGlobal(QPointF(p + QPoint(12, 12))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(a, &move);
    EXPECT_TRUE(started);
    EXPECT_EQ(b->Cells(3, 6), "a1,1");
}

// While a drag moves over the grid the arrows stand beside the place the drop would go to: left of the row's
// cell for text (of the first scrolling column with entire rows, one row lower when the drop appends), above
// and below the left edge of the column a column goes in front of (the right edge after the last one). A
// place that refuses shows none, and none are left after the drag leaves or drops.
TEST_F(DragDrop, ArrowsBesideTheTargetWhileADragMovesOverTheGrid)
{
    b->DragDropSettings().SetOleColumnDragDrop(true);
    QMimeData text;
    text.setText("x\ty");
    const std::unique_ptr<QMimeData> column(new TSourceDataObject(QString(), QString(), 2, nullptr));
    const auto cell = [&](int c, int r) { return b->CellRect(c, r); };
    enum Shown { None, Left, UpDown };
    struct Case {
        const char* name;
        const QMimeData* data;
        bool entireRows;
        QPoint at;
        Shown shown;
        QPoint expected;  // client position of the left arrow, or of the down arrow (the up one below the cell)
    };
    const TRect last = cell(4, 0);
    const std::vector<Case> cases = {
        {"text over a cell", &text, false, at(b, 2, 3), Left, QPoint(cell(2, 3).Left - 10, cell(2, 3).Top)},
        {"entire rows", &text, true, at(b, 3, 4), Left, QPoint(cell(1, 4).Left - 10, cell(1, 4).Top)},
        {"appending below the last row", &text, true, QPoint(at(b, 2, 7).x(), cell(2, 7).Bottom + 20), Left,
         QPoint(cell(1, 7).Left - 10, cell(1, 7).Top + b->RowHeights(7))},
        {"text over the fixed row", &text, false, at(b, 2, 0), None, {}},
        {"a column over a header", column.get(), false, at(b, 3, 0), UpDown, QPoint(cell(3, 0).Left - 5, cell(3, 0).Top - 8)},
        {"a column after the last one", column.get(), false, QPoint(last.Right + 30, 5), UpDown,
         QPoint(last.Right - 5, last.Top - 8)},
        {"a column over a row", column.get(), false, at(b, 3, 3), None, {}},
    };
    TArrowWindow* left = b->MoveArrow(arrLeft);
    TArrowWindow* up = b->MoveArrow(arrUp);
    TArrowWindow* down = b->MoveArrow(arrDown);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.at.x(), b->width());
        b->DragDropSettings().SetOleEntireRows(c.entireRows);
        b->DragDropSettings().SetOleAppendRows(c.entireRows);
        const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(c.at, allowed, c.data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &enter);
        QDragMoveEvent move(c.at, allowed, c.data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &move);
        EXPECT_EQ(move.isAccepted(), c.shown != None);
        EXPECT_EQ(left->isVisible(), c.shown == Left);
        EXPECT_EQ(up->isVisible(), c.shown == UpDown);
        EXPECT_EQ(down->isVisible(), c.shown == UpDown);
        if (c.shown == Left) EXPECT_EQ(left->pos(), b->mapToGlobal(c.expected));
        if (c.shown == UpDown) {
            EXPECT_EQ(down->pos(), b->mapToGlobal(c.expected));
            EXPECT_EQ(up->pos().x(), down->pos().x());
            EXPECT_EQ(up->pos().y() - down->pos().y(), cell(3, 0).Bottom - cell(3, 0).Top + 8);
        }
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(b, &leave);
        EXPECT_FALSE(left->isVisible() || up->isVisible() || down->isVisible()) << "left after the drag left";
    }
    // A drop takes them away too.
    b->DragDropSettings().SetOleEntireRows(false);
    b->DragDropSettings().SetOleAppendRows(false);
    EXPECT_EQ(deliver(b, at(b, 2, 3), &text, Qt::CopyAction | Qt::MoveAction, Qt::NoModifier), Qt::MoveAction);
    EXPECT_EQ(b->Cells(2, 3), "x");
    EXPECT_FALSE(left->isVisible() || up->isVisible() || down->isVisible());
}

// A text drop that adds rows keeps the rows the user looked at in view: the top row moves down by one,
// for rows appended below the last one as for rows inserted at the drop row.
TEST_F(DragDrop, ATextDropThatAddsRowsMovesTheTopRowDownByOne)
{
    QMimeData text;
    text.setText("new");
    struct Case {
        const char* name;
        bool append;
    };
    for (const Case& k : {Case{"rows inserted", false}, Case{"rows appended", true}}) {
        SCOPED_TRACE(k.name);
        b->SetRowCount(30);
        // 43: the rows in view end 16 pixels above the grid's bottom, leaving room for a drop below them.
        b->SetDefaultRowHeight(43);
        b->DragDropSettings().SetOleInsertRows(true);
        b->DragDropSettings().SetOleEntireRows(true);
        b->DragDropSettings().SetOleAppendRows(true);
        // Scrolled to the end, with room below the last row.
        b->SetTopRow(b->RowCount() - b->VisibleRowCount());
        const int top = b->TopRow(), rows = b->RowCount();
        ASSERT_GT(top, b->FixedRows());
        const TRect last = b->CellRect(1, rows - 1);
        ASSERT_LT(last.Bottom + 3, b->height() - 2) << "no room below the last row";
        const QPoint where = k.append ? QPoint(at(b, 2, rows - 1).x(), last.Bottom + 3) : at(b, 2, top + 1);
        EXPECT_NE(deliver(b, where, &text, Qt::CopyAction, Qt::NoModifier), Qt::IgnoreAction);
        EXPECT_EQ(b->RowCount(), rows + 1);
        // Appended at the first scrolling column; inserted at the cell under the cursor.
        EXPECT_EQ(b->Cells(k.append ? 1 : 2, k.append ? rows : top + 1), "new");
        EXPECT_EQ(b->TopRow(), top + 1);
    }
}

// The picture of cells (the drag's and the row or column move's) is a borderless hidden window, 192/255
// opaque, holding the grid's painting from one pixel right of and below the first cell's corner to two past
// the last cell's; a range that starts at column or row 0 of a grid with fixed lines has those lines, in
// the fixed-line colour, along its left or top edge.
TEST_F(DragDrop, TheCellPictureIsABlendedWindowWithTheFixedLinesAlongItsEdges)
{
    a->SetFixedCols(1);
    a->SetFixedRows(1);
    a->SetGridFixedLineColor(clRed);
    auto o = a->Options();
    o.Include(Grids::goFixedHorzLine);
    o.Include(Grids::goFixedVertLine);
    a->SetOptions(o);
    const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    struct Case {
        const char* name;
        TGridRect range;
        bool leftEdge, topEdge;
    } cases[] = {
        {"from the corner", TGridRect{0, 0, 2, 2}, true, true},
        {"a row from column 0", TGridRect{0, 3, 4, 3}, true, false},
        {"a column from row 0", TGridRect{2, 0, 2, 5}, false, true},
        {"inner cells", TGridRect{1, 1, 2, 2}, false, false},
        {"given from its far corner", TGridRect{2, 2, 1, 1}, false, false},
    };
    const QImage grid = a->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::unique_ptr<TNoActiveForm> form = a->SelectionToForm(k.range);
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(form->isWindow());
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_NEAR(form->windowOpacity(), 192.0 / 255.0, 0.005);
        TRect R1 = a->CellRect(std::min(k.range.Left, k.range.Right), std::min(k.range.Top, k.range.Bottom));
        TRect R2 = a->CellRect(std::max(k.range.Left, k.range.Right), std::max(k.range.Top, k.range.Bottom));
        EXPECT_EQ(form->size(), QSize(R2.Right - R1.Left + 1, R2.Bottom - R1.Top + 1));
        // What the window shows: the grid's pixels one down and right, no frame of its own.
        const QImage img = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(img.size(), form->size());
        for (const QPoint p : {QPoint(img.width() / 2, img.height() / 2), QPoint(img.width() - 1, img.height() - 1),
                               QPoint(img.width() - 1, img.height() / 2), QPoint(img.width() / 2, img.height() - 1)})
            EXPECT_EQ(img.pixel(p), grid.pixel(p + QPoint(R1.Left + 1, R1.Top + 1))) << p.x() << "," << p.y();
        int leftRed = 0, topRed = 0;
        for (int y = 0; y < img.height(); ++y) leftRed += red(img.pixel(0, y));
        for (int x = 0; x < img.width(); ++x) topRed += red(img.pixel(x, 0));
        if (k.leftEdge) EXPECT_EQ(leftRed, img.height());
        else EXPECT_LT(leftRed, img.height() / 2);
        if (k.topEdge) EXPECT_EQ(topRed, img.width());
        else EXPECT_LT(topRed, img.width() / 2);
        if (k.leftEdge && k.topEdge) {
            // Over the grid, as the screen blends it, for a person to look at.
            QImage shown = grid;
            QPainter p(&shown);
            p.setOpacity(form->windowOpacity());
            p.drawImage(QPoint(R1.Left + 40, R1.Top + 30), img);
            p.end();
            QDir().mkpath(CFG_SCREENS_DIR);
            shown.save(QStringLiteral(CFG_SCREENS_DIR "/cell_picture_over_grid.png"));
            img.save(QStringLiteral(CFG_SCREENS_DIR "/cell_picture.png"));
        }
    }
    // A range reaching far past the view gives a picture no larger than the grid.
    a->SetRowCount(200000);
    const std::unique_ptr<TNoActiveForm> big = a->SelectionToForm(TGridRect{1, 1, 2, 199999});
    ASSERT_NE(big, nullptr);
    EXPECT_LE(big->height(), a->height());
    EXPECT_LE(big->width(), a->width());
}

}  // namespace

namespace {

// A descendant's drop target: its text step replaces the grid's.
class UpperTarget : public TGridDropTarget {
public:
    using TGridDropTarget::TGridDropTarget;
    void DropText(QPoint pt, const QString& s) override
    {
        texts << s;
        TGridDropTarget::DropText(pt, s.toUpper());
    }
    QStringList texts;
};

// A source that records its steps.
class LogSource : public TASGDropSource {
public:
    void DragEnded() override { log << "ended"; }
    void CurrentEffect(int dwEffect) override { log << QStringLiteral("effect %1").arg(dwEffect); }
    void QueryDrag() override { ++queries; }
    QStringList log;
    int queries = 0;
};

}  // namespace

// The drop steps are virtual: a target of a descendant's own, registered for the grid's window, is what a
// real drag over the grid reaches.
TEST_F(DragDrop, ADescendantsDropTargetTakesTheDropsSteps)
{
    platform::RevokeDragDrop(b);
    auto mine = std::make_shared<UpperTarget>(*b);
    ASSERT_TRUE(platform::RegisterDragDrop(b, mine));
    EXPECT_FALSE(platform::RegisterDragDrop(b, mine)) << "one target per window";
    a->SetSelection(TGridRect{1, 1, 1, 1});
    dropOn(b, at(b, 2, 2), Qt::ControlModifier);
    a->StartCellDrag(1, 1);
    EXPECT_EQ(mine->texts, QStringList{"a1,1"});
    EXPECT_EQ(b->Cells(2, 2), "A1,1");
    platform::RevokeDragDrop(b);
    EXPECT_FALSE(b->acceptDrops());
}

// A drag run asks its source at the start and at the end, reports the effect the target took, and ends as
// cancelled when the target refused.
TEST_F(DragDrop, ADragRunReachesTheSourcesSteps)
{
    struct Case {
        const char* name;
        Qt::DropAction taken;
        int result, effect;
        QStringList log;
    };
    for (const Case& k : {Case{"moved", Qt::MoveAction, DRAGDROP_S_DROP, DROPEFFECT_MOVE, {"effect 2", "ended"}},
                          Case{"copied", Qt::CopyAction, DRAGDROP_S_DROP, DROPEFFECT_COPY, {"effect 1", "ended"}},
                          Case{"refused", Qt::IgnoreAction, DRAGDROP_S_CANCEL, DROPEFFECT_NONE, {"effect 0", "ended"}}}) {
        SCOPED_TRACE(k.name);
        LogSource source;
        QString offered;
        SetGridDragRunner([&](QDrag& d, Qt::DropActions allowed, Qt::DropAction) {
            offered = d.mimeData()->text();
            EXPECT_EQ(allowed, Qt::CopyAction | Qt::MoveAction);
            return k.taken;
        });
        int effect = -1;
        EXPECT_EQ(RunTextDragDrop(source, "t", QString(), effect, DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr), k.result);
        EXPECT_EQ(effect, k.effect);
        EXPECT_EQ(offered, "t");
        EXPECT_EQ(source.log, k.log);
        EXPECT_GE(source.queries, 2);
        EXPECT_EQ(source.NoAccept(), k.taken == Qt::IgnoreAction);
    }
}

TEST(DropEffects, CtrlCopiesElseAMoveWhereAllowed)
{
    EXPECT_EQ(KeysToDropEffect(Qt::ControlModifier, DROPEFFECT_MOVE | DROPEFFECT_COPY), DROPEFFECT_COPY);
    EXPECT_EQ(KeysToDropEffect(Qt::NoModifier, DROPEFFECT_MOVE | DROPEFFECT_COPY), DROPEFFECT_MOVE);
    EXPECT_EQ(KeysToDropEffect(Qt::ShiftModifier, DROPEFFECT_MOVE), DROPEFFECT_MOVE);
    EXPECT_EQ(KeysToDropEffect(Qt::NoModifier, DROPEFFECT_COPY), DROPEFFECT_COPY);
}

// The data of a drag lists text and rich text always, but gives rich text only with text and while rich-text
// drops are on; the cell stream travels after its length and a zero word.
TEST(DragData, ListsItsFormatsAndDeliversWhatItHas)
{
    SetRTFDropEnabled(false);
    const TSourceDataObject cells("a\tb", "{\\rtf1 a}", -1, nullptr);
    EXPECT_TRUE(cells.hasFormat("text/rtf"));
    EXPECT_TRUE(cells.data("text/rtf").isEmpty()) << "rich-text drops off";
    SetRTFDropEnabled(true);
    EXPECT_EQ(cells.data("text/rtf"), QByteArray("{\\rtf1 a}\0", 10));
    EXPECT_EQ(cells.text(), "a\tb");
    EXPECT_FALSE(cells.hasFormat(gridclip::columnMime()));
    const TSourceDataObject noText(QString(), "{\\rtf1 a}", -1, nullptr);
    EXPECT_TRUE(noText.data("text/rtf").isEmpty()) << "no rich text without text";
    SetRTFDropEnabled(false);
    platform::TMemoryStream ms(QByteArray("xyz"));
    const TSourceDataObject withStream("t", QString(), -1, &ms);
    EXPECT_EQ(withStream.data(gridclip::cellsMime()), QByteArray("\3\0\0\0\0\0\0\0xyz", 11));
    TEnumFormats reader(withStream);
    ASSERT_TRUE(reader.HasGridCells());
    EXPECT_EQ(reader.Stream()->Memory(), QByteArray("xyz"));
    EXPECT_EQ(reader.Col(), -1);
    const TSourceDataObject column(QString(), QString(), 7, nullptr);
    EXPECT_EQ(TEnumFormats(column).Col(), 7);
}

// A move clears the dragged cells the drop did not write, read-only ones too.
TEST_F(DragDrop, AMoveClearsTheDraggedCellsReadOnlyOnesToo)
{
    a->SetReadOnly(2, 1, true);
    a->SetSelection(TGridRect{1, 1, 2, 1});
    dropOn(b, at(b, 1, 4));
    a->StartCellDrag(1, 1);
    EXPECT_EQ(row(b, 4), "a1,1|a2,1|b3,4|b4,4");
    EXPECT_EQ(row(a, 1), "||a3,1|a4,1");
}
