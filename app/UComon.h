// State the windows share for the whole run, and the address and serial-port routines.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TZurIrovodUdav;
class TAdvColumnGrid;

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

// The row clipboard of the table windows: the texts of the last copied row, from column 1 on.
extern QStringList Copied_Row;

inline const QString SW_Code_Init = QStringLiteral("TQ40318");
inline const QString SW_Desc_Init = QStringLiteral("DeviceNet Master / Modbus Slave - Converter");
inline const QString SW_Code_Update = QStringLiteral("TQ40318");
// Version text of this software, compared by the version check and written into configuration files.
inline const QString SW_Version = QStringLiteral("2.000");

// ---- The maker's web site ----
// Host (optionally host:port) of the maker's web site: the version query and the links go there; the
// paths and query keys below it are fixed. This host unless the program is pointed elsewhere (tests).
inline const QString Maker_Web_Host_Default = QStringLiteral("www.kestrolab.com");
extern QString Maker_Web_Host;

// Resets every shared value to its start state (all texts empty, flags false, numbers 0).
void Reset_Common_State();

// Builds the ten project file paths from Project_Dir (all empty when it is empty).
void Set_Files();

// True for a name that is one plain folder or file name: not empty, not "." or "..", without path
// separators, drive colons, wildcard or quote characters and control characters. New configuration names
// and language names must pass it before they are joined to a folder.
bool isPlainName(const QString& name);

// True for the name of a folder that can be a configuration once it exists: not empty, not "." or "..",
// without "/" and without control characters (the settings file cannot keep those, so the stored name would
// point to another folder).
bool isFolderName(const QString& name);

// Splits dotted IPv4 text into four trimmed parts; true when each is a number 0..255.
bool Split_IP_Address(const QString& text, QString& part1, QString& part2, QString& part3, QString& part4);
// True when the text is not a valid dotted IPv4 address (parts are not trimmed).
bool IP_Address_Not_Valid(const QString& text);
// The numbers (decimal text) of the serial ports that exist, in ascending order; port n is "COMn", whose
// device platform::ComPortName gives.
QStringList Get_COM_Port_List();

// ---- Table-row routines (UComon_rows.cpp) -------------------------------------------------------------
// Tables have one fixed column (row numbers) and one header row, and a fixed number of rows: deleting and
// inserting move texts inside it. Every routine covers the real columns 1 .. ColCount + NumHiddenColumns - 1,
// so hidden columns travel with their row. A row outside 1 .. RowCount - 1 (or no grid) changes nothing.

// With Enable_Jump_Field_Tables, Enter (13) moves to the next cell, wrapping to column 1 of the next row
// and from the last row to row 1, and is consumed (Key := 0); otherwise the key passes on.
void Grid_Enter_Next_Cell(TZurIrovodUdav* grid, QChar& Key);
// With Enable_Auto_Size_Columns, a double click on the header row fits the column to its content.
void Grid_Header_Auto_Size(TZurIrovodUdav* grid, int ARow, int ACol);
// Rows below ARow move up one; the last row is emptied.
void Grid_Delete_Row(int ARow, TZurIrovodUdav* grid);
// Rows from ARow move down one (the last row's texts are lost); ARow is emptied, with "Y" in column 1
// when Check_First is set.
void Grid_Insert_Row(int ARow, TZurIrovodUdav* grid, bool Check_First);
// Copied_Row := the texts of row ARow.
void Grid_Copy_Row(TZurIrovodUdav* grid, int ARow);
// Pastes Copied_Row into row ARow: text 1102 without a copy, 1101 when the column counts differ, and asks
// text 1100 before overwriting a row with a text outside its check-box columns.
void Grid_Paste_Row(TAdvColumnGrid* grid, int ARow, bool Copied);
// The same over real columns 1 .. Last only (a table that copies the columns it shows).
void Grid_Copy_Cells(TZurIrovodUdav* grid, int ARow, int Last);
void Grid_Paste_Cells(TAdvColumnGrid* grid, int ARow, bool Copied, int Last);
