// Windows whose editors are not in this build yet: each is created and relabelled like the others and,
// when a button reaches it, says so plainly instead of editing anything.
#pragma once

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TPendingForm : public TForm {
    Q_OBJECT
public:
    TPendingForm(const QString& name, const QString& caption, QWidget* owner = nullptr);
    void Set_Lang() {}

protected:
    void BuildControls() override;

private:
    QString caption_;
    TLabel* L_Info = nullptr;
};

#define CFG_PENDING_FORM(Class, Name, Caption)                                                                  \
    class Class : public TPendingForm {                                                                         \
    public:                                                                                                     \
        explicit Class(QWidget* owner = nullptr) : TPendingForm(QStringLiteral(Name), QStringLiteral(Caption), owner) {} \
    };

CFG_PENDING_FORM(TFDNetS_ModBusS_Set_Access, "FDNetS_ModBusS_Set_Access", "Set Access")
CFG_PENDING_FORM(TFSetAccessTCP, "FSetAccessTCP", "Set Access")
CFG_PENDING_FORM(TFDiagnosisModbusTCPMaster, "FDiagnosisModbusTCPMaster", "Diagnosis")
CFG_PENDING_FORM(TFSetAccess, "FSetAccess", "Set Access")

#undef CFG_PENDING_FORM
