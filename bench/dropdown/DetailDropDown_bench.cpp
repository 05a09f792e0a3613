// The detail drop-down with 100 and 100,000 items: opening the pop-up (filling and laying out its list,
// showing it off screen) and closing it again, the first opening after the items were filled, and one
// type-ahead key in the open list, once finding the first item and once the last (the one caption that
// starts with Z): the search reads the list's captions up to its match, so the key to the last item grows
// with the count, and the first such key after a fill. The 100-item figure is the floor the 100,000-item
// one is read against.
// The program runs interleaved with 5 repetitions by default and ends with the ratios of the medians
// (100,000 items against 100); flags given on the command line win.
#include "bench/BenchMain.h"
#include "bench/MedianRatios.h"
#include "controls/dropdown/AdvDetailDropDown.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void fill(TAdvDetailDropDown& d, int count)
{
    for (int i = 0; i < count; ++i) {
        TDetailItem& item = d.Items().Add();
        item.SetCaption(QStringLiteral("%1 %2").arg(i + 1 == count ? "Zone" : "Item").arg(i, 6, 10, QChar(u'0')));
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

// A step taken once on a new drop-down after its fill: Before (untimed) prepares it, Step is timed, and
// Check (untimed) reads the result.
template <class B, class S, class C>
void onceAfterFill(benchmark::State& State, B&& Before, S&& Step, C&& Check)
{
    QWidget window;
    window.show();
    for (auto _ : State) {
        State.PauseTiming();
        auto d = std::make_unique<TAdvDetailDropDown>(&window);
        fill(*d, int(State.range(0)));
        d->show();
        d->setFocus();
        Before(*d);
        QApplication::processEvents();
        State.ResumeTiming();
        Step(*d);
        QApplication::processEvents();
        State.PauseTiming();
        Check(*d);
        d->HideDropDown(true);
        d.reset();
        QApplication::processEvents();
        State.ResumeTiming();
    }
}

// The first opening after a fill copies the items into the list: it grows with the count by nature.
void BM_DetailFirstOpen(benchmark::State& State)
{
    onceAfterFill(State, [](TAdvDetailDropDown&) {}, [](TAdvDetailDropDown& d) { d.ShowDropDown(); },
                  [](TAdvDetailDropDown&) {});
}
BENCHMARK(BM_DetailFirstOpen)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(5);

void typeAheadKey(benchmark::State& State, int Key, int Expected)
{
    QWidget window;
    auto* d = new TAdvDetailDropDown(&window);
    fill(*d, int(State.range(0)));
    window.show();
    d->setFocus();
    d->ShowDropDown();
    QApplication::processEvents();
    // The first key after the fill is measured by BM_DetailFirstTypeAhead.
    int first = Key;
    d->DropDownKeyDown(first, Qt::NoModifier);
    d->KeyTimer().Fire();
    for (auto _ : State) {
        int key = Key;
        d->DropDownKeyDown(key, Qt::NoModifier);
        QApplication::processEvents();
        State.PauseTiming();
        d->KeyTimer().Fire();  // the next key starts a new search
        State.ResumeTiming();
    }
    if (d->ItemSelector()->ItemIndex() != Expected) State.SkipWithError("the key did not find its item");
    d->HideDropDown(true);
}

void BM_DetailTypeAhead(benchmark::State& State) { typeAheadKey(State, Qt::Key_I, 0); }
BENCHMARK(BM_DetailTypeAhead)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_DetailTypeAheadToLast(benchmark::State& State) { typeAheadKey(State, Qt::Key_Z, int(State.range(0)) - 1); }
BENCHMARK(BM_DetailTypeAheadToLast)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The first key after the list was filled: it reads the captions up to the last one.
void BM_DetailFirstTypeAhead(benchmark::State& State)
{
    onceAfterFill(State, [](TAdvDetailDropDown& d) { d.ShowDropDown(); },
                  [](TAdvDetailDropDown& d) {
                      int key = Qt::Key_Z;
                      d.DropDownKeyDown(key, Qt::NoModifier);
                  },
                  [&](TAdvDetailDropDown& d) {
                      if (d.ItemSelector()->ItemIndex() != State.range(0) - 1) State.SkipWithError("the key did not find its item");
                  });
}
BENCHMARK(BM_DetailFirstTypeAhead)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    benchratio::RatioReporter report({
        {"BM_DetailOpenClose/100000", "BM_DetailOpenClose/100"},
        {"BM_DetailTypeAhead/100000", "BM_DetailTypeAhead/100"},
        {"BM_DetailTypeAheadToLast/100000", "BM_DetailTypeAheadToLast/100"},
        {"BM_DetailFirstOpen/100000", "BM_DetailFirstOpen/100"},
        {"BM_DetailFirstTypeAhead/100000", "BM_DetailFirstTypeAhead/100"},
    }, true);
    return benchmain::RunComparing(argc, argv, &report);
}
