// Drop-down figures, each against its peer or limit in the same program:
// - from the drop-down key to the pop-up's first paint: a drop-down edit whose pop-up shows a list of N items
//   against a QComboBox opening a list of the same N items;
// - the item selector with N items (100 and 100,000): the first opening after the items were filled, opening
//   again, one scroll step and one key step, each to the paint it causes. The captions are as wide at both
//   counts ("item 000042"), so that a paint shows the same pixels and only the count differs.
// The program runs interleaved with 5 repetitions by default and ends with the ratios of the medians (the
// drop-down against the combo box, 100,000 items against 100); flags given on the command line win.
#include "bench/BenchMain.h"
#include "bench/MedianRatios.h"
#include "controls/dropdown/AdvDropDown.h"
#include "controls/dropdown/AdvDropDown_selector.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Waits until a paint of w (or of a child) has run.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* w) { watch(w); }
    void watch(QWidget* w)
    {
        w->installEventFilter(this);
        for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
    }
    bool painted = false;
    void waitForPaint()
    {
        for (int i = 0; i < 100000 && !painted; ++i) QApplication::processEvents();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

QStringList itemTexts(int n)
{
    QStringList l;
    l.reserve(n);
    for (int i = 0; i < n; ++i) l << QStringLiteral("item %1").arg(i, 6, 10, QChar(u'0'));
    return l;
}

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
}

// A drop-down whose pop-up lists the items, as a combo box does.
class ListDropDown : public TAdvCustomDropDown {
public:
    explicit ListDropDown(QWidget* p, int n) : TAdvCustomDropDown(p), texts(itemTexts(n)) {}
    QListWidget* list = nullptr;
    QStringList texts;
    void CreateDropDownForm() override
    {
        TAdvCustomDropDown::CreateDropDownForm();
        list = new QListWidget(DropDownForm());
        list->addItems(texts);
        list->resize(200, 150);
        SetControl(list);
    }
};

void BM_DropDownOpen_QComboBox(benchmark::State& state)
{
    QWidget window;
    window.resize(300, 80);
    auto* combo = new QComboBox(&window);
    combo->addItems(itemTexts(static_cast<int>(state.range(0))));
    window.show();
    QApplication::processEvents();
    combo->setFocus();
    for (auto _ : state) {
        combo->showPopup();
        PaintWatch watch(combo->view()->window());
        watch.waitForPaint();
        state.PauseTiming();
        combo->hidePopup();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_DropDownOpen_AdvDropDown(benchmark::State& state)
{
    QWidget window;
    window.resize(300, 80);
    auto* edit = new ListDropDown(&window, static_cast<int>(state.range(0)));
    window.show();
    QApplication::processEvents();
    edit->setFocus();
    edit->DropDownForm();  // the pop-up is made once per edit, as the combo box's
    for (auto _ : state) {
        PaintWatch watch(edit->DropDownForm());
        pressKey(edit, Qt::Key_F4);
        watch.waitForPaint();
        state.PauseTiming();
        edit->HideDropDown(false);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// Filling 100,000 items leaves the caches full of items, 100 items do not; both openings start from
// caches that hold none of what opening reads, so that the figure compares the work and not the caches.
void evictCaches()
{
    static std::vector<char> junk(std::size_t(64) << 20);
    static char sum = 0;
    for (std::size_t i = 0; i < junk.size(); i += 64) sum = char(sum + ++junk[i]);
    benchmark::DoNotOptimize(sum);
}

// A hidden selector filled with n items in a shown window.
TAdvCustomItemSelector* filledSelector(QWidget& window, const QStringList& texts)
{
    auto* s = new TAdvCustomItemSelector(&window);
    s->setGeometry(10, 10, 200, 200);
    s->hide();
    s->Items().BeginUpdate();
    for (const QString& t : texts) s->Items().Add().SetCaption(t);
    s->Items().EndUpdate();
    QApplication::processEvents();
    return s;
}

struct SelectorFixture {
    QWidget window;
    TAdvCustomItemSelector* s;
    explicit SelectorFixture(int n)
    {
        window.resize(220, 220);
        window.show();
        s = filledSelector(window, itemTexts(n));
    }
};

constexpr int FewItems = 100, ManyItems = 100000;

// The first show of a selector after its items were filled: whatever filling left for later is paid here.
// Only the show and its paint are timed. Every iteration prepares the same, whichever count it opens: it
// fills a selector of each count and evicts the caches. Filling only the opened one would leave the
// 100,000-item opening behind a long burst of filling (the scheduler then lets other work run first, which
// real time counts) and a heap of another size, so the figure would compare the preparations.
void BM_ItemSelectorFirstOpen(benchmark::State& state)
{
    QWidget window;
    window.resize(220, 220);
    window.show();
    const QStringList few = itemTexts(FewItems), many = itemTexts(ManyItems);
    const bool openMany = state.range(0) == ManyItems;
    if (!openMany && state.range(0) != FewItems) state.SkipWithError("the counts are FewItems and ManyItems");
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TAdvCustomItemSelector> a(filledSelector(window, few));
        std::unique_ptr<TAdvCustomItemSelector> b(filledSelector(window, many));
        TAdvCustomItemSelector* s = openMany ? b.get() : a.get();
        PaintWatch watch(s);
        evictCaches();
        state.ResumeTiming();
        s->show();
        watch.waitForPaint();
        state.PauseTiming();
        if (!watch.painted) state.SkipWithError("the selector was not painted");
        a.reset();
        b.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_ItemSelectorOpen(benchmark::State& state)
{
    SelectorFixture f(static_cast<int>(state.range(0)));
    // Opened once before, as a pop-up is at its second opening.
    f.s->show();
    QApplication::processEvents();
    f.s->hide();
    QApplication::processEvents();
    for (auto _ : state) {
        PaintWatch watch(f.s);
        f.s->show();
        watch.waitForPaint();
        state.PauseTiming();
        f.s->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_ItemSelectorScrollStep(benchmark::State& state)
{
    SelectorFixture f(static_cast<int>(state.range(0)));
    f.s->show();
    QApplication::processEvents();
    QScrollBar* v = f.s->verticalScrollBar();
    v->setValue(v->maximum() / 2);
    QApplication::processEvents();
    int dir = 1;
    for (auto _ : state) {
        v->setValue(v->value() + dir * v->singleStep());
        f.s->viewport()->repaint();
        dir = -dir;
    }
}

void BM_ItemSelectorKeyStep(benchmark::State& state)
{
    SelectorFixture f(static_cast<int>(state.range(0)));
    f.s->show();
    QApplication::processEvents();
    f.s->SetItemIndex(static_cast<int>(state.range(0)) / 2);
    int dir = 1;
    for (auto _ : state) {
        pressKey(f.s, dir > 0 ? Qt::Key_Down : Qt::Key_Up);
        f.s->viewport()->repaint();
        dir = -dir;
    }
}

}  // namespace

BENCHMARK(BM_DropDownOpen_QComboBox)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropDownOpen_AdvDropDown)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
// Each first opening fills selectors beforehand (untimed): a fixed count keeps the run short. Its figure is
// read on CPU time: the paint hands part of its work to Qt's worker threads and waits for them, so on a busy
// machine real time adds the wait for a free processor.
BENCHMARK(BM_ItemSelectorFirstOpen)->Arg(FewItems)->Arg(ManyItems)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_ItemSelectorOpen)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemSelectorScrollStep)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemSelectorKeyStep)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchratio::RatioReporter report({
        {"BM_DropDownOpen_AdvDropDown/100", "BM_DropDownOpen_QComboBox/100"},
        {"BM_DropDownOpen_AdvDropDown/10000", "BM_DropDownOpen_QComboBox/10000"},
        {"BM_ItemSelectorFirstOpen/100000", "BM_ItemSelectorFirstOpen/100"},
        {"BM_ItemSelectorOpen/100000", "BM_ItemSelectorOpen/100"},
        {"BM_ItemSelectorScrollStep/100000", "BM_ItemSelectorScrollStep/100"},
        {"BM_ItemSelectorKeyStep/100000", "BM_ItemSelectorKeyStep/100"},
    }, true);
    return benchmain::RunComparing(argc, argv, &report);
}
