// The CANopen electronic data sheet of the converter: the standard communication objects, the PDO
// objects of the PDO table and one manufacturer object per index of the SDO server table.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TXMLDocument;

struct SDO_Sub_Type {
    quint8 Sub = 0;
    quint8 Quantity = 0;  // object size in bytes
    bool Readonly = false;
    QString Mnemonic;     // always empty: the sheet does not use it
};

struct SDO_Index {
    quint16 Index = 0;
    std::vector<SDO_Sub_Type> Sub_Indexs;
};

struct TPDO_Entry {
    int COB_ID = 0;
    int Dimension = 0;
};

// Receive PDOs in entries 0..29, transmit PDOs in 30..59; a group's rows past 30 are not read.
constexpr int PDO_Group_Limit = 30;
// The mapping and variable objects number their entries by one sub-index byte.
constexpr int PDO_Dimension_Limit = 255;

// What one run reads from the two table files.
struct TCANopenEdsData {
    std::array<TPDO_Entry, 2 * PDO_Group_Limit> PDO_List{};
    int Count_RPDO = 0;
    int Count_TPDO = 0;
    // One entry per distinct index, in order of first appearance.
    std::vector<SDO_Index> SDO_Index_List;
    // Index -> position in SDO_Index_List, so that long tables load in linear time.
    QHash<quint16, int> Index_Positions;
};

QString EDS_File_Name();
QString EDS_Product_Name();
QString EDS_Product_Number();
QString EDS_Order_Code();

// Fill the data from the table files. A missing file leaves its part empty and is no error; a file that
// cannot be parsed, a row without an attribute that is read, a value of the SDO server file that is no
// number, or a PDO dimension outside 0..255 fails with a message that names the file and the row.
bool Load_PDO_List(const QString& File_PDO, TCANopenEdsData& data, QString& error);
bool Load_SDO_Index(const QString& File_SDO_Server, TCANopenEdsData& data, QString& error);
// The same from a loaded document; name is the file name the messages give.
bool Read_PDO_List(const TXMLDocument& doc, const QString& name, TCANopenEdsData& data, QString& error);
bool Read_SDO_Index(const TXMLDocument& doc, const QString& name, TCANopenEdsData& data, QString& error);
// Position of the entry with that index, or -1.
int Find_SDO_Index(const TCANopenEdsData& data, int index);
// Orders every entry's sub-entries by sub-index; equal ones keep their file order.
void Sort_Sub_Indexs(TCANopenEdsData& data);

// The date and time texts of the sheet: MM-DD-YYYY and a 12-hour "hh:mm" with AM or PM.
QString CANopen_EDS_Date(const QDateTime& when);
QString CANopen_EDS_Time(const QDateTime& when);

// The lines of the sheet for the data, written at `when`.
QStringList CANopen_EDS_Lines(const TCANopenEdsData& data, const QDateTime& when);

// Reads both table files, builds the sheet at the clock's moment and writes it whole to FileName.
// Any failure is shown in an error box and leaves FileName as it was; false then.
bool Write_CANopen_EDS(const QString& FileName, const QString& File_PDO, const QString& File_SDO_Server);
