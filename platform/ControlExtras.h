// What the class library's controls have beyond position and size: alignment in the parent, anchors, size
// constraints, hints on or off, the tab order, and dragging with the mouse (as source and as target).
#pragma once

#include "platform/Controls.h"
#include "platform/Sets.h"
#include "platform/Types.h"

#include <QObject>
#include <QPixmap>
#include <cstdint>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
// The state of a drag over a control.
enum TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

using TControlDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TControlDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
// DragObject starts as nullptr; what the handler puts there is the source the targets see (else the control).
using TControlStartDragEvent = std::function<void(TObject* Sender, TObject*& DragObject)>;
// Target is nullptr when the drag ended nowhere that accepted it.
using TControlEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

// Limits of the control's size; 0 means no limit.
struct TSizeConstraints {
    int MaxHeight = 0;
    int MaxWidth = 0;
    int MinHeight = 0;
    int MinWidth = 0;
    bool operator==(const TSizeConstraints&) const = default;
};

namespace platform {

// The state and event handling behind those properties for one widget; the control owns it.
class ControlExtras : public QObject {
public:
    explicit ControlExtras(QWidget* control);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors Value) { anchors_ = Value; }
    TSizeConstraints Constraints() const { return constraints_; }
    void SetConstraints(const TSizeConstraints& Value);
    // With ParentShowHint the parent's ShowHint counts (a parent without one shows hints); setting ShowHint
    // turns ParentShowHint off.
    bool ShowHint() const;
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool Value) { parentShowHint_ = Value; }
    // The place among the parent's child controls in the tab order; -1 without a parent.
    int TabOrder() const;
    void SetTabOrder(int Value);

    int DragCursor = -12;  // crDrag
    TDragKind DragKind = dkDrag;
    TDragMode DragMode = dmManual;
    TControlDragDropEvent OnDragDrop;
    TControlDragOverEvent OnDragOver;
    TControlStartDragEvent OnStartDrag;
    TControlEndDragEvent OnEndDrag;
    // A drag that OnDragOver refuses stays refused on this control instead of going on to its parent.
    bool RefusedDragStays = false;

    // Starts dragging the control: OnStartDrag, the drag itself, then OnEndDrag.
    void BeginDrag();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void watchParent();
    void realign();
    void followAnchors(QSize oldSize, QSize newSize);
    bool dragOver(QObject* source, QPoint p, TDragState state);

    QWidget* control_;
    QWidget* parent_ = nullptr;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    TSizeConstraints constraints_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
};

// The picture a drag shows for a class library cursor number: drawn here, as the window system's standard
// cursors have none; a null picture for crDrag (-12), which is the window system's own drag cursor.
QPixmap DragCursorPixmap(int Cursor);

}  // namespace platform

// A control with those properties; the store steps are the class library's.
template <class W>
class TExtControlT : public TControlT<W> {
    // A child object of the widget: Qt frees it with the widget. Made first: the event references below use it.
    platform::ControlExtras* extras_ = new platform::ControlExtras(this);

public:
    using TControlT<W>::TControlT;

    TAlign Align() const { return extras_->Align(); }
    void SetAlign(TAlign Value) { extras_->SetAlign(Value); }
    TAnchors Anchors() const { return extras_->Anchors(); }
    void SetAnchors(TAnchors Value) { extras_->SetAnchors(Value); }
    TSizeConstraints Constraints() const { return extras_->Constraints(); }
    void SetConstraints(const TSizeConstraints& Value) { extras_->SetConstraints(Value); }
    int DragCursor() const { return extras_->DragCursor; }
    void SetDragCursor(int Value) { extras_->DragCursor = Value; }
    TDragKind DragKind() const { return extras_->DragKind; }
    void SetDragKind(TDragKind Value) { extras_->DragKind = Value; }
    TDragMode DragMode() const { return extras_->DragMode; }
    void SetDragMode(TDragMode Value) { extras_->DragMode = Value; }
    bool ShowHint() const { return extras_->ShowHint(); }
    void SetShowHint(bool Value) { extras_->SetShowHint(Value); }
    bool ParentShowHint() const { return extras_->ParentShowHint(); }
    void SetParentShowHint(bool Value) { extras_->SetParentShowHint(Value); }
    int TabOrder() const { return extras_->TabOrder(); }
    void SetTabOrder(int Value) { extras_->SetTabOrder(Value); }
    void BeginDrag() { extras_->BeginDrag(); }

    // The drag events; held by the extras so that its event handling reaches them.
    TControlDragDropEvent& OnDragDrop = extras_->OnDragDrop;
    TControlDragOverEvent& OnDragOver = extras_->OnDragOver;
    TControlStartDragEvent& OnStartDrag = extras_->OnStartDrag;
    TControlEndDragEvent& OnEndDrag = extras_->OnEndDrag;
};
