// File dialogs, shown through the modal seam.
#pragma once

#include <QObject>
#include <QString>

class TSaveDialog : public QObject {
    Q_OBJECT
public:
    explicit TSaveDialog(QObject* owner = nullptr) : QObject(owner) {}

    QString DefaultExt;  // as given, e.g. "*.eds": the extension is what follows the last "."
    QString Filter;      // "Description|*.ext|Description|*.ext"
    QString InitialDir;
    QString FileName;
    QString Title;

    // True when the user chose a file (FileName holds it, with the default extension added when it has none).
    bool Execute();
};
