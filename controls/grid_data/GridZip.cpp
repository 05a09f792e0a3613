// Zip archives in memory over libzip.
#include "controls/grid_data/GridZip.h"

#include <zip.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace gridzip {

namespace {

// Drops one reference; libzip frees the source when the last one goes.
struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Failures leave this unit as gridzip::Error through here, so callers have one type to catch.
[[noreturn]] void fail(const QString& Why)
{
    throw Error(Why.toStdString());
}

// Opens Bytes (or an empty archive) for reading or editing; the source is kept alive for the caller.
zip_t* openSource(zip_source_t* Source, int Flags)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_t* za = zip_open_from_source(Source, Flags, &err);
    zip_error_fini(&err);
    if (!za) fail(QStringLiteral("not a zip archive"));
    return za;
}

// A source over Bytes; an archive to be edited gets a copy of its own, which libzip frees when the edit
// replaces it (it frees a written-over buffer whatever the source was told).
SourcePtr bufferSource(const QByteArray& Bytes, bool ForWriting)
{
    const void* data = Bytes.isEmpty() ? nullptr : Bytes.constData();
    void* copy = nullptr;
    // The copy comes from malloc because libzip releases it with free. An empty archive needs
    // none: a null pointer with size 0 is a valid buffer.
    if (ForWriting && data) {
        copy = std::malloc(static_cast<size_t>(Bytes.size()));
        if (!copy) fail(QStringLiteral("out of memory"));
        std::memcpy(copy, data, static_cast<size_t>(Bytes.size()));
        data = copy;
    }
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* s = zip_source_buffer_create(data, static_cast<zip_uint64_t>(Bytes.size()), copy ? 1 : 0, &err);
    zip_error_fini(&err);
    if (!s) {
        // No source was made, so the copy is still ours to free.
        std::free(copy);
        fail(QStringLiteral("out of memory"));
    }
    return SourcePtr(s);
}

void addPart(zip_t* za, const TZipPart& p)
{
    // The archive copies the part's bytes when it is closed; the part outlives that.
    zip_source_t* s = zip_source_buffer(za, p.bytes.constData(), static_cast<zip_uint64_t>(p.bytes.size()), 0);
    if (!s) fail(QStringLiteral("out of memory"));
    const QByteArray name = p.name.toUtf8();
    // A part of the same name is replaced in its place, a new one goes to the end. On success the
    // archive owns s; on failure it does not, hence the zip_source_free below.
    const zip_int64_t i = zip_file_add(za, name.constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (i < 0) {
        zip_source_free(s);
        fail(QStringLiteral("cannot add ") + p.name);
    }
    if (p.stored) zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
}

// Closes the archive, writing it into Source, and returns Source's bytes.
QByteArray closeInto(zip_t* za, zip_source_t* Source)
{
    // A failed zip_close leaves the archive open, so it has to be discarded. After a successful
    // one za is gone, and Source is readable only through the reference editZip kept.
    if (zip_close(za) != 0) {
        zip_discard(za);
        fail(QStringLiteral("cannot write the archive"));
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(Source, &st) != 0 || zip_source_open(Source) != 0) fail(QStringLiteral("cannot read the archive"));
    QByteArray out(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_source_read(Source, out.data(), st.size);
    zip_source_close(Source);
    // A short read counts as a failure, as the rest of out would be uninitialized.
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) fail(QStringLiteral("cannot read the archive"));
    return out;
}

}  // namespace

TZipReader::TZipReader(const QByteArray& Bytes)
{
    SourcePtr s = bufferSource(Bytes, false);
    // s.get() and not release(): if opening raises, s still owns the source and frees it.
    archive_ = openSource(s.get(), ZIP_RDONLY | ZIP_CHECKCONS);
    s.release();  // the archive owns its source now
}

TZipReader::~TZipReader()
{
    // Nothing was changed, so the archive is dropped without the writing step of zip_close.
    if (archive_) zip_discard(archive_);
}

bool TZipReader::has(const QString& Name) const
{
    return zip_name_locate(archive_, Name.toUtf8().constData(), 0) >= 0;
}

void TZipReader::stream(const QString& Name, qint64 Limit, const std::function<bool(const char*, qsizetype)>& Sink) const
{
    const zip_int64_t i = zip_name_locate(archive_, Name.toUtf8().constData(), 0);
    if (i < 0) fail(QStringLiteral("no part ") + Name);
    std::unique_ptr<zip_file_t, FileClose> f(zip_fopen_index(archive_, static_cast<zip_uint64_t>(i), 0));
    if (!f) fail(QStringLiteral("cannot open part ") + Name);
    std::array<char, 64 * 1024> buf;
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), buf.data(), buf.size());
        if (n < 0) fail(QStringLiteral("damaged part ") + Name);
        if (n == 0) return;
        // Counts the bytes really inflated and checks before Sink gets them; exactly Limit bytes
        // still pass. With a Limit of 100000, a full chunk of 65536 is handed over and a second
        // full one raises, so Sink may have seen part of the data by then.
        total += n;
        if (total > Limit) fail(QStringLiteral("part too large: ") + Name);
        if (!Sink(buf.data(), static_cast<qsizetype>(n))) return;
    }
}

QByteArray TZipReader::read(const QString& Name, qint64 Limit) const
{
    QByteArray out;
    // The sink goes on to the end; when stream raises, the bytes gathered so far are dropped.
    stream(Name, Limit, [&](const char* d, qsizetype n) {
        out.append(d, n);
        return true;
    });
    return out;
}

QByteArray writeZip(const std::vector<TZipPart>& Parts)
{
    // An empty archive makes editZip start a new one.
    return editZip(QByteArray(), Parts, {});
}

QByteArray editZip(const QByteArray& Archive, const std::vector<TZipPart>& Parts, const std::vector<QString>& Remove)
{
    SourcePtr s = bufferSource(Archive, true);
    // The archive takes over one reference and s holds this second one, which lets closeInto read
    // the result after zip_close.
    zip_source_keep(s.get());
    zip_t* za = openSource(s.get(), Archive.isEmpty() ? ZIP_TRUNCATE : 0);
    try {
        // Removing comes first, so a name found in both lists ends up in the archive with its new
        // bytes. Names the archive does not have are passed over.
        for (const QString& r : Remove) {
            const zip_int64_t i = zip_name_locate(za, r.toUtf8().constData(), 0);
            if (i >= 0) zip_delete(za, static_cast<zip_uint64_t>(i));
        }
        for (const TZipPart& p : Parts) addPart(za, p);
    } catch (...) {
        zip_discard(za);
        throw;
    }
    // Outside the try block because closeInto disposes of za itself; a second zip_discard would
    // free it twice.
    return closeInto(za, s.get());
}

}  // namespace gridzip
