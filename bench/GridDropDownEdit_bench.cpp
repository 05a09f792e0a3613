// Opening and committing a drop-down editor on the grid control at 1,000 and 1,000,000 rows: F2 on a cell in
// the middle of the table opens the kind's editor over it (created once, then reused), a new text is put in,
// and Enter stores it through the validation and closes the editor, which reports the end of the edit. The
// cost must not show the row count: the 1,000-row figure is the floor the 1,000,000-row one is read against
// (within 1.2 x). Compare the pairs of one run:
//   GridDropDownEdit_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                          --benchmark_report_aggregates_only=true
// and read the medians.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/GridDropDowns.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kCols = 6;

std::unique_ptr<TZurIrovodUdav> makeGrid(int rows, TEditorType Kind)
{
    auto g = std::make_unique<TZurIrovodUdav>();
    g->resize(800, 600);
    g->SetColCount(kCols);
    g->SetRowCount(rows);
    for (int r = 1; r < rows; r += 97) g->SetCells(2, r, QStringLiteral("%1").arg(r % 10));
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    g->OnGetEditorType = [Kind](TObject*, int, int, TEditorType& e) { e = Kind; };
    g->OnCellValidate = [](TObject*, int, int, QString&, bool& Valid) { Valid = true; };
    g->SetTopRow(rows / 2);
    g->MoveColRow(2, rows / 2 + 1, true, true);
    // Editors open only on a grid that is shown (off screen here).
    g->show();
    g->activateWindow();
    g->setFocus();
    QCoreApplication::processEvents();
    return g;
}

void sendKey(QWidget* w, Qt::Key Key)
{
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void benchOpenCommit(benchmark::State& State, TEditorType Kind)
{
    auto g = makeGrid(static_cast<int>(State.range(0)), Kind);
    int n = 0;
    for (auto _ : State) {
        sendKey(g.get(), Qt::Key_F2);
        auto* editor = dynamic_cast<TAdvCustomDropDown*>(g->EditCtrl());
        if (!editor || !g->EditMode()) {
            State.SkipWithError("F2 opened no drop-down editor");
            return;
        }
        editor->SetText(QStringLiteral("%1").arg(++n % 10));
        sendKey(editor, Qt::Key_Return);
        if (g->EditMode()) {
            State.SkipWithError("Enter did not commit");
            return;
        }
        // The end of the edit is reported after the editor is torn down.
        QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(g->Cells(2, g->Row()));
}

void BM_OpenCommit_TrackbarDropDown(benchmark::State& State) { benchOpenCommit(State, edTrackbarDropDown); }
void BM_OpenCommit_MemoDropDown(benchmark::State& State) { benchOpenCommit(State, edMemoDropDown); }
void BM_OpenCommit_CalculatorDropDown(benchmark::State& State) { benchOpenCommit(State, edCalculatorDropDown); }
void BM_OpenCommit_TimePickerDropDown(benchmark::State& State) { benchOpenCommit(State, edTimePickerDropDown); }
void BM_OpenCommit_DetailDropDown(benchmark::State& State) { benchOpenCommit(State, edDetailDropDown); }
void BM_OpenCommit_ImagePickerDropDown(benchmark::State& State) { benchOpenCommit(State, edImagePickerDropDown); }
void BM_OpenCommit_ColorPickerDropDown(benchmark::State& State) { benchOpenCommit(State, edColorPickerDropDown); }
void BM_OpenCommit_MultiColumnDropDown(benchmark::State& State) { benchOpenCommit(State, edGridDropDown); }
void BM_OpenCommit_GridDropDown(benchmark::State& State) { benchOpenCommit(State, edAdvGridDropDown); }

}  // namespace

BENCHMARK(BM_OpenCommit_TrackbarDropDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_MemoDropDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_CalculatorDropDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_TimePickerDropDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_DetailDropDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_ImagePickerDropDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_ColorPickerDropDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_MultiColumnDropDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_GridDropDown)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
