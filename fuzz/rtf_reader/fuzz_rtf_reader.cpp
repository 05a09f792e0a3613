// Fuzzes the rich-text reader: any bytes are read into a document without crashing or hanging, the plain
// text comes back, and putting the input on one line keeps what is read.
//
// Input: the bytes of the RTF, each one character as a cell holds it.
#include "platform/RichText.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    const platform::TRichTextReadResult r = platform::ReadRichText(bytes, doc);
    if (!r.WellFormed && r.Problem.isEmpty()) __builtin_trap();  // a broken input always says why
    const QString plain = platform::RichDocumentPlainText(doc);
    // Every character of the text comes from at least one input character (or a \u of a few).
    if (plain.size() > 2 * qsizetype(size) + 2) __builtin_trap();

    const QString text = QString::fromLatin1(bytes);
    const QString one = platform::RichTextOnOneLine(text);
    if (one.contains(u'\r') || one.contains(u'\n')) __builtin_trap();
    // A well-formed input reads the same on one line.
    if (r.WellFormed && platform::RichTextToPlainText(one) != plain) __builtin_trap();
    return 0;
}
