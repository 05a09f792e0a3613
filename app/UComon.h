// State the windows share for the whole run, and the address and serial-port routines.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

extern QString Project_Name;  // open configuration; empty when none is open
extern QString Project_Dir;   // Projects_Dir/Project_Name; empty exactly when none is open
extern QString Projects_Dir;
extern QString Exe_Dir;
extern QString Master_Dir;
extern QString Language_Dir;
extern QString Main_Caption;
extern QString SW_Code;
extern QString SW_Description;
extern QString Last_IP_Address;
extern int Update_Option;
extern bool Read_Back;
extern QString Language_Name;
extern bool Enable_Internet;
extern bool Enable_Update;
extern bool Enable_Jump_Field_Tables;
extern bool Enable_Auto_Size_Columns;

// The ten project files; empty while no configuration is open, and every reader and writer refuses an
// empty path, so nothing is ever read from or written to the file-system root.
extern QString File_ParGen;
extern QString File_DNET_Net;
extern QString File_DefReg;
extern QString File_SDO_Server;
extern QString File_SDO_Client;
extern QString File_PDO;
extern QString File_SDO_Access;
extern QString File_ModbusTCPM_SetAccess;
extern QString File_Diagnosis;
extern QString File_ModbusM_SetAccess;

// The row clipboard of the table windows.
extern QStringList Copied_Row;

inline const QString SW_Code_Init = QStringLiteral("TQ40318");
inline const QString SW_Desc_Init = QStringLiteral("DeviceNet Master / Modbus Slave - Converter");
inline const QString SW_Code_Update = QStringLiteral("TQ40318");
// Version text of this software, compared by the version check and written into configuration files.
inline const QString SW_Version = QStringLiteral("2.000");

// Resets every shared value to its start state (all texts empty, flags false, numbers 0).
void Reset_Common_State();

// Builds the ten project file paths from Project_Dir (all empty when it is empty).
void Set_Files();

// True for a name that is one plain folder or file name: not empty, not "." or "..", without path
// separators, drive colons, wildcard or quote characters and control characters. Configuration names and
// language names must pass it before they are joined to a folder.
bool isPlainName(const QString& name);

// Splits dotted IPv4 text into four trimmed parts; true when each is a number 0..255.
bool Split_IP_Address(const QString& text, QString& part1, QString& part2, QString& part3, QString& part4);
// True when the text is not a valid dotted IPv4 address (parts are not trimmed).
bool IP_Address_Not_Valid(const QString& text);
// The numbers (decimal text) of the serial ports that exist, in ascending order; port n is "COMn", whose
// device platform::ComPortName gives.
QStringList Get_COM_Port_List();
