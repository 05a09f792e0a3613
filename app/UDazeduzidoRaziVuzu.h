// The main window: software code, open configuration, the step buttons and their dispatch, the settings
// file, the language switch and the version-check timer.
#pragma once

#include "controls/foundation/LbButton.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Process.h"
#include "platform/StdCtrls.h"
#include "platform/XMLDoc.h"

#include <functional>

class TFDazeduzidoRaziVuzu : public TForm {
    Q_OBJECT
public:
    explicit TFDazeduzidoRaziVuzu(QWidget* owner = nullptr);
    ~TFDazeduzidoRaziVuzu() override;

    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TLabel* L_Begin;
    TShape* Shape2;
    TLabel* L_Name_Conf;
    TLabel* L_Name_Conf_L2;
    TLbButton* Btn_Info;
    TLbButton* Btn_Opz;
    TLbButton* Btn_Close;
    TLabel* L_Step_1;
    TLabel* L_Step_2;
    TLabel* L_Step_3;
    TLabel* L_Step_4;
    TLabel* L_Step_5;
    TLabel* L_Step_6;
    TLabel* L_Step_7;
    TLabel* L_Step_8;
    TLabel* L_Kestro;
    TLbButton* Btn_New;
    TLbButton* Btn_Open;
    TLbButton* Btn_Prm_Gen;
    TLbButton* Btn_DeviceNet_Network;
    TLbButton* Btn_Define_Modbus;
    TLbButton* Btn_CreateBin;
    TLbButton* Btn_CreateBinSer;
    TLbButton* Btn_SDO_Server_CANopen;
    TLbButton* Btn_SDO_Client_CANopen;
    TLbButton* Btn_PDO_CANopen;
    TLbButton* Btn_CANopen_EDS;
    TLbButton* Btn_Set_Access;
    TLbButton* Btn_DeviceNet_EDS;
    TLbButton* Btn_Diagnosis;
    TShape* Shape1;
    TLinkLabel* LL_Update;
    TTimer* Timer_Update;
    TXMLDocument XML1;
    TSaveDialog* SaveEDS;

    void FormCreate(TObject* Sender);
    void Btn_Click(TObject* Sender);
    void Create_New_Project();
    void Open_Project();
    void Update_Device(int Type_Update);
    void Build_EDS_File();
    void Build_DeviceNet_EDS_File();
    // Writes the settings file; false (after an error box) when it could not be written.
    bool Save_Setting();
    void Set_Files();
    void Set_Lang();
    void Change_Language();
    void Timer_UpdateTimer(TObject* Sender);
    void LL_UpdateLinkClick(TObject* Sender, const QString& Link, TSysLinkType LinkType);
    void L_KestroClick(TObject* Sender);
    int Get_Device_Type();

    // The version check the timer runs: true when a newer version is published.
    std::function<bool()> Check_Version;
    // The two electronic data sheet writers of the further editors (file name chosen by the save dialog).
    std::function<void(const QString&)> Write_CANopen_EDS;
    std::function<void(const QString&)> Write_DeviceNet_EDS;

    // The maker's web site; the paths and query keys below it are fixed.
    static QString Web_Host();
    static QString Home_Page_URL();
    static QString Download_Page_URL();

    // Every button of the window, in the order of Btn_Click's tests.
    QList<TLbButton*> Buttons() const;

    // ---- Device update: the outside update programs ----
    // Starts an outside program with its parameter text and waits for it, at most Program_Wait_Limit_Ms,
    // processing no window messages; one still running then is left running. A program that cannot be
    // started ends the call at once, without a message. tipo (start hidden) means nothing for the programs
    // of this system on this platform. What happened is returned: the update window names a program that
    // did not start.
    platform::ProcessRun Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo);
    // The same with the arguments as a list, each handed over whole.
    platform::ProcessRun Start_Program(const QString& NomeSW, const QStringList& Arguments, bool tipo);
    int Program_Wait_Limit_Ms = 150000;

protected:
    void FormClose(TObject* Sender, TCloseAction& Action) override;

private:
    void Read_Setting();
    void Show_Configuration_Labels();
    TLbButton* makeButton(const QString& name, int left, int top, int width, int height);
    TLabel* makeLabel(const QString& name, int left, int top);
    // Set when the settings file was there but could not be read: it is kept aside before the next write.
    bool settingsUnreadable_ = false;
};

extern TFDazeduzidoRaziVuzu* FDazeduzidoRaziVuzu;

// The settings file's values in the common state: defaults, reading from a loaded document (each value on
// its own, defaults for what is missing) and writing a whole new document.
void Settings_Defaults();
void Settings_Read(const TXMLDocument& doc);
void Settings_Write(TXMLDocument& doc);
