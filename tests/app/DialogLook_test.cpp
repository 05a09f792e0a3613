// What the configuration dialogs and the communication settings editor show: sizes, positions, texts,
// and pictures of them for a look by eye.
#include "AppFixture.h"

#include <QFile>

namespace {
// Every visible child lies inside its parent and no two visible siblings overlap.
void expectTidy(QWidget* parent)
{
    // Uses isHidden() because the dialogs have already closed when this runs. A child of a closed
    // dialog is not visible, yet it only counts as hidden if it was hidden itself. Child windows
    // are left out because their geometry is not relative to this parent.
    QList<QWidget*> kids;
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden() && !w->isWindow()) kids.append(w);
    for (QWidget* w : kids) {
        if (w->objectName().isEmpty()) continue;  // inner parts of a Qt widget
        // geometry() is in the parent's coordinates, so it compares directly with rect(), which
        // starts at 0,0.
        EXPECT_TRUE(parent->rect().contains(w->geometry()))
            << w->objectName().toStdString() << " leaves " << parent->objectName().toStdString();
    }
    // j starts after i, so each pair is compared once and no widget is compared with itself.
    // Rectangles that merely touch do not intersect, so controls may sit edge to edge.
    for (int i = 0; i < kids.size(); ++i)
        for (int j = i + 1; j < kids.size(); ++j) {
            if (kids[i]->objectName().isEmpty() || kids[j]->objectName().isEmpty()) continue;
            EXPECT_FALSE(kids[i]->geometry().intersects(kids[j]->geometry()))
                << kids[i]->objectName().toStdString() << " overlaps " << kids[j]->objectName().toStdString();
        }
    // Goes down into named children only, so the inner widgets of a Qt control are never judged.
    for (QWidget* w : kids)
        if (!w->objectName().isEmpty()) expectTidy(w);
}
}  // namespace

TEST_F(AppFixture, DialogsRender)
{
    MakeProject(QStringLiteral("Line A"));
    MakeProject(QStringLiteral("Line B"));
    WriteSettings(SettingsXml(QStringLiteral("Line A")));
    Start();
    {
        // The steps are used up in the order they are pushed, so the five pushes must stay in the
        // same order as the five ShowModal() calls below.
        testsupport::StrictScript s;
        s.Push([](ModalRequest& r) {
            FNew_Project->E_New_Proj->SetText(QStringLiteral("Plant 7"));
            testsupport::RenderToPng(r.form, QStringLiteral("new_project"));
            return mrCancel;
        });
        s.Push([](ModalRequest& r) {
            testsupport::RenderToPng(r.form, QStringLiteral("open_conf"));
            return mrCancel;
        });
        s.Push([](ModalRequest& r) {
            testsupport::RenderToPng(r.form, QStringLiteral("pargen"));
            return mrCancel;
        });
        s.Push([](ModalRequest& r) {
            testsupport::RenderToPng(r.form, QStringLiteral("slave_list_empty"));
            return mrCancel;
        });
        s.Push([](ModalRequest& r) {
            // Each tab laid out and drawn once.
            FDefineModbusRegs->PC_DefModbusRegs->SetActivePage(FDefineModbusRegs->TS_ModRegWrite);
            testsupport::RenderToPng(r.form, QStringLiteral("register_map_empty_write"));
            FDefineModbusRegs->PC_DefModbusRegs->SetActivePage(FDefineModbusRegs->TS_ModRegRead);
            testsupport::RenderToPng(r.form, QStringLiteral("register_map_empty_read"));
            return mrCancel;
        });
        FNew_Project->ShowModal();
        FOpenConf->ShowModal();
        FParGen->ShowModal();
        FDeviceNetNetwork->ShowModal();
        FDefineModbusRegs->ShowModal();
    }
    // Checked after the dialogs have been shown, because their children must exist and be laid out
    // before there is anything to measure.
    expectTidy(FNew_Project);
    expectTidy(FOpenConf);
    expectTidy(FParGen);
    expectTidy(FDeviceNetNetwork);
    // The page control's own parts are Qt's; its sheets and the panels are ours. The sheets hold the lists whole.
    EXPECT_GE(FDefineModbusRegs->TS_ModRegRead->height(), 44 + 342);
    EXPECT_GE(FDefineModbusRegs->TS_ModRegWrite->width(), 616);
    // The casts give the list one element type; the panels and the sheets are of different
    // classes.
    for (QWidget* part : {static_cast<QWidget*>(FDefineModbusRegs->P_Title), static_cast<QWidget*>(FDefineModbusRegs->P_Button),
                          static_cast<QWidget*>(FDefineModbusRegs->TS_ModRegRead), static_cast<QWidget*>(FDefineModbusRegs->TS_ModRegWrite)})
        expectTidy(part);
}

TEST_F(AppFixture, DialogSizesAndTexts)
{
    Start();
    EXPECT_EQ(FNew_Project->size(), QSize(331, 162));
    EXPECT_EQ(FOpenConf->size(), QSize(377, 351));
    EXPECT_EQ(FParGen->size(), QSize(312, 742));
    struct Texts {
        TForm* form;
        TLabel *code, *desc, *label1;
        TLbButton *ok, *cancel;
        QWidget* input;
        int first;  // caption text; the others follow in the table's order
    };
    const Texts all[] = {{FNew_Project, FNew_Project->L_SW_Code, FNew_Project->L_SW_Desc, FNew_Project->Label1, FNew_Project->Btn_OK,
                          FNew_Project->Btn_Cancel, FNew_Project->E_New_Proj, 100},
                         {FOpenConf, FOpenConf->L_SW_Code, FOpenConf->L_SW_Desc, FOpenConf->Label1, FOpenConf->Btn_OK,
                          FOpenConf->Btn_Cancel, FOpenConf->ListBox1, 200}};
    for (const Texts& t : all) {
        // The first five texts follow on from the base: for FOpenConf 200 is the caption, 201 the
        // description, 202 the label, 203 OK and 204 Cancel.
        const int n = t.first;
        EXPECT_EQ(t.form->Caption(), Lang_Str[n]);
        EXPECT_EQ(t.code->Caption(), QStringLiteral("TQ40318"));
        EXPECT_EQ(t.desc->Caption(), Lang_Str[n + 1]);
        EXPECT_EQ(t.label1->Caption(), Lang_Str[n + 2]);
        EXPECT_EQ(t.ok->Caption(), Lang_Str[n + 3]);
        EXPECT_EQ(t.cancel->Caption(), Lang_Str[n + 4]);
        // The hints do not start at the same distance from the base in both dialogs: 108 to 110
        // for FNew_Project, 205 to 207 for FOpenConf.
        const int hint = n == 100 ? 108 : 205;
        EXPECT_EQ(t.input->toolTip(), Lang_Str[hint]);
        EXPECT_EQ(t.ok->Hint(), Lang_Str[hint + 1]);
        EXPECT_EQ(t.cancel->Hint(), Lang_Str[hint + 2]);
    }
    // A button with mrNone does not end the modal loop by itself, so closing is left to its click
    // handler. The other values close the dialog directly.
    EXPECT_EQ(FNew_Project->Btn_OK->ModalResult(), mrNone);
    EXPECT_EQ(FNew_Project->Btn_Cancel->ModalResult(), mrCancel);
    EXPECT_EQ(FOpenConf->Btn_OK->ModalResult(), mrOk);
    EXPECT_EQ(FOpenConf->Btn_Cancel->ModalResult(), mrCancel);
    EXPECT_EQ(FParGen->Btn_OK->ModalResult(), mrNone);
    EXPECT_EQ(FParGen->Btn_Cancel->ModalResult(), mrNone);
    EXPECT_FALSE(FOpenConf->ListBox1->Sorted());
}
