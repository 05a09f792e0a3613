// Runs the program's start-up against a temporary program folder and tears it down again.
#pragma once

#include "app/UComon.h"
#include "app/ULanguage.h"
#include "app/Windows.h"
#include "common/TestSupport.h"
#include "platform/FileUtils.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class AppFixture : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString exeDir() const { return tmp.path(); }
    QString settingsPath() const { return tmp.filePath(QStringLiteral("Zevuvizuv.xml")); }

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        platform::SetProgramDirForTesting(tmp.path());
        Reset_Common_State();
    }
    void TearDown() override
    {
        if (FDazeduzidoRaziVuzu) DestroyForms();
    }
    void Start() { CreateForms(); }
    // Closes the main window as the user would (close box or Btn_Close).
    void CloseMain() { FDazeduzidoRaziVuzu->Close(); }
    void WriteSettings(const QByteArray& xml) { testsupport::WriteAll(settingsPath(), xml); }
    void MakeProject(const QString& name) { ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("PROJECTS/") + name))); }

    static QByteArray SettingsXml(const QString& project, const QString& ip = QStringLiteral("192.168.2.205"),
                                  const QString& lang = QStringLiteral("English"), const char* flags = "0000")
    {
        QByteArray x = "<Conf_Settings><lastproj><projectname>" + project.toUtf8() +
                       "</projectname></lastproj><lastipadd><ipaddress>" + ip.toUtf8() +
                       "</ipaddress></lastipadd><lastlang><language>" + lang.toUtf8() +
                       "</language></lastlang><lastinternet>";
        const char* names[] = {"enable_internet", "enable_update", "enable_jump_field_tables", "Double_Click_Auto_Size"};
        for (int i = 0; i < 4; ++i)
            x += QByteArray("<") + names[i] + ">" + flags[i] + "</" + names[i] + ">";
        return x + "</lastinternet></Conf_Settings>";
    }
};
