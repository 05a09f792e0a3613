// The drag-and-drop objects grids take part in system drags through: a drop-target base that decides which
// formats it takes and in which order, a drop-source base told how the drag goes, the data a drag offers,
// a reader of any data dropped on a target, and the two routines that run a drag of cells or of a column.
// What a drop does is left to the virtual steps, which the grid's own target and source fill in.
//
// Cell format of a drag (crosses process boundaries between grids): u32 n, u32 zero, then the n bytes of
// the binary cell stream. A column drag carries the column index as a 32-bit little-endian integer.
#pragma once

#include "controls/grid_data/AdvGrid_clipstate.h"
#include "platform/InplaceCtrls.h"
#include "platform/OleDragDrop.h"
#include "platform/Sets.h"

#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QDrag;
namespace platform {
class TMemoryStream;
}

enum TDropFormat : std::uint8_t { dfText, dfFile, dfCol, dfRTF, dfURL, dfGridCells };
using TDropFormats = TSet<TDropFormat>;

// Results of a drag run.
inline constexpr int DRAGDROP_S_DROP = 0x00040100;
inline constexpr int DRAGDROP_S_CANCEL = 0x00040101;
inline constexpr int DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
inline constexpr int S_OK_DRAG = 0;

// Ctrl copies; otherwise a move where Effect allows it, else a copy.
int KeysToDropEffect(TShiftState Shift, int Effect);

// Reader of the data offered to a target.
class TEnumFormats {
public:
    explicit TEnumFormats(const QMimeData& DataObject) : FDataObject(DataObject) {}
    bool HasText() const;
    // Fills Files with the local files of the data; true when there is at least one.
    bool HasFile();
    bool HasRTF() const;
    bool HasCol() const;
    bool HasURL() const;
    bool HasGridCells() const;
    QString Text() const;
    QString RTF() const;
    // The cell stream of a grid's drag; nullptr when absent.
    std::unique_ptr<platform::TMemoryStream> Stream() const;
    // The dragged column; -1 when absent.
    int Col() const;
    const QStringList& Files() const { return FFiles; }
    const QMimeData& DataObject() const { return FDataObject; }

private:
    const QMimeData& FDataObject;
    QStringList FFiles;
};

// The data a drag of cells or of a column offers. Text and rich text are listed always, but delivered only
// when there is text (rich text also only while rich-text drops are on); the column and the cell stream
// are listed when present.
class TSourceDataObject : public QMimeData {
public:
    TSourceDataObject(const QString& stxt, const QString& srtf, int sidx, const platform::TMemoryStream* ms);
    QStringList formats() const override;
    bool hasFormat(const QString& MimeType) const override;

protected:
    QVariant retrieveData(const QString& MimeType, QMetaType Type) const override;

private:
    bool QueryGetData(const QString& MimeType) const;
    QString textdata;
    QString rtfdata;
    int scolidx;
    QByteArray memstr;
    bool hasmemstr;
};

// Base of a drop target: the window's drag events come in through the registration; the steps are empty.
class TASGDropTarget : public platform::IDropTarget {
public:
    TASGDropTarget() = default;

    bool AcceptText() const { return FAcceptText; }
    void SetAcceptText(bool Value) { FAcceptText = Value; }
    bool AcceptFiles() const { return FAcceptFiles; }
    void SetAcceptFiles(bool Value) { FAcceptFiles = Value; }
    bool AcceptCols() const { return FAcceptCols; }
    void SetAcceptCols(bool Value) { FAcceptCols = Value; }
    bool AcceptURLs() const { return FAcceptURLs; }
    void SetAcceptURLs(bool Value) { FAcceptURLs = Value; }
    TDropFormats DropFormats() const { return FDropFormats; }

    void DragEnter(QWidget& Window, QDragEnterEvent& E) override;
    void DragOver(QWidget& Window, QDragMoveEvent& E) override;
    void DragLeave(QWidget& Window) override;
    void Drop(QWidget& Window, QDropEvent& E) override;

    // Points are screen positions.
    virtual void DropText(QPoint pt, const QString& s);
    virtual void DropStream(QPoint pt, platform::TMemoryStream& ms);
    virtual void DropCol(QPoint pt, int col);
    virtual void DropRTF(QPoint pt, const QString& s);
    virtual void DropFiles(QPoint pt, const QStringList& files);
    virtual void DropURL(QPoint pt, const QString& s);
    virtual void DragMouseMove(QPoint pt, bool& Allow, TDropFormats DropFormats);
    virtual void DragMouseEnter();
    virtual void DragMouseLeave();

protected:
    bool FOk = false;
    bool FAcceptText = true;
    bool FAcceptFiles = true;
    bool FAcceptCols = false;
    bool FAcceptURLs = true;
    TDropFormats FDropFormats;

private:
    int effectFor(const QDropEvent& E) const;
};

// Base of a drop source: told when the drag is queried, which effect the target shows and when it ends.
class TASGDropSource {
public:
    TASGDropSource() = default;
    virtual ~TASGDropSource() = default;
    TASGDropSource(const TASGDropSource&) = delete;
    TASGDropSource& operator=(const TASGDropSource&) = delete;

    // Asked while the drag runs; the drag ends when Escape was pressed (cancel) or the left button is up.
    int QueryContinueDrag(bool EscapePressed, Qt::MouseButtons Buttons);
    int GiveFeedback(int dwEffect);
    bool NoAccept() const { return FNoAccept; }

    virtual void DragEnded();
    virtual void CurrentEffect(int dwEffect);
    virtual void QueryDrag();

protected:
    bool FNoAccept = false;
};

// Runs a drag of Text (with RTF and, when given, the cell stream) or of a column; Effect gets the effect the
// target took. DRAGDROP_S_CANCEL when cancelled or refused.
int RunTextDragDrop(TASGDropSource& DropSource, const QString& Text, const QString& RTF, int& Effect, int OkEffects,
                    const platform::TMemoryStream* Stream);
int RunColumnDragDrop(TASGDropSource& DropSource, int Column, int OkEffects, int& Effect);

// Runs a drag and answers the action the target took (Qt::IgnoreAction when cancelled or refused). The
// default runs the system's drag loop; tests install one that delivers the drop events themselves.
using TGridDragRunner = platform::TDragRunner;
// Installs Runner (an empty one restores the system's loop); returns the previous one.
TGridDragRunner SetGridDragRunner(TGridDragRunner Runner);
