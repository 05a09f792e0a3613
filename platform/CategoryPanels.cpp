/*
 * Panels are children of one surface widget that the scroll area moves, and the group remembers
 * them in creation order. Creating, showing, hiding or resizing a panel moves nothing by itself:
 * Realign must run afterwards to stack them and size the surface.
 */
#include "platform/CategoryPanels.h"

#include <QPainter>
#include <QScrollBar>

TCategoryPanel::TCategoryPanel(TCategoryPanelGroup* group) : TControlT<QFrame>(group->Surface())
{
    setFrameShape(QFrame::StyledPanel);
    group->panels_.append(this);
}

void TCategoryPanel::SetCaption(const QString& c)
{
    caption_ = c;
    update();
}

void TCategoryPanel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    // Starts inside the one-pixel frame and is 23 high, so it covers rows 1 to 23 and fields can
    // start at HeaderHeight, 24.
    const QRect strip(1, 1, width() - 2, HeaderHeight - 1);
    p.fillRect(strip, palette().color(QPalette::Button));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(strip.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
}

TCategoryPanelGroup::TCategoryPanelGroup(QWidget* parent) : TControlT<QScrollArea>(parent), surface_(new QWidget)
{
    setWidget(surface_);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(16);
}

void TCategoryPanelGroup::Realign()
{
    // The viewport is sized only once the group is laid out on screen; the panels leave room for the bar.
    const int width = this->width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
    // Shown panels 100 and 60 high with a hidden one between them land at 0 and 100, and the
    // surface becomes 160 high.
    int top = 0;
    for (TCategoryPanel* p : panels_) {
        if (p->isHidden()) continue;
        p->setGeometry(0, top, width, p->height());
        top += p->height();
    }
    surface_->resize(width, top);
}

bool TCategoryPanelGroup::ScrollLine(bool down)
{
    QScrollBar* bar = verticalScrollBar();
    const int before = bar->value();
    bar->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    // The bar clamps its value, so an unchanged value means the end was reached.
    return bar->value() != before;
}

int TCategoryPanelGroup::ScrollPosition() const { return verticalScrollBar()->value(); }
