// The grid drop-down over 1,000 and 1,000,000 items: opening the pop-up (the grid refilled from the items,
// as every opening does) and closing it, one type-ahead key in the edit (completion and lookup, both through
// the prefix index), and one narrowing step in the open grid (a filter over the rows shown). Read the pairs
// of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
// The key is held against its 1,000-item figure; opening and narrowing read every row and grow with them.
#include "bench/BenchMain.h"
#include "bench/MedianRatios.h"
#include "controls/grid_edit/AdvCustomGridDropDown.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

// Items "Item 000000" ...; the last one is "Zulu", so a typed z is found only at the end of the list.
void fill(TAdvGridDropDown& d, int count)
{
    d.Columns().Add()->SetHeader("Name");
    d.Columns().Add()->SetHeader("Code");
    for (int i = 0; i < count; ++i) {
        auto* item = d.Items().Add();
        item->Text().Add(i + 1 == count ? QStringLiteral("Zulu") : QStringLiteral("Item %1").arg(i, 6, 10, QChar(u'0')));
        item->Text().Add(QString::number(i));
    }
    d.EndUpdate();
}

struct Setup {
    QWidget window;
    TAdvGridDropDown* d;
    explicit Setup(int count)
    {
        d = new TAdvGridDropDown(&window);
        window.resize(300, 100);
        fill(*d, count);
        window.show();
        d->setFocus();
        QApplication::processEvents();
    }
};

void typeIn(QWidget* w, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

void BM_GridDropDownOpenClose(benchmark::State& State)
{
    Setup s(int(State.range(0)));
    for (auto _ : State) {
        s.d->ShowDropDown();
        QApplication::processEvents();
        s.d->HideDropDown(true);
        QApplication::processEvents();
    }
    if (s.d->GetDropDownGrid()->RowCount() != State.range(0) + 1) State.SkipWithError("the grid was not filled");
}
BENCHMARK(BM_GridDropDownOpenClose)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_GridDropDownSearchKey(benchmark::State& State)
{
    Setup s(int(State.range(0)));
    const auto reset = [&] {
        s.d->SetText(QString());
        s.d->HandleDoEnter();
    };
    typeIn(s.d, u'z');  // the index is built at the first key after EndUpdate
    reset();
    for (auto _ : State) {
        typeIn(s.d, u'z');
        State.PauseTiming();
        if (s.d->ItemIndex() != State.range(0) - 1) State.SkipWithError("the key did not find the last item");
        reset();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_GridDropDownSearchKey)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_GridDropDownNarrowStep(benchmark::State& State)
{
    Setup s(int(State.range(0)));
    s.d->SetLookupMethod(TCustomAdvGridDropDown::lmNarrowDown);
    s.d->ShowDropDown();
    QApplication::processEvents();
    auto* g = s.d->GetDropDownGrid();
    for (auto _ : State) {
        // One typed character in the open grid: the rows without it are hidden.
        QChar key(u'7');
        s.d->ControlKeyPress(key);
        State.PauseTiming();
        if (g->RowCount() >= State.range(0)) State.SkipWithError("nothing was narrowed");
        g->RemoveAllFilters();
        s.d->HandleDoEnter();
        State.ResumeTiming();
    }
    s.d->HideDropDown(true);
}
BENCHMARK(BM_GridDropDownNarrowStep)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchratio::RatioReporter report({
        {"BM_GridDropDownOpenClose/1000000", "BM_GridDropDownOpenClose/1000"},
        {"BM_GridDropDownSearchKey/1000000", "BM_GridDropDownSearchKey/1000"},
        {"BM_GridDropDownNarrowStep/1000000", "BM_GridDropDownNarrowStep/1000"},
    }, true);
    return benchmain::RunComparing(argc, argv, &report);
}
