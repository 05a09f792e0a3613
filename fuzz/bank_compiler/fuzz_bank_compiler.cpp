// The image compiler's readers of ParGen.xml, DNET_Net.xml and DefReg.xml take outside data. The input
// holds the three files separated by NUL bytes (a part that is missing or no XML counts as a missing
// file). Whatever they hold, a compile either gives both images with their layout intact or neither,
// and compiling again gives the same bytes.
#include "app/USaveBincc.h"
#include "platform/XMLDoc.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstdlib>

namespace {
std::uint32_t u32(const QByteArray& b, qsizetype at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b.at(at + i));
    return v;
}

void check(bool ok)
{
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\0');
    TXMLDocument docs[3];
    const TXMLDocument* loaded[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        if (!parts[i].isEmpty() && docs[i].LoadFromBytes(parts[i])) loaded[i] = &docs[i];
    const TBinSources sources{loaded[0], loaded[1], loaded[2]};

    TBinImages images;
    QString error;
    const bool ok = Compile_Sources(sources, images, error);
    if (!ok) {
        check(images.Bank.isEmpty() && images.Bank2.isEmpty() && !error.isEmpty());
        return 0;
    }
    const QByteArray& b = images.Bank;
    const QByteArray& b2 = images.Bank2;
    check(b2.size() == bin::Bank2_Size);
    check(b.size() >= 16 && b.size() <= 86621);
    const std::uint32_t slaves = u32(b, 4), reads = u32(b, 8), writes = u32(b, 12);
    check(u32(b, 0) == 16 && slaves >= 16 && slaves <= reads && reads <= writes && writes <= static_cast<std::uint32_t>(b.size()));
    check((slaves - 16) % 9 == 0 && (slaves - 16) / 9 <= bin::Max_DNET_Slaves);
    check((reads - slaves) % 7 == 0 && (reads - slaves) / 7 <= bin::Max_Map_Entries);
    check((writes - reads) % 7 == 0 && (writes - reads) / 7 <= bin::Max_Map_Entries);
    check(static_cast<std::uint32_t>(b.size()) == writes || static_cast<std::uint32_t>(b.size()) == writes + 13);
    const qsizetype block = bin::Parameter_Block_Offset;
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < 2044; ++i) sum += static_cast<std::uint8_t>(b2.at(block + i));
    check(u32(b2, block + 2044) == sum);
    check(u32(b2, block + 124) <= bin::Max_DNET_Slaves);
    check(u32(b2, block + 332) <= bin::Max_Map_Entries && u32(b2, block + 336) <= bin::Max_Map_Entries);

    TBinImages again;
    QString error2;
    check(Compile_Sources(sources, again, error2) && again.Bank == b && again.Bank2 == b2);
    return 0;
}
