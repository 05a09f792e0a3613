// ParGen.xml is outside data: any bytes either fail to parse or read into the editor's values, and what
// the editor writes from those values is well-formed XML 1.0, reads back to the same values (less the
// characters XML cannot hold) and, from then on, to the same bytes.
// The window header pulls in the button, whose QPointer<QMenu> needs the complete menu type.
#include <QMenu>

#include "app/UParGen.h"
#include "platform/XMLDoc.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>


namespace {
bool wellFormed(const QByteArray& bytes)
{
    QXmlStreamReader r(bytes);
    while (!r.atEnd()) r.readNext();
    return !r.hasError();
}

ParGenValues asWritten(ParGenValues v)
{
    for (QString* s : {&v.DNET_DEV_ID, &v.DNET_INTERSCAN_DELAY, &v.Ser_ID, &v.Modbus_Slave_DN_State}) *s = XmlText(*s);
    for (int i = 0; i < 4; ++i) {
        v.Eth_IP[i] = XmlText(v.Eth_IP[i]);
        v.Eth_SUB[i] = XmlText(v.Eth_SUB[i]);
        v.Eth_GAT[i] = XmlText(v.Eth_GAT[i]);
    }
    return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TXMLDocument doc;
    if (!doc.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) return 0;
    const ParGenValues read = readParGen(doc);
    TXMLDocument out;
    writeParGen(out, read);
    const QByteArray written = out.SaveToBytes();
    if (!wellFormed(written)) std::abort();
    TXMLDocument back;
    if (!back.LoadFromBytes(written)) std::abort();
    const ParGenValues again = readParGen(back);
    if (!(again == asWritten(read))) std::abort();
    // Once written by the program, the file is stable.
    TXMLDocument out2;
    writeParGen(out2, again);
    const QByteArray rewritten = out2.SaveToBytes();
    TXMLDocument back2;
    if (!back2.LoadFromBytes(rewritten) || !(readParGen(back2) == again)) std::abort();
    TXMLDocument out3;
    writeParGen(out3, readParGen(back2));
    if (out3.SaveToBytes() != rewritten) std::abort();
    return 0;
}
