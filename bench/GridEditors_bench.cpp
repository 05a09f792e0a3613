// Opening and committing the editor-link (edCustom) and rich-text (edRichEdit) editors on one cell of a grid
// of 1,000 and of 1,000,000 rows: each open + commit must cost about the same at both sizes. The text editor
// is measured beside them as the reference. Each iteration opens the editor on the middle row, changes the
// value, commits it through the validation and lets the posted end-of-edit notification run.
//   GridEditors_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                     --benchmark_report_aggregates_only=true
// and read the medians.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLineEdit>

#include <memory>

namespace {

class LineLink : public TEditLink {
public:
    QWidget* GetEditControl() override { return edit; }
    void CreateEditor(QWidget* AParent) override
    {
        if (!edit) edit = new QLineEdit(AParent);
    }
    QString GetEditorValue() override { return edit ? edit->text() : QString(); }
    void SetEditorValue(const QString& Value) override
    {
        if (edit) edit->setText(Value);
    }
    QPointer<QLineEdit> edit;
};

struct Fixture {
    explicit Fixture(int rows, TEditorType kind)
    {
        g = std::make_unique<TZurIrovodUdav>();
        g->resize(600, 400);
        g->SetColCount(6);
        g->SetRowCount(rows);
        g->SetCells(2, rows / 2, "start");
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
        g->SetEditLink(&link);
        g->OnGetEditorType = [kind](TObject*, int, int, TEditorType& e) { e = kind; };
        g->show();
        QCoreApplication::processEvents();
    }
    ~Fixture() { g->SetEditLink(nullptr); }
    LineLink link;
    std::unique_ptr<TZurIrovodUdav> g;
};

void benchOpenCommit(benchmark::State& state, TEditorType kind)
{
    const int rows = static_cast<int>(state.range(0));
    Fixture f(rows, kind);
    TZurIrovodUdav& g = *f.g;
    const int row = rows / 2;
    int n = 0;
    for (auto _ : state) {
        g.EditCell(2, row);
        const QString v = QString::number(++n);
        if (kind == edCustom) f.link.edit->setText(v);
        else if (kind == edRichEdit) g.InplaceRichEdit().setPlainText(v);
        else g.NormalEdit()->SetText(v);
        if (!g.CommitInplaceEdit()) state.SkipWithError("the value was refused");
        QCoreApplication::processEvents();
    }
    if (g.Cells(2, row).isEmpty()) state.SkipWithError("nothing was stored");
}

void BM_OpenCommit_EditLink_ZurIrovodUdav(benchmark::State& state)
{
    benchOpenCommit(state, edCustom);
}

void BM_OpenCommit_RichEdit_ZurIrovodUdav(benchmark::State& state)
{
    benchOpenCommit(state, edRichEdit);
}

void BM_OpenCommit_TextEditor_ZurIrovodUdav(benchmark::State& state)
{
    benchOpenCommit(state, edNormal);
}

}  // namespace

BENCHMARK(BM_OpenCommit_EditLink_ZurIrovodUdav)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_OpenCommit_RichEdit_ZurIrovodUdav)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_OpenCommit_TextEditor_ZurIrovodUdav)->Arg(1000)->Arg(1000000);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
