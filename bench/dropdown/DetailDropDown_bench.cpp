// The detail drop-down with 100 and 100,000 items: opening the pop-up (filling and laying out its list,
// showing it off screen) and closing it again, and one type-ahead key in the open list that finds an
// item. Neither may show the item count: the 100-item figure is the floor the 100,000-item one is read
// against. Compare the pairs of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "controls/dropdown/AdvDetailDropDown.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void fill(TAdvDetailDropDown& d, int count)
{
    for (int i = 0; i < count; ++i) {
        TDetailItem& item = d.Items().Add();
        item.SetCaption(QStringLiteral("Item %1").arg(i, 6, 10, QChar(u'0')));
        item.SetNotes(QStringLiteral("notes of <b>item</b> %1").arg(i));
    }
}

void BM_DetailOpenClose(benchmark::State& State)
{
    QWidget window;
    auto* d = new TAdvDetailDropDown(&window);
    fill(*d, int(State.range(0)));
    window.show();
    d->setFocus();
    for (auto _ : State) {
        d->ShowDropDown();
        QApplication::processEvents();
        d->HideDropDown(true);
        QApplication::processEvents();
    }
    if (d->ItemSelector()->Items().Count() != State.range(0)) State.SkipWithError("the list was not filled");
}
BENCHMARK(BM_DetailOpenClose)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DetailTypeAhead(benchmark::State& State)
{
    QWidget window;
    auto* d = new TAdvDetailDropDown(&window);
    fill(*d, int(State.range(0)));
    window.show();
    d->setFocus();
    d->ShowDropDown();
    QApplication::processEvents();
    for (auto _ : State) {
        int key = Qt::Key_I;
        d->DropDownKeyDown(key, Qt::NoModifier);
        State.PauseTiming();
        d->KeyTimer().Fire();  // the next key starts a new search
        State.ResumeTiming();
    }
    if (d->ItemSelector()->ItemIndex() != 0) State.SkipWithError("the key found nothing");
    d->HideDropDown(true);
}
BENCHMARK(BM_DetailTypeAhead)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchmain::RunWithApplication(argc, argv); }
