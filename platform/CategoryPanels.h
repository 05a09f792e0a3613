// A scrolling column of captioned panels, one under the other, as a settings window groups its fields by
// protocol or interface.
#pragma once

#include "platform/Controls.h"

#include <QFrame>
#include <QList>
#include <QScrollArea>

class TCategoryPanelGroup;

class TCategoryPanel : public TControlT<QFrame> {
    Q_OBJECT
public:
    explicit TCategoryPanel(TCategoryPanelGroup* group);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c);
    // The height of the caption strip at the top; the panel's fields lie below it.
    static constexpr int HeaderHeight = 24;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString caption_;
};

class TCategoryPanelGroup : public TControlT<QScrollArea> {
    Q_OBJECT
public:
    explicit TCategoryPanelGroup(QWidget* parent = nullptr);
    // The panels in the order they were added.
    const QList<TCategoryPanel*>& Panels() const { return panels_; }
    // Stacks the shown panels from the top in their order and sizes the scrolled area to them.
    void Realign();
    // Scrolls one line down or up; false when already at that end.
    bool ScrollLine(bool down);
    int ScrollPosition() const;
    // The widget the panels live in.
    QWidget* Surface() const { return surface_; }

private:
    friend class TCategoryPanel;
    QWidget* surface_;
    QList<TCategoryPanel*> panels_;
};
