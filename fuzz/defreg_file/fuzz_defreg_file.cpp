// DefReg.xml is outside data: any bytes either fail to parse or read into registers of the given slaves whose
// byte selectors stay within 0..65535; what the register editor writes from them is well-formed XML 1.0, reads
// back to the same registers (less the characters XML cannot hold) and, from then on, to the same bytes.
// The window header pulls in the button, whose QPointer<QMenu> needs the complete menu type.
#include <QMenu>

#include "app/UDefineModbusRegs.h"
#include "platform/XMLDoc.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr int kSlaves = 4;

bool wellFormed(const QByteArray& bytes)
{
    QXmlStreamReader r(bytes);
    while (!r.atEnd()) r.readNext();
    return !r.hasError();
}

bool selectorsInRange(const QList<TMod_Reg>& list)
{
    for (const TMod_Reg& r : list)
        if (r.HiPart < 0 || r.HiPart > 65535 || r.LoPart < 0 || r.LoPart > 65535) return false;
    return true;
}

QList<TDNET_Slave> asWritten(QList<TDNET_Slave> slaves)
{
    for (TDNET_Slave& s : slaves)
        for (QList<TMod_Reg>* list : {&s.Lista_Mod_Reg_Read, &s.Lista_Mod_Reg_Write})
            for (TMod_Reg& r : *list) r.Ind_Mod = XmlText(r.Ind_Mod);
    return slaves;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TXMLDocument doc;
    if (!doc.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) return 0;
    QList<TDNET_Slave> slaves(kSlaves);
    readDefReg(doc, slaves);
    if (slaves.size() != kSlaves) std::abort();
    for (const TDNET_Slave& s : slaves)
        if (!selectorsInRange(s.Lista_Mod_Reg_Read) || !selectorsInRange(s.Lista_Mod_Reg_Write)) std::abort();

    TXMLDocument out;
    writeDefReg(out, slaves);
    const QByteArray written = out.SaveToBytes();
    if (!wellFormed(written)) std::abort();
    TXMLDocument back;
    if (!back.LoadFromBytes(written)) std::abort();
    QList<TDNET_Slave> again(kSlaves);
    readDefReg(back, again);
    if (again != asWritten(slaves)) std::abort();
    // Once written by the program, the file is stable.
    TXMLDocument out2;
    writeDefReg(out2, again);
    if (out2.SaveToBytes() != written) std::abort();
    return 0;
}
