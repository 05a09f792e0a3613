// Helpers shared by the tests: temporary folders, file reading, rendering to PNG, modal scripting.
#pragma once

#include "platform/Modal.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

namespace testsupport {

// Restores the seams a test may have changed (program folder, shell open handler).
void ResetSeams();

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
// The golden fixture folder tests/fixtures/<sub>.
QString Fixture(const QString& sub);

// Renders a widget (and its children) to build/screens/<name>.png at the top of the tree; returns the path.
QString RenderToPng(QWidget* w, const QString& name);

// A modal script that fails the current test when it ends with unexpected requests or unused answers.
class StrictScript : public modal::Script {
public:
    ~StrictScript();
};

}  // namespace testsupport
