// One frame of 1,000 visible cells (40 rows x 25 columns of 80 x 20 pixels) of short mini-HTML: a bold
// item number, a coloured word and a link. The renderer with its layout cache (a grid keeps one across
// paints) against the peers: a QTextDocument per distinct text drawing the same HTML (also built once), and
// the limit, QPainter::drawText of the same text without markup. The renderer without a cache shows what a
// first paint costs.
// Compare the three of one run: --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include "bench/BenchMain.h"
#include "controls/foundation/AsgHTMLE.h"
#include "controls/foundation/AsgHTMLE_layoutcache.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRows = 40;
constexpr int kCols = 25;
constexpr int kCellW = 80;
constexpr int kCellH = 20;
constexpr int kDistinct = 200;  // texts repeat, as the values of a real table do

QString markup(int i)
{
    return QStringLiteral("<B>%1</B> <FONT COLOR=\"clRed\">red</FONT> <A HREF=\"x\">go</A>").arg(i);
}
QString documentHtml(int i)
{
    return QStringLiteral("<b>%1</b> <font color=\"#ff0000\">red</font> <a href=\"x\">go</a>").arg(i);
}
QString plain(int i) { return QStringLiteral("%1 red go").arg(i); }

TFont cellFont()
{
    TFont f;
    f.SetName(QStringLiteral("DejaVu Sans"));
    f.SetHeight(-11);
    f.SetColor(0);
    return f;
}

// One frame of the cells through the renderer, with or without its layout cache.
void paintFrames(benchmark::State& state, bool cached)
{
    TBitmap bmp;
    bmp.SetSize(kCols * kCellW, kRows * kCellH);
    TCanvas& c = bmp.Canvas();
    c.Font().Assign(cellFont());
    std::vector<QString> texts;
    for (int i = 0; i < kDistinct; ++i) texts.push_back(markup(i));
    THTMLLayoutCache cache;
    THTMLPaintOptions o;
    for (auto _ : state) {
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < kCols; ++col) {
                THTMLPaintResult res;
                const TRect rect{col * kCellW, r * kCellH, (col + 1) * kCellW, (r + 1) * kCellH};
                PaintHTMLTextCached(cached ? &cache : nullptr, c, texts[static_cast<std::size_t>((r * kCols + col) % kDistinct)],
                                    rect, o, res);
            }
        benchmark::DoNotOptimize(bmp.Pixel(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_HTMLCells_PaintHTMLText(benchmark::State& state)
{
    paintFrames(state, true);
}

// The same frame laid out from scratch at every paint (no cache): what a first paint costs.
void BM_HTMLCells_PaintHTMLTextUncached(benchmark::State& state)
{
    paintFrames(state, false);
}

void BM_HTMLCells_QTextDocument(benchmark::State& state)
{
    QImage img(kCols * kCellW, kRows * kCellH, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QFont font = cellFont().ToQFont();
    std::vector<std::unique_ptr<QTextDocument>> docs;
    for (int i = 0; i < kDistinct; ++i) {
        auto d = std::make_unique<QTextDocument>();
        d->setDefaultFont(font);
        d->setDocumentMargin(0);
        d->setHtml(documentHtml(i));
        d->setTextWidth(kCellW);
        docs.push_back(std::move(d));
    }
    for (auto _ : state) {
        QPainter p(&img);
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < kCols; ++col) {
                p.save();
                p.translate(col * kCellW, r * kCellH);
                docs[static_cast<std::size_t>((r * kCols + col) % kDistinct)]->drawContents(&p, QRectF(0, 0, kCellW, kCellH));
                p.restore();
            }
        p.end();
        benchmark::DoNotOptimize(img.pixel(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_HTMLCells_QPainterDrawText(benchmark::State& state)
{
    QImage img(kCols * kCellW, kRows * kCellH, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QFont font = cellFont().ToQFont();
    std::vector<QString> texts;
    for (int i = 0; i < kDistinct; ++i) texts.push_back(plain(i));
    for (auto _ : state) {
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col < kCols; ++col)
                p.drawText(QRect(col * kCellW + 1, r * kCellH, kCellW - 1, kCellH), Qt::AlignLeft | Qt::AlignBottom,
                           texts[static_cast<std::size_t>((r * kCols + col) % kDistinct)]);
        p.end();
        benchmark::DoNotOptimize(img.pixel(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

}  // namespace

BENCHMARK(BM_HTMLCells_PaintHTMLText)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLCells_PaintHTMLTextUncached)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLCells_QTextDocument)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLCells_QPainterDrawText)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchmain::RunWithApplication(argc, argv); }
