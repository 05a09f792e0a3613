// Every window of the program, created once at start-up in a fixed order and kept for the whole run.
#pragma once

#include "access/UDNetS_ModBusS_Set_Access.h"
#include "access/UDiagnosisModbusTCPMaster.h"
#include "access/USet_PDO_Access.h"
#include "access/USet_SDO_Client_Access.h"
#include "access/USet_SDO_Server_Access.h"
#include "access/USetAccessTCP.h"
#include "access/USetAccess.h"
#include "app/UAbout.h"
#include "app/UBoot.h"
#include "app/UBootSer.h"
#include "app/UBootTCP.h"
#include "app/UDazeduzidoRaziVuzu.h"
#include "app/UDefineModbusRegs.h"
#include "app/UDeviceNetNetwork.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/UParGen.h"
#include "app/UParGen2.h"
#include "app/USoftOptions.h"

#include <functional>
#include <vector>

extern TFNew_Project* FNew_Project;
extern TFOpenConf* FOpenConf;
extern TFAbout* FAbout;
extern TFSoftOptions* FSoftOptions;
extern TFParGen* FParGen;
extern TFBootSer* FBootSer;
extern TFBootTCP* FBootTCP;
extern TFDeviceNetNetwork* FDeviceNetNetwork;
extern TFDefineModbusRegs* FDefineModbusRegs;
extern TFSet_SDO_Server_Access* FSet_SDO_Server_Access;
extern TFSet_SDO_Client_Access* FSet_SDO_Client_Access;
extern TFSet_PDO_Access* FSet_PDO_Access;
extern TFBoot* FBoot;
extern TFDNetS_ModBusS_Set_Access* FDNetS_ModBusS_Set_Access;
extern TFSetAccessTCP* FSetAccessTCP;
extern TFDiagnosisModbusTCPMaster* FDiagnosisModbusTCPMaster;
extern TFSetAccess* FSetAccess;
extern TFParGen2* FParGen2;

// Creates the nineteen windows, the main window first (its creation fills the texts and SW_Code that the
// others read).
void CreateForms();
// Destroys them in reverse order and clears the window variables.
void DestroyForms();
// The Set_Lang steps of the windows that keep their texts, in the order the language switch runs them.
std::vector<std::function<void()>> Windows_With_Texts();
