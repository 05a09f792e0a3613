// Start-up builds the main window only; every other window is built when it is first needed, and a
// language change that reaches a window before its build leaves it exactly as if it had been built first.
#include "AppFixture.h"

#include <functional>

namespace {

struct Window {
    const char* name;
    std::function<TForm*()> form;
    int captionText;  // -1: a fixed caption, or one applied at each showing
};

std::vector<Window> windows()
{
    return {{"FNew_Project", [] { return FNew_Project; }, 100},
            {"FOpenConf", [] { return FOpenConf; }, 200},
            {"FAbout", [] { return FAbout; }, -1},
            {"FSoftOptions", [] { return FSoftOptions; }, 300},
            {"FParGen", [] { return FParGen; }, 400},
            {"FBootSer", [] { return FBootSer; }, 73},
            {"FBootTCP", [] { return FBootTCP; }, 57},
            {"FDeviceNetNetwork", [] { return FDeviceNetNetwork; }, 500},
            {"FDefineModbusRegs", [] { return FDefineModbusRegs; }, 600},
            {"FSet_SDO_Server_Access", [] { return FSet_SDO_Server_Access; }, -1},
            {"FSet_SDO_Client_Access", [] { return FSet_SDO_Client_Access; }, -1},
            {"FSet_PDO_Access", [] { return FSet_PDO_Access; }, -1},
            {"FBoot", [] { return FBoot; }, -1},
            {"FDNetS_ModBusS_Set_Access", [] { return FDNetS_ModBusS_Set_Access; }, -1},
            {"FSetAccessTCP", [] { return FSetAccessTCP; }, -1},
            {"FDiagnosisModbusTCPMaster", [] { return FDiagnosisModbusTCPMaster; }, -1},
            {"FSetAccess", [] { return FSetAccess; }, -1},
            {"FParGen2", [] { return FParGen2; }, 400}};
}

}  // namespace

TEST_F(AppFixture, StartUpBuildsTheMainWindowOnly)
{
    Start();
    EXPECT_FALSE(FDazeduzidoRaziVuzu->findChildren<TLbButton*>().isEmpty());
    for (const Window& w : windows()) {
        TForm* f = w.form();
        ASSERT_NE(f, nullptr) << w.name;
        EXPECT_EQ(f->objectName(), QString::fromLatin1(w.name));
        EXPECT_FALSE(f->Built()) << w.name;
        EXPECT_TRUE(f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) << w.name;
    }
    // The main window itself is complete and laid out.
    EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), Lang_Str[15]);
}

TEST_F(AppFixture, ALanguageChangeBeforeOrAfterTheBuildGivesTheSameWindow)
{
    QList<QStringList> captions;
    for (const bool buildFirst : {true, false}) {
        Start();
        if (buildFirst)
            for (const Window& w : windows()) w.form()->EnsureBuilt();
        for (const Window& w : windows())
            if (w.captionText >= 0) Lang_Str.Put(w.captionText, QStringLiteral("new %1").arg(w.captionText));
        FDazeduzidoRaziVuzu->Change_Language();
        QStringList seen;
        for (const Window& w : windows()) {
            EXPECT_EQ(w.form()->Built(), buildFirst) << w.name;
            seen << w.form()->Caption();
            if (w.captionText >= 0) EXPECT_EQ(seen.last(), QStringLiteral("new %1").arg(w.captionText)) << w.name;
        }
        captions << seen;
        DestroyForms();
        Reset_Common_State();
    }
    EXPECT_EQ(captions[0], captions[1]);
}

// The slave list widens its mnemonic column at every relabel: relabels it missed before its build count.
TEST_F(AppFixture, TheSlaveListWidensItsMnemonicForRelabelsBeforeItsBuildToo)
{
    QList<int> widths;
    for (const bool buildFirst : {true, false}) {
        Start();
        if (buildFirst) FDeviceNetNetwork->EnsureBuilt();
        FDazeduzidoRaziVuzu->Change_Language();
        FDazeduzidoRaziVuzu->Change_Language();
        widths << FDeviceNetNetwork->sga->Columns()[TFDeviceNetNetwork::Col_Mnemonic]->Width();
        DestroyForms();
        Reset_Common_State();
    }
    EXPECT_EQ(widths[0], widths[1]);
    // Built at start-up width 380, then 50 more for each of the three relabels (the build's own and two changes).
    EXPECT_EQ(widths[0], 380 + 3 * 50);
}
