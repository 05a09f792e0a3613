/*
 * Creates the program's windows, runs the message loop and takes the windows down again.
 * RunProgram sets the order: common state is reset, CreateForms installs the access services and
 * builds the windows, the main window is shown, and DestroyForms runs once the loop has ended. The
 * vector behind forms() owns the windows; the global pointers only refer to them and are valid
 * between CreateForms and DestroyForms.
 */
#include "app/Program.h"

#include "app/UAccessServices.h"
#include "app/UComon.h"
#include "app/Windows.h"
#include "platform/Forms.h"

#include <memory>
#include <vector>

// Null until CreateForms and again after DestroyForms; never delete through these, as forms() owns
// the objects.
TFNew_Project* FNew_Project = nullptr;
TFOpenConf* FOpenConf = nullptr;
TFAbout* FAbout = nullptr;
TFSoftOptions* FSoftOptions = nullptr;
TFParGen* FParGen = nullptr;
TFBootSer* FBootSer = nullptr;
TFBootTCP* FBootTCP = nullptr;
TFDeviceNetNetwork* FDeviceNetNetwork = nullptr;
TFDefineModbusRegs* FDefineModbusRegs = nullptr;
TFSet_SDO_Server_Access* FSet_SDO_Server_Access = nullptr;
TFSet_SDO_Client_Access* FSet_SDO_Client_Access = nullptr;
TFSet_PDO_Access* FSet_PDO_Access = nullptr;
TFBoot* FBoot = nullptr;
TFDNetS_ModBusS_Set_Access* FDNetS_ModBusS_Set_Access = nullptr;
TFSetAccessTCP* FSetAccessTCP = nullptr;
TFDiagnosisModbusTCPMaster* FDiagnosisModbusTCPMaster = nullptr;
TFSetAccess* FSetAccess = nullptr;
TFParGen2* FParGen2 = nullptr;

namespace {
std::vector<std::unique_ptr<TForm>>& forms()
{
    static std::vector<std::unique_ptr<TForm>> f;
    return f;
}

// Sets var only after the constructor of T has returned, so a constructor can't reach its own
// window through the global pointer.
template <class T>
void create(T*& var, QWidget* owner)
{
    auto form = std::make_unique<T>(owner);
    var = form.get();
    forms().push_back(std::move(form));
}
}  // namespace

void CreateForms()
{
    Install_Access_Services();
    create(FDazeduzidoRaziVuzu, nullptr);
    // Read only after the line above has filled the pointer. The main window is thereby the first
    // entry in forms() and the owner of the others.
    QWidget* main = FDazeduzidoRaziVuzu;
    create(FNew_Project, main);
    create(FOpenConf, main);
    create(FAbout, main);
    create(FSoftOptions, main);
    create(FParGen, main);
    create(FBootSer, main);
    create(FBootTCP, main);
    create(FDeviceNetNetwork, main);
    create(FDefineModbusRegs, main);
    create(FSet_SDO_Server_Access, main);
    create(FSet_SDO_Client_Access, main);
    create(FSet_PDO_Access, main);
    create(FBoot, main);
    create(FDNetS_ModBusS_Set_Access, main);
    create(FSetAccessTCP, main);
    create(FDiagnosisModbusTCPMaster, main);
    create(FSetAccess, main);
    create(FParGen2, main);
}

void DestroyForms()
{
    // Removing from the back undoes the creation order. Were the main window destroyed first, Qt
    // would delete its children while the vector still owned them.
    auto& f = forms();
    // Children of the main window go first, the main window last.
    while (!f.empty()) f.pop_back();
    FNew_Project = nullptr;
    FOpenConf = nullptr;
    FAbout = nullptr;
    FSoftOptions = nullptr;
    FParGen = nullptr;
    FBootSer = nullptr;
    FBootTCP = nullptr;
    FDeviceNetNetwork = nullptr;
    FDefineModbusRegs = nullptr;
    FSet_SDO_Server_Access = nullptr;
    FSet_SDO_Client_Access = nullptr;
    FSet_PDO_Access = nullptr;
    FBoot = nullptr;
    FDNetS_ModBusS_Set_Access = nullptr;
    FSetAccessTCP = nullptr;
    FDiagnosisModbusTCPMaster = nullptr;
    FSetAccess = nullptr;
    FParGen2 = nullptr;
    FDazeduzidoRaziVuzu = nullptr;
}

// Each entry reads its global pointer when it is called, so call them only while the windows
// exist. FAbout and FBoot are not listed: the first has fixed texts, the second sets its texts
// whenever it is shown.
std::vector<std::function<void()>> Windows_With_Texts()
{
    return {[] { FDazeduzidoRaziVuzu->Set_Lang(); },      [] { FNew_Project->Set_Lang(); },
            [] { FOpenConf->Set_Lang(); },                [] { FSoftOptions->Set_Lang(); },
            [] { FBootTCP->Set_Lang(); },                 [] { FBootSer->Set_Lang(); },
            [] { FParGen->Set_Lang(); },                  [] { FParGen2->Set_Lang(); },
            [] { FDeviceNetNetwork->Set_Lang(); },        [] { FDefineModbusRegs->Set_Lang(); },
            [] { FSet_SDO_Server_Access->Set_Lang(); },   [] { FSet_SDO_Client_Access->Set_Lang(); },
            [] { FSet_PDO_Access->Set_Lang(); },          [] { FDNetS_ModBusS_Set_Access->Set_Lang(); },
            [] { FSetAccessTCP->Set_Lang(); },            [] { FDiagnosisModbusTCPMaster->Set_Lang(); },
            [] { FSetAccess->Set_Lang(); }};
}

void showMainWindow()
{
    FDazeduzidoRaziVuzu->centreOnScreen();
    // Before show(), so that the first paint can't come too early to be noticed.
    platform::ExitAtFirstPaintWhenAsked(FDazeduzidoRaziVuzu);
    FDazeduzidoRaziVuzu->show();
}

int RunProgram()
{
    Reset_Common_State();
    CreateForms();
    showMainWindow();
    // The result is kept while the windows are destroyed. Without DestroyForms they would live
    // until the static vector is destroyed at program exit.
    const int rc = platform::RunApplication();
    DestroyForms();
    return rc;
}
