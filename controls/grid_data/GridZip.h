// Zip archives in memory for the workbook and document formats: parts read whole or in chunks with a
// limit on the bytes they inflate to (the sizes an archive claims are never trusted), and archives written
// or edited part by part.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

struct zip;
struct zip_source;

namespace gridzip {

// Not a zip archive, a damaged part, or a part that inflates past its limit.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TZipReader {
public:
    // Bytes must outlive the reader. Raises Error when they are not a zip archive.
    explicit TZipReader(const QByteArray& Bytes);
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    bool has(const QString& Name) const;
    // The whole part; Error when it is missing, damaged or inflates past Limit bytes.
    QByteArray read(const QString& Name, qint64 Limit) const;
    // The part in chunks of at most 64 KiB; Sink returns false to stop early. Error as for read.
    void stream(const QString& Name, qint64 Limit, const std::function<bool(const char*, qsizetype)>& Sink) const;

private:
    zip* archive_ = nullptr;
};

// Parts to put into an archive: a name and its bytes; Stored parts are not compressed (the "mimetype" of
// an OpenDocument file must be stored and come first).
struct TZipPart {
    QString name;
    QByteArray bytes;
    bool stored = false;
};

// A new archive of Parts in their order.
QByteArray writeZip(const std::vector<TZipPart>& Parts);
// Archive with every part of Parts added or replaced and every part named in Remove taken out; the other
// parts are copied as they are. Error when Archive is not a zip archive.
QByteArray editZip(const QByteArray& Archive, const std::vector<TZipPart>& Parts, const std::vector<QString>& Remove);

}  // namespace gridzip
