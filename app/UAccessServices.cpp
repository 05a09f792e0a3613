/*
 * Fills the shared accessServices() record with the functions that the table windows call. The
 * lambdas read the program's globals at each call, so a later change of the software code, a path
 * or the texts is seen without installing again.
 */
#include "app/UAccessServices.h"

#include "access/AccessTable.h"
#include "app/UComon.h"
#include "app/ULanguage.h"

void Install_Access_Services()
{
    AccessServices& s = accessServices();
    // A number outside the table gives an empty text instead of a bad index.
    s.text = [](int n) { return n >= 0 && n < Lang_Str.Count() ? Lang_Str[n] : QString(); };
    s.swCode = [] { return SW_Code; };
    s.filePath = [](AccessFile f) {
        switch (f) {
        case AccessFile::SDO_Server: return File_SDO_Server;
        case AccessFile::SDO_Client: return File_SDO_Client;
        case AccessFile::PDO: return File_PDO;
        case AccessFile::SDO_Access: return File_SDO_Access;
        case AccessFile::ModbusTCPM_SetAccess: return File_ModbusTCPM_SetAccess;
        case AccessFile::Diagnosis: return File_Diagnosis;
        case AccessFile::ModbusM_SetAccess: return File_ModbusM_SetAccess;
        case AccessFile::ParGen: return File_ParGen;
        }
        // Reached only for a value that no case names.
        return QString();
    };
    s.enterNextCell = Grid_Enter_Next_Cell;
    s.headerAutoSize = Grid_Header_Auto_Size;
    s.deleteRow = Grid_Delete_Row;
    s.insertRow = Grid_Insert_Row;
    s.copyRow = Grid_Copy_Cells;
    s.pasteRow = Grid_Paste_Cells;
    s.ipAddressNotValid = IP_Address_Not_Valid;
}
