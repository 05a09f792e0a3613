// A resource bundle compiled with Qt's resource compiler under the program's resource root and registered
// while the object lives, for the tests of picture and resource loading.
#pragma once

#include "common/TestSupport.h"

#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QProcess>
#include <QResource>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Builds a Qt resource bundle from files held in memory: the constructor writes them with a
// generated list into a temporary folder, runs rcc there and registers the result, and the
// destructor takes it out again. Each step that fails returns early and leaves ok() false, so
// check ok() before reading a resource.
class ResourceBundle {
public:
    explicit ResourceBundle(const QMap<QString, QByteArray>& files)
    {
        const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/rcc";
        if (!QFile::exists(rcc)) return;
        QString qrc = "<RCC><qresource prefix=\"/resources\">";
        // The key serves as both the file's place in the folder and its name in the bundle:
        // "a/b.png" is read back as ":/resources/a/b.png".
        for (auto it = files.begin(); it != files.end(); ++it) {
            WriteAll(dir_.filePath(it.key()), it.value());
            qrc += "<file>" + it.key() + "</file>";
        }
        qrc += "</qresource></RCC>";
        WriteAll(dir_.filePath("bundle.qrc"), qrc.toUtf8());
        path_ = dir_.filePath("bundle.rcc");
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.start(rcc, {"-binary", "bundle.qrc", "-o", path_});
        // waitForFinished() is also false when rcc could not be started.
        if (!p.waitForFinished(30000) || p.exitCode() != 0) return;
        registered_ = QResource::registerResource(path_);
    }
    ~ResourceBundle()
    {
        // Runs before dir_ is destroyed, so the bundle is unregistered while its file still
        // exists.
        if (registered_) QResource::unregisterResource(path_);
    }
    ResourceBundle(const ResourceBundle&) = delete;
    ResourceBundle& operator=(const ResourceBundle&) = delete;

    bool ok() const { return registered_; }

private:
    QTemporaryDir dir_;
    QString path_;
    bool registered_ = false;
};

}  // namespace testsupport
