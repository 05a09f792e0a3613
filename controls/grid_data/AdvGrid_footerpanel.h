// The floating footer's panel: docked at the bottom of its grid, it shows the grid's last row aligned with
// the columns (or a preview of the current row, a filled template, or the application's own painting) and
// answers hints and clicks for the column under the mouse.
#pragma once

#include "platform/Graphics.h"
#include "platform/StdCtrls.h"

#include <QString>

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class TZurIrovodUdav;

class TFooterPanel : public TPanel {
    Q_OBJECT
public:
    // AOwner must be the grid: the panel paints its columns and fires its events.
    explicit TFooterPanel(TZurIrovodUdav* AOwner);

    TZurIrovodUdav* Grid() const { return FGrid; }
    // The column whose hint is showing (-1: none).
    int LastHintX() const { return FLastHintX; }

    // One column of the footer: its displayed index and its rectangle within the panel.
    struct TFooterColumn {
        int Col;
        TRect Rect;
    };
    // The fixed columns, then the columns from the grid's left column on, at their places in the grid
    // (mirrored for right-to-left grids), up to the panel's right edge.
    std::vector<TFooterColumn> Columns() const;
    // The column under panel position X, or -1 when X lies on no column.
    int ColumnAt(int X) const;
    // The width painted in the styles that follow the columns: the fixed columns plus the columns from
    // the left column on, as far as the panel reaches.
    int FooterWidth() const;
    // Paints the panel onto Canvas at (0, 0).
    void PaintPanel(TCanvas& Canvas);
    // A canvas of the panel's size a program may draw on at any time: what it draws shows over the panel's
    // own painting until the panel's size changes.
    TCanvas* Canvas();
    // The template with every "<#n>" tag replaced by the displayed text of column n of ARow; a tag whose
    // number does not convert is dropped, and "<#" without a closing ">" is kept as it stands.
    static QString ExpandTemplate(const QString& Template, TZurIrovodUdav& Grid, int ARow);

    // The hint text for panel position X (fires the grid's OnGridHint for the last row); false when X lies
    // on no column or hints are off.
    bool HintAt(int X, QString& Hint);
    // A mouse release at panel position X: OnClick, then OnClickCell for the last row and the column
    // under X (not fired when X lies on no column).
    void ReleasedAt(int X);
    void MovedTo(int X);
    void Left();

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void paintColumns(TCanvas& Canvas, int W);
    void paintPreview(TCanvas& Canvas, int W, bool Template);

    TZurIrovodUdav* FGrid;
    // What a program drew through Canvas(), transparent elsewhere.
    QImage FDrawing;
    std::unique_ptr<TCanvas> FDrawingCanvas;
    int FLastHintX = -1;
    bool FCreated = false;
};
