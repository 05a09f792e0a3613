// Keeps a window inside the work area of its screen. A window laid out for a fixed client size that the work
// area cannot hold is made as large as the work area allows, and its controls move into a scroll area of
// that size, so that every control (OK and Cancel too) can be scrolled to; a window that fits keeps its
// controls where they are, untouched. A window sized by layouts is only made no larger than the work area.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

class QScrollArea;
class QWidget;

namespace platform {

class ScreenFit : public QObject {
public:
    // Watches window (shows, moves, screen changes) from now on.
    explicit ScreenFit(QWidget* window);
    ~ScreenFit() override;

    // The size the window's controls are laid out for; from now on the window is of fixed size.
    void SetClientSize(QSize size);
    bool FixedSize() const { return fixed_ && !sizeable_; }
    // A sizeable window starts at its client size and may then be sized and maximized; it is only kept
    // no larger than the work area.
    void SetSizeable(bool on);
    bool Sizeable() const { return sizeable_; }
    QSize ClientSize() const { return client_; }

    // Fits the window into its screen's work area now, frame included (the window is shown or about to be).
    void Fit();
    // True while the controls sit in the scroll area; Content() is then the widget that holds them.
    bool Scrolling() const { return !scroller_.isNull(); }
    QScrollArea* Scroller() const;
    QWidget* Content() const;

    // The frame the window manager puts around window: its own once known, else that of another shown
    // window of the program, else none.
    static QMargins FrameOf(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void enterScrolling();
    void leaveScrolling();
    void keepInside(const QRect& area, const QMargins& frame);
    QWidget* window_;
    QSize client_;
    bool fixed_ = false;
    bool sizeable_ = false;
    // Set once the window has been fitted: later size changes fit it again at once.
    bool fitted_ = false;
    bool fitting_ = false;
    QPointer<QScrollArea> scroller_;
    QPoint lastMove_{-1 << 30, -1 << 30};
};

}  // namespace platform
