// Opening and committing each family of the spin, edit-button, unit, button and date/time editors on a cell in
// the middle of a grid of 1,000 and of 1,000,000 rows. An edit touches one cell, so both sizes must cost
// about the same (limit 1.2x). Each timed step opens the editor (ShowInplaceEdit), commits it
// (HideInplaceEdit, which writes the cell) and lets the posted edit-done notification run. Compare the pairs
// of one run:
//   GridSpecEditors_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//                         --benchmark_report_aggregates_only=true
// and read the medians.
#include "bench/BenchMain.h"
#include "controls/grid/AdvGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <memory>

namespace {

void benchOpenCommit(benchmark::State& state, TEditorType Kind, const QString& Text)
{
    QWidget win;
    win.resize(500, 300);
    auto* g = new TZurIrovodUdav(&win);
    g->setGeometry(0, 0, 480, 280);
    g->SetColCount(4);
    g->SetRowCount(static_cast<int>(state.range(0)));
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    o.Include(Grids::goAlwaysShowEditor);
    g->SetOptions(o);
    g->OnGetEditorType = [Kind](TObject*, int, int, TEditorType& e) { e = Kind; };
    const int row = g->RowCount() / 2;
    g->SetCells(2, row, Text);
    win.show();
    win.activateWindow();
    g->SetFocus();
    g->SetRow(row);
    g->SetCol(2);
    QApplication::processEvents();
    for (auto _ : state) {
        g->ShowInplaceEdit();
        if (!g->EditMode()) {
            state.SkipWithError("the editor did not open");
            break;
        }
        g->HideInplaceEdit();
        QApplication::processEvents();
    }
    benchmark::DoNotOptimize(g->Cells(2, row));
}

void BM_OpenCommit_SpinEdit(benchmark::State& s) { benchOpenCommit(s, edSpinEdit, "42"); }
void BM_OpenCommit_EditBtn(benchmark::State& s) { benchOpenCommit(s, edEditBtn, "text"); }
void BM_OpenCommit_UnitEditBtn(benchmark::State& s) { benchOpenCommit(s, edUnitEditBtn, "12"); }
void BM_OpenCommit_Button(benchmark::State& s) { benchOpenCommit(s, edButton, "Press"); }
void BM_OpenCommit_DatePicker(benchmark::State& s) { benchOpenCommit(s, edDateEdit, "05/03/2024"); }
void BM_OpenCommit_DateAndTimePicker(benchmark::State& s) { benchOpenCommit(s, edDateTimeEdit, "05/03/2024"); }

}  // namespace

BENCHMARK(BM_OpenCommit_SpinEdit)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_EditBtn)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_UnitEditBtn)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_Button)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_DatePicker)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCommit_DateAndTimePicker)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
