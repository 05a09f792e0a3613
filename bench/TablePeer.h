// The peer of the grid painting benchmarks and the frame loop they share: a QTableView over a QStandardItemModel showing the same texts at
// the same cell sizes and font as the grid, its fixed row and column as the headers, the view in the middle
// of the rows with the same cell current and the same cells selected.
#pragma once

#include <QFont>
#include <QImage>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QString>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace benchpeer {

// Paints the widget into an image of its size, once per iteration.
template <class Widget>
void PaintFrames(benchmark::State& State, Widget& W)
{
    QImage frame(W.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State) {
        W.render(&frame);
        benchmark::ClobberMemory();
    }
}

using TextAt = std::function<const QString&(int Col, int Row)>;

// The model, built once per size and column count (ten million items take seconds and gigabytes): the grid's
// scrollable cells as items, its fixed row and column as the header texts.
inline QStandardItemModel& Model(int Rows, int Cols, const TextAt& Text)
{
    static std::map<std::pair<int, int>, std::unique_ptr<QStandardItemModel>> models;
    auto& m = models[{Rows, Cols}];
    if (!m) {
        m = std::make_unique<QStandardItemModel>(Rows - 1, Cols - 1);
        for (int c = 1; c < Cols; ++c) m->setHorizontalHeaderItem(c - 1, new QStandardItem(Text(c, 0)));
        for (int r = 1; r < Rows; ++r) {
            m->setVerticalHeaderItem(r - 1, new QStandardItem(Text(0, r)));
            for (int c = 1; c < Cols; ++c) m->setItem(r - 1, c - 1, new QStandardItem(Text(c, r)));
        }
    }
    return *m;
}

// Sets the view up as the grid's frame: W x H pixels, sections of CellW x CellH (grid line included).
inline void SetUp(QTableView& V, QStandardItemModel& M, int W, int H, int CellW, int CellH, const QFont& Font)
{
    const int rows = M.rowCount() + 1;
    V.resize(W, H);
    V.setFont(Font);
    V.setModel(&M);
    for (QHeaderView* header : {V.horizontalHeader(), V.verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    V.horizontalHeader()->setDefaultSectionSize(CellW);
    V.verticalHeader()->setDefaultSectionSize(CellH);
    V.horizontalHeader()->setFixedHeight(CellH);
    V.verticalHeader()->setFixedWidth(CellW);
    V.setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The grid's cell (c, r) is the model's (r - 1, c - 1).
    V.setCurrentIndex(M.index(rows / 2 + 1, 2));
    V.selectionModel()->select(QItemSelection(M.index(rows / 2 + 1, 2), M.index(rows / 2 + 4, 4)),
                               QItemSelectionModel::ClearAndSelect);
    V.scrollTo(M.index(rows / 2 - 1, 0), QAbstractItemView::PositionAtTop);
}

}  // namespace benchpeer
