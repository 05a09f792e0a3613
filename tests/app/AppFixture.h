// Runs the program's start-up against a temporary program folder and tears it down again.
#pragma once

#include "app/UComon.h"
#include "app/ULanguage.h"
#include "app/Windows.h"
#include "common/TestSupport.h"
#include "platform/FileUtils.h"

#include <QDir>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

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
    // Opens window w through a step button of the main window; `user` acts in it as the user and returns its
    // modal result. Answers are the message boxes expected while the window opens and while it is open, in
    // order; the messages seen are returned.
    template <class W>
    QStringList RunThroughButton(W* w, TObject* button, const std::function<int(W*)>& user, const QList<int>& answers)
    {
        return RunModal(w, [button] { FDazeduzidoRaziVuzu->Btn_Click(button); }, user, answers);
    }
    // The same for a window that `open` shows modally in any other way.
    template <class W>
    QStringList RunModal(W* w, const std::function<void()>& open, const std::function<int(W*)>& user, const QList<int>& answers)
    {
        testsupport::StrictScript s;
        QList<int> pending = answers;
        auto handler = [&](ModalRequest& r) {
            if (r.kind == ModalRequest::Form) {
                EXPECT_EQ(r.form, w);
                return user(w);
            }
            EXPECT_FALSE(pending.isEmpty()) << r.text.toStdString();
            return pending.isEmpty() ? int(mrCancel) : pending.takeFirst();
        };
        for (int i = 0; i <= answers.size(); ++i) s.Push(handler);
        open();
        QStringList messages = s.Log();
        messages.removeIf([](const QString& m) { return m.startsWith(QStringLiteral("form: ")); });
        return messages;
    }
    void MakeProject(const QString& name) { ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("PROJECTS/") + name))); }
    // The program started with configuration `name` made and remembered as the last one.
    void StartInProject(const QString& name)
    {
        MakeProject(name);
        WriteSettings(SettingsXml(name));
        Start();
    }
    QString ProjectDir(const QString& name) const { return tmp.filePath(QStringLiteral("PROJECTS/") + name); }
    // Shows a window on screen so that keys and clicks reach it.
    static void ShowOnScreen(QWidget* f)
    {
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }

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
