// The image compiler: the open configuration's ParGen.xml, DNET_Net.xml and DefReg.xml become the device
// images bank.bin (compact) and bank2.bin (fixed layout, checksummed parameter block), written into the
// configuration's bin folder as a pair.
#pragma once

#include "platform/XMLDoc.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace bin {
constexpr int Bank_Image_Size = 100000;   // bank.bin buffer; the largest image within the limits is 86,621
constexpr int Max_DNET_Slaves = 64;       // DNET_Slave_Table entries
constexpr int Max_Map_Entries = 6144;     // Modbus_Read_Map and Modbus_Write_Map entries each
constexpr int Map_Entry_Size = 8;
constexpr int Slave_Entry_Size = 16;
constexpr int Bin_Parameters_Size = 488;
constexpr int Parameter_Block_Size = 2048;
constexpr int Parameter_Block_Offset = 2 * Max_Map_Entries * Map_Entry_Size;                 // 98,304
constexpr int Slave_Table_Offset = Parameter_Block_Offset + Parameter_Block_Size;           // 100,352
constexpr int Bank2_Size = Slave_Table_Offset + Max_DNET_Slaves * Slave_Entry_Size;         // 101,376
}  // namespace bin

// The three configuration files as loaded documents; null for a file that does not exist.
struct TBinSources {
    const TXMLDocument* ParGen = nullptr;
    const TXMLDocument* DNET_Net = nullptr;
    const TXMLDocument* DefReg = nullptr;
};

// The images of one compile: bank.bin (its length is the file's) and bank2.bin (always 101,376 bytes).
struct TBinImages {
    QByteArray Bank;
    QByteArray Bank2;
};

// Compiles both images from the documents alone: nothing of an earlier compile is used. False, with the
// reason, when a value that has no default is missing or not an integer, or when the slave list or one
// direction of the register map holds more than the device's tables (64 slaves, 6,144 registers); then
// images is left empty.
bool Compile_Sources(const TBinSources& sources, TBinImages& images, QString& error);

// The same from the files: an empty path or a file that is not there counts as missing; a file that is
// there but cannot be read or is not XML stops the compile like a bad value.
bool Compile_Files(const QString& parGen, const QString& dnetNet, const QString& defReg, TBinImages& images, QString& error);

// ---- The steps of the device update ----

// The last successful compile: Bank_Length bytes of Bank_Image form bank.bin, Bank2_Image is bank2.bin.
// A failed compile empties them, so that nothing stale can be saved.
extern QByteArray Bank_Image;
extern std::uint32_t Bank_Length;
extern QByteArray Bank2_Image;
extern std::uint32_t Bank2_Length;

// Compiles the open configuration (File_ParGen, File_DNET_Net, File_DefReg); on failure shows the reason in
// an error box and returns false.
bool Compile_Bin();
// Writes bank.bin and bank2.bin into Project_Dir/bin (made when missing) as one change: either both are
// new, or after an error box both previous files are as they were. False when nothing was written.
bool Save_Bin();
