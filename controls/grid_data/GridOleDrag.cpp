// Drag-and-drop objects: the reader of dropped data, the data of a drag, the target and source bases and
// the drag runs.
#include "controls/grid_data/GridOleDrag.h"

#include "controls/foundation/BaseGrid_undo.h"

#include "controls/grid_data/AdvGrid_clipstate.h"
#include "controls/grid_data/AdvGrid_dragsettings.h"
#include "controls/grid_data/GridClipboard.h"
#include "platform/Streams.h"

#include <QGuiApplication>
#include <QUrl>

#include <memory>

namespace {

QString rtfMime()
{
    return QString::fromLatin1(gridclip::kRtfMime);
}

// The caller makes sure that four bytes from At exist. The cast to unsigned char keeps bytes of
// 0x80 and above from being sign-extended into the higher bytes.
std::uint32_t readLE32(const QByteArray& B, qsizetype At)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(B[At + i])) << (8 * i);
    return v;
}

// Writes the lowest byte first, the order readLE32 expects, whatever the byte order of the
// machine. A value of 258 goes out as 02 01 00 00.
void appendLE32(QByteArray& B, std::uint32_t V)
{
    for (int i = 0; i < 4; ++i) B.append(static_cast<char>((V >> (8 * i)) & 0xFF));
}

// Only the copy and move bits are carried over; other bits of Effects are dropped, so a drag never
// allows another action through here.
Qt::DropActions actionsOf(int Effects)
{
    Qt::DropActions a;
    if (Effects & DROPEFFECT_COPY) a |= Qt::CopyAction;
    if (Effects & DROPEFFECT_MOVE) a |= Qt::MoveAction;
    return a;
}

int effectsOf(Qt::DropActions A)
{
    int e = DROPEFFECT_NONE;
    if (A.testFlag(Qt::CopyAction)) e |= DROPEFFECT_COPY;
    if (A.testFlag(Qt::MoveAction)) e |= DROPEFFECT_MOVE;
    return e;
}

// Expects one single effect. A combination of copy and move matches neither test and gives
// Qt::IgnoreAction, so callers narrow the effect with KeysToDropEffect first.
Qt::DropAction actionOf(int Effect)
{
    if (Effect == DROPEFFECT_MOVE) return Qt::MoveAction;
    if (Effect == DROPEFFECT_COPY) return Qt::CopyAction;
    return Qt::IgnoreAction;
}

// Shared body of the text and column drags. Data is released to the drag call, so this function no
// longer owns it once the loop starts. The source hears of the target's effect during the loop and
// once more with the final result.
int runDrag(TASGDropSource& Source, std::unique_ptr<TSourceDataObject> Data, int OkEffects, int& Effect)
{
    const Qt::DropActions allowed = actionsOf(OkEffects);
    const Qt::DropAction preferred = allowed.testFlag(Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction;
    Qt::DropAction action = Qt::IgnoreAction;
    try {
        // The source is asked at the start and while the drag loop runs; the button is down until it ends.
        action = platform::DoDragDrop(
            Data.release(), allowed, preferred, [&Source](Qt::DropAction A) { Source.GiveFeedback(effectsOf(A)); },
            [&Source] { Source.QueryContinueDrag(false, Qt::LeftButton); });
    } catch (...) {
        // An error ends the drag like a pressed Escape, so the source still gets DragEnded and can
        // drop its drag state before the exception travels on. Effect keeps the caller's value.
        Source.QueryContinueDrag(true, Qt::NoButton);
        throw;
    }
    Effect = effectsOf(action);
    // This feedback must come before NoAccept is read below: it sets that flag from the final
    // effect, replacing whatever the last feedback in the loop left there.
    Source.GiveFeedback(Effect);
    // With no button down this call reaches DragEnded in both cases: an ignored action passes as
    // Escape, any other as a released button.
    Source.QueryContinueDrag(action == Qt::IgnoreAction, Qt::NoButton);
    if (Source.NoAccept() || action == Qt::IgnoreAction) return DRAGDROP_S_CANCEL;
    return DRAGDROP_S_DROP;
}

}  // namespace

TGridDragRunner SetGridDragRunner(TGridDragRunner Runner)
{
    return platform::SetDragRunner(std::move(Runner));
}

int KeysToDropEffect(TShiftState Shift, int Effect)
{
    if (Shift.testFlag(Qt::ControlModifier)) return DROPEFFECT_COPY;
    return (Effect & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

// ---------------------------------------------------------------------------------------------------------
// Reader

bool TEnumFormats::HasText() const
{
    return gridclip::offersText(FDataObject);
}

// The list is emptied first, so repeated calls don't pile up names. Files() is filled only by this
// call, which therefore has to come before it.
bool TEnumFormats::HasFile()
{
    FFiles.clear();
    for (const QUrl& u : FDataObject.urls())
        if (u.isLocalFile()) FFiles << u.toLocalFile();
    return !FFiles.isEmpty();
}

bool TEnumFormats::HasRTF() const
{
    return FDataObject.hasFormat(rtfMime()) || FDataObject.hasFormat(QString::fromLatin1(gridclip::kRtfMimeAlt));
}

bool TEnumFormats::HasCol() const
{
    return FDataObject.hasFormat(gridclip::columnMime());
}

// One link that is not a local file is enough. A mixed list therefore makes both this and HasFile
// true, and a drop then delivers both kinds.
bool TEnumFormats::HasURL() const
{
    for (const QUrl& u : FDataObject.urls())
        if (!u.isLocalFile()) return true;
    return false;
}

bool TEnumFormats::HasGridCells() const
{
    return FDataObject.hasFormat(gridclip::cellsMime());
}

QString TEnumFormats::Text() const
{
    return HasText() ? FDataObject.text() : QString();
}

// Takes the first rich-text type and falls back on the alternative one when that is empty. The
// text is cut at its first zero byte, since the block may carry a terminator, as the one from
// TSourceDataObject does.
QString TEnumFormats::RTF() const
{
    QByteArray rtf = FDataObject.data(rtfMime());
    if (rtf.isEmpty()) rtf = FDataObject.data(QString::fromLatin1(gridclip::kRtfMimeAlt));
    if (const qsizetype z = rtf.indexOf('\0'); z >= 0) rtf.truncate(z);
    return QString::fromLatin1(rtf);
}

std::unique_ptr<platform::TMemoryStream> TEnumFormats::Stream() const
{
    if (!HasGridCells()) return nullptr;
    const QByteArray b = FDataObject.data(gridclip::cellsMime());
    // Outside data: never more than the block holds.
    if (b.size() < 8) return std::make_unique<platform::TMemoryStream>();
    // The length in the header is capped by the bytes that follow it: a block of 28 bytes that
    // claims 100 yields 20. A block too short for its header gave an empty stream above, while
    // nullptr means the format is absent.
    const qsizetype n = std::min<qsizetype>(readLE32(b, 0), b.size() - 8);
    return std::make_unique<platform::TMemoryStream>(b.mid(8, n));
}

int TEnumFormats::Col() const
{
    if (!HasCol()) return -1;
    const QByteArray b = FDataObject.data(gridclip::columnMime());
    // A block shorter than four bytes reads as -1, the same answer as no column at all, so DropCol
    // can be called with -1.
    return b.size() >= 4 ? static_cast<int>(readLE32(b, 0)) : -1;
}

// ---------------------------------------------------------------------------------------------------------
// Data of a drag

TSourceDataObject::TSourceDataObject(const QString& stxt, const QString& srtf, int sidx, const platform::TMemoryStream* ms)
    : textdata(stxt), rtfdata(srtf), scolidx(sidx), hasmemstr(ms != nullptr)
{
    // The presence of a stream is kept apart from its bytes in hasmemstr, so a stream without
    // content is still offered, as a block of length 0.
    if (ms) memstr = ms->Memory();
}

QStringList TSourceDataObject::formats() const
{
    QStringList f{QStringLiteral("text/plain"), rtfMime()};
    if (scolidx != -1) f << gridclip::columnMime();
    if (hasmemstr) f << gridclip::cellsMime();
    return f;
}

bool TSourceDataObject::hasFormat(const QString& MimeType) const
{
    return formats().contains(MimeType);
}

// Decides what is really delivered, which is narrower than formats(): plain text is listed even
// when empty but refused here. Rich text needs non-empty plain text beside it, so rich text alone
// is never handed out.
bool TSourceDataObject::QueryGetData(const QString& MimeType) const
{
    if (MimeType == QLatin1String("text/plain")) return !textdata.isEmpty();
    if (MimeType == rtfMime()) return !textdata.isEmpty() && RTFDropEnabled() && !rtfdata.isEmpty();
    if (MimeType == gridclip::columnMime()) return scolidx != -1;
    if (MimeType == gridclip::cellsMime()) return hasmemstr;
    return false;
}

QVariant TSourceDataObject::retrieveData(const QString& MimeType, QMetaType Type) const
{
    // An invalid QVariant tells Qt that there is no data, although the type may have been listed.
    if (!QueryGetData(MimeType)) return {};
    if (MimeType == QLatin1String("text/plain")) {
        if (Type.id() == QMetaType::QByteArray) return textdata.toUtf8();
        return textdata;
    }
    if (MimeType == rtfMime()) {
        QByteArray b = rtfdata.toLatin1();
        // The zero byte ends the rich text for readers that expect a terminated string;
        // TEnumFormats::RTF cuts it off again.
        b.append('\0');
        return b;
    }
    QByteArray b;
    if (MimeType == gridclip::columnMime()) {
        appendLE32(b, static_cast<std::uint32_t>(scolidx));
        return b;
    }
    // The two header words must stay eight bytes together, because TEnumFormats::Stream takes the
    // cell bytes from offset 8 and reads their number from the first word.
    appendLE32(b, static_cast<std::uint32_t>(memstr.size()));
    appendLE32(b, 0);
    b.append(memstr);
    return b;
}

// ---------------------------------------------------------------------------------------------------------
// Target

int TASGDropTarget::effectFor(const QDropEvent& E) const
{
    // Works out the effect afresh from the keys held at this event, so pressing Ctrl during the
    // drag switches from move to copy. When DragEnter found nothing acceptable, the answer stays
    // DROPEFFECT_NONE.
    return FOk ? KeysToDropEffect(E.modifiers(), effectsOf(E.possibleActions())) : DROPEFFECT_NONE;
}

// Examines the formats once for the whole visit. DragOver and Drop rely on FOk from here, so a
// change of the accept settings takes effect at the next entry.
void TASGDropTarget::DragEnter(QWidget&, QDragEnterEvent& E)
{
    FOk = false;
    FDropFormats = TDropFormats();
    if (const QMimeData* m = E.mimeData()) {
        TEnumFormats fmt(*m);
        const bool text = fmt.HasText(), file = fmt.HasFile(), rtf = fmt.HasRTF(), col = fmt.HasCol(),
                   url = fmt.HasURL(), cells = fmt.HasGridCells();
        // Rich text counts as text and also needs rich-text drops to be on. Grid cells are taken
        // whatever the accept settings say.
        FOk = (text && FAcceptText) || (file && FAcceptFiles) || (rtf && RTFDropEnabled() && FAcceptText) ||
              (col && FAcceptCols) || (url && FAcceptURLs) || cells;
        // The set records what the data offers, not what is accepted, so DragMouseMove may see
        // formats that are switched off.
        if (text) FDropFormats.Include(dfText);
        if (file) FDropFormats.Include(dfFile);
        if (rtf) FDropFormats.Include(dfRTF);
        if (col) FDropFormats.Include(dfCol);
        if (url) FDropFormats.Include(dfURL);
        if (cells) FDropFormats.Include(dfGridCells);
    }
    const int effect = effectFor(E);
    if (effect == DROPEFFECT_NONE) {
        E.ignore();
    } else {
        E.setDropAction(actionOf(effect));
        E.accept();
    }
    // Called for refused data too, and only after FOk and FDropFormats are set, so an override can
    // read both.
    DragMouseEnter();
}

void TASGDropTarget::DragOver(QWidget& Window, QDragMoveEvent& E)
{
    const int effect = effectFor(E);
    bool Allow = effect != DROPEFFECT_NONE;
    // Allow goes in with the general verdict, and the override can clear it to refuse this one
    // position. The refusal lasts for this move only, as the next one starts from the effect
    // again.
    DragMouseMove(Window.mapToGlobal(E.position().toPoint()), Allow, FDropFormats);
    if (!Allow) {
        E.ignore();
        return;
    }
    E.setDropAction(actionOf(effect));
    E.accept();
}

void TASGDropTarget::DragLeave(QWidget&)
{
    DragMouseLeave();
}

// Delivers the data in a fixed order. A column ends the drop at once; otherwise one of cells, rich
// text or plain text is delivered, the richest first. Files and links follow in addition, so one
// drop can call several steps.
void TASGDropTarget::Drop(QWidget& Window, QDropEvent& E)
{
    const QMimeData* m = E.mimeData();
    if (!FOk || !m) {
        E.ignore();
        return;
    }
    // The source learns the effect before the drop changes anything it may read back.
    E.setDropAction(actionOf(effectFor(E)));
    E.accept();
    const QPoint pt = Window.mapToGlobal(E.position().toPoint());
    TEnumFormats fmt(*m);
    if (fmt.HasCol()) {
        DropCol(pt, fmt.Col());
        return;
    }
    if (fmt.HasGridCells()) {
        if (const std::unique_ptr<platform::TMemoryStream> ms = fmt.Stream()) DropStream(pt, *ms);
    } else if (fmt.HasRTF() && RTFDropEnabled()) {
        DropRTF(pt, fmt.RTF());
    } else if (fmt.HasText()) {
        DropText(pt, fmt.Text());
    }
    // HasFile also fills the list that Files() returns, so the test can't be left out or moved
    // behind the call.
    if (fmt.HasFile()) DropFiles(pt, fmt.Files());
    if (fmt.HasURL()) {
        // The link as text; a link list without text gives its first link.
        QString s = fmt.Text();
        // Only links that are not local files are considered, since DropFiles has already had the
        // local ones.
        if (s.isEmpty())
            for (const QUrl& u : m->urls())
                if (!u.isLocalFile()) {
                    s = u.toString();
                    break;
                }
        DropURL(pt, s);
    }
}

void TASGDropTarget::DropText(QPoint, const QString&) {}
void TASGDropTarget::DropStream(QPoint, platform::TMemoryStream&) {}
void TASGDropTarget::DropCol(QPoint, int) {}
void TASGDropTarget::DropRTF(QPoint, const QString&) {}
void TASGDropTarget::DropFiles(QPoint, const QStringList&) {}
void TASGDropTarget::DropURL(QPoint, const QString&) {}
void TASGDropTarget::DragMouseMove(QPoint, bool&, TDropFormats) {}
void TASGDropTarget::DragMouseEnter() {}
void TASGDropTarget::DragMouseLeave() {}

// ---------------------------------------------------------------------------------------------------------
// Source

int TASGDropSource::QueryContinueDrag(bool EscapePressed, Qt::MouseButtons Buttons)
{
    int result = S_OK_DRAG;
    // Escape is tested before the button, so a drag with both Escape pressed and the button up
    // counts as cancelled.
    if (EscapePressed) {
        DragEnded();
        result = DRAGDROP_S_CANCEL;
    } else if (!Buttons.testFlag(Qt::LeftButton)) {
        DragEnded();
        result = DRAGDROP_S_DROP;
    }
    // Runs on every call, also after DragEnded, so an override must cope with being queried once
    // the drag is over.
    QueryDrag();
    return result;
}

int TASGDropSource::GiveFeedback(int dwEffect)
{
    // Holds the latest feedback only: a refusal on the way is forgotten as soon as a target shows
    // an effect.
    FNoAccept = dwEffect == DROPEFFECT_NONE;
    CurrentEffect(dwEffect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

void TASGDropSource::DragEnded() {}
void TASGDropSource::CurrentEffect(int) {}
void TASGDropSource::QueryDrag() {}

// ---------------------------------------------------------------------------------------------------------
// Drag runs

int RunTextDragDrop(TASGDropSource& DropSource, const QString& Text, const QString& RTF, int& Effect, int OkEffects,
                    const platform::TMemoryStream* Stream)
{
    // The column index -1 keeps the column format out of the offered list. Stream may be null, and
    // the cell format is then left out as well.
    return runDrag(DropSource, std::make_unique<TSourceDataObject>(Text, RTF, -1, Stream), OkEffects, Effect);
}

int RunColumnDragDrop(TASGDropSource& DropSource, int Column, int OkEffects, int& Effect)
{
    // With empty texts the text types are still listed but deliver nothing, so the column index is
    // the only data a target can fetch.
    return runDrag(DropSource, std::make_unique<TSourceDataObject>(QString(), QString(), Column, nullptr), OkEffects, Effect);
}
