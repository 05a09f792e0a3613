// The control shape the program's windows expect: position, size, visibility, hints and names in the
// class library's terms, over any Qt widget.
#pragma once

#include "platform/Types.h"

#include <QKeySequence>
#include <QWidget>

// Reading order and layout of a control: right-to-left lays it out mirrored, the no-align and reading-only
// modes keep the layout and only read text from the right.
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

// A control's border: none, or the single border (the 3-D edge, or one flat line without Ctl3D).
enum TBorderStyle { bsNone, bsSingle };

template <class W>
class TControlT : public W {
public:
    using W::W;

    QString Name() const { return this->objectName(); }
    void SetName(const QString& n) { this->setObjectName(n); }

    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetLeft(int v) { this->move(v, this->y()); }
    void SetTop(int v) { this->move(this->x(), v); }
    void SetWidth(int v) { this->resize(v, this->height()); }
    void SetHeight(int v) { this->resize(this->width(), v); }
    void SetBounds(int l, int t, int w, int h) { this->setGeometry(l, t, w, h); }

    // The control's own flag, whatever its parent's state.
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool v) { this->setVisible(v); }
    bool Enabled() const { return this->isEnabled(); }
    QString Hint() const { return this->toolTip(); }
    void SetHint(const QString& h) { this->setToolTip(h); }
    void Invalidate() { this->update(); }
    void Repaint() { this->repaint(); }
    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }
    bool Focused() const { return this->hasFocus(); }
};

// Implemented by controls that take Enter or Escape for their window (default and cancel buttons).
class TDialogKeyTarget {
public:
    virtual ~TDialogKeyTarget() = default;
    // True when the control took the key.
    virtual bool DialogKey(int key, Qt::KeyboardModifiers shift) = 0;
};

namespace platform {
// The platform draws its controls in the new style (3-D edges, from the platform's version 4 on): always here.
inline constexpr bool NewStyleControls = true;
// The height of a thin border line (the system's border metric).
inline constexpr int BorderHeight = 1;

// A caption's accelerator ("&Next" answers Alt+N) as a window shortcut of w: releases the shortcut oldId and
// answers the new one's id, 0 when the caption marks no letter.
inline int GrabCaptionAccelerator(QWidget* w, int oldId, const QString& caption)
{
    if (oldId != 0) w->releaseShortcut(oldId);
    const QKeySequence seq = QKeySequence::mnemonic(caption);
    return seq.isEmpty() ? 0 : w->grabShortcut(seq, Qt::WindowShortcut);
}
}  // namespace platform
