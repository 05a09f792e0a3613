/*
 * Asks for the name of a file to save, from the active modal script if there is one and otherwise
 * from Qt's file dialog, then completes the name with the default extension.
 */
#include "platform/Dialogs.h"

#include "platform/Modal.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
// "Data|*.a;*.b" becomes "Data (*.a *.b)"; a description that already has a parenthesis is passed
// on alone, and a last part without a partner is dropped.
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString desc = parts[i];
        out << (desc.contains(QLatin1Char('(')) ? desc : desc + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}
}  // namespace

bool TSaveDialog::Execute()
{
    bool chosen = false;
    if (modal::Script* s = modal::Current()) {
        ModalRequest r;
        r.kind = ModalRequest::SaveDialog;
        r.dialog = this;
        chosen = s->Answer(r) != 0;
    } else {
        // A FileName already set takes precedence over InitialDir, and cancelling leaves it
        // unchanged.
        const QString start = FileName.isEmpty() ? InitialDir : FileName;
        const QString f = QFileDialog::getSaveFileName(nullptr, Title, start, qtFilter(Filter), nullptr,
                                                       QFileDialog::DontConfirmOverwrite);
        chosen = !f.isEmpty();
        if (chosen) FileName = f;
    }
    if (!chosen) return false;
    const int dot = DefaultExt.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot >= 0 ? DefaultExt.mid(dot + 1) : DefaultExt;
    // "*.eds" turns "report" into "report.eds" but leaves "report.txt" alone; "*.*" reduces to "*"
    // and adds nothing.
    if (!ext.isEmpty() && ext != QLatin1String("*") && QFileInfo(FileName).suffix().isEmpty())
        FileName += QLatin1Char('.') + ext;
    return true;
}
