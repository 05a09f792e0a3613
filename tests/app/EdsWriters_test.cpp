// The main window's data sheet buttons write the sheets of the open configuration.
#include "AppFixture.h"
#include "tests/access/EdsSupport.h"

using testsupport::StrictScript;

// Clicks the main window's data sheet buttons through Btn_Click and compares the resulting files
// and dialogs with what is expected. Each test opens project P1, queues its dialog answers in a
// StrictScript and only then clicks, because the answers are used up while Btn_Click runs, in the
// order the dialogs appear. The script's log then holds one entry per dialog, so the failure tests
// find the error box by its index.
TEST_F(AppFixture, EdsButtonsWriteTheSheetsOfTheOpenConfiguration)
{
    StartInProject(QStringLiteral("P1"));
    const QString small = edstest::EdsFixture(QStringLiteral("canopen/small"));
    // The CANopen sheet is built from these tables in the project folder, so they must be there
    // before the click.
    for (const char* name : {"PDO_CANopen.xml", "SDO_Server_CANopen.xml"})
        testsupport::WriteAll(ProjectDir(QStringLiteral("P1")) + QLatin1Char('/') + QLatin1String(name),
                              testsupport::ReadAll(small + QLatin1Char('/') + QLatin1String(name)));
    edstest::FixedClock clock;
    struct Case {
        TObject* button;
        const char* file;
        QString expected;
    };
    auto* m = FDazeduzidoRaziVuzu;
    const Case cases[] = {
        {m->Btn_CANopen_EDS, "converter", small + QStringLiteral("/expected.eds")},
        {m->Btn_DeviceNet_EDS, "slave.eds", edstest::EdsFixture(QStringLiteral("devicenet/expected.eds"))},
    };
    for (const Case& c : cases) {
        StrictScript s;
        // Plays the user choosing a file: the name is set on the dialog itself, and 1, the value
        // of mrOk, accepts it.
        s.Push([&](ModalRequest& r) {
            r.dialog->FileName = ProjectDir(QStringLiteral("P1")) + QLatin1Char('/') + QLatin1String(c.file);
            return 1;
        });
        m->Btn_Click(c.button);
        // A name without the extension gains it: "converter" is looked for as converter.eds, while
        // "slave.eds" is looked for unchanged.
        const QString written = ProjectDir(QStringLiteral("P1")) + QLatin1Char('/') + QLatin1String(c.file) +
                                (QLatin1String(c.file).endsWith(QLatin1String(".eds")) ? QString() : QStringLiteral(".eds"));
        EXPECT_EQ(testsupport::ReadAll(written), testsupport::ReadAll(c.expected)) << c.file;
    }
}

TEST_F(AppFixture, EdsButtonReportsABrokenTableFileAndWritesNothing)
{
    StartInProject(QStringLiteral("P1"));
    testsupport::WriteAll(ProjectDir(QStringLiteral("P1")) + QStringLiteral("/SDO_Server_CANopen.xml"), "<broken");
    const QString target = ProjectDir(QStringLiteral("P1")) + QStringLiteral("/sheet.eds");
    // The old content makes the overwrite question appear and later shows whether the failed write
    // touched the file.
    testsupport::WriteAll(target, "previous");
    StrictScript s;
    s.Push([&](ModalRequest& r) {
        r.dialog->FileName = target;
        return 1;
    });
    s.PushAnswer(mrYes);  // overwrite the existing file
    s.PushAnswer(mrOk);   // the error box
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_CANopen_EDS);
    // File dialog, overwrite question and error box make three entries; stopping here on any other
    // count keeps the index 2 below in range.
    ASSERT_EQ(s.Log().size(), 3);
    EXPECT_TRUE(s.Log()[2].startsWith(QStringLiteral("error: The CANopen EDS file was not written.\nSDO_Server_CANopen.xml could not be read")))
        << s.Log()[2].toStdString();
    EXPECT_EQ(testsupport::ReadAll(target), QByteArray("previous"));
}

// The writers' own message comes from the text table, so a language file's text is what the error box shows;
// a file that cannot be created is reported in the class library's words.
TEST_F(AppFixture, ALanguageFileReplacesTheEdsWritersMessages)
{
    StartInProject(QStringLiteral("P1"));
    QDir().mkpath(Language_Dir);
    // The number after STR is the index of the text being replaced, so this must be on disk before
    // Load_Lang runs.
    testsupport::WriteAll(Language_Dir + QStringLiteral("/Test.lng"),
                          "STR 51 = Il file EDS CANopen non scritto.\n");
    Language_Name = QStringLiteral("Test");
    Load_Lang();
    FDazeduzidoRaziVuzu->Change_Language();
    const QString project = ProjectDir(QStringLiteral("P1"));
    testsupport::WriteAll(project + QStringLiteral("/SDO_Server_CANopen.xml"), "<broken");
    struct Case {
        TObject* button;
        QString target;
        QString shown;
    };
    auto* m = FDazeduzidoRaziVuzu;
    // The folder "gone" is never made, so creating a file in it fails.
    const QString missingFolder = project + QStringLiteral("/gone/slave.eds");
    const Case cases[] = {
        {m->Btn_CANopen_EDS, project + QStringLiteral("/sheet.eds"),
         QStringLiteral("error: Il file EDS CANopen non scritto.\nSDO_Server_CANopen.xml could not be read")},
        // A file that cannot be created is reported with the class library's message, which stays English.
        {m->Btn_DeviceNet_EDS, missingFolder, QStringLiteral("error: Cannot create file \"") + missingFolder + QStringLiteral("\". ")},
    };
    for (const Case& c : cases) {
        StrictScript s;
        s.Push([&](ModalRequest& r) {
            r.dialog->FileName = c.target;
            return 1;
        });
        s.PushAnswer(mrOk);  // the error box
        m->Btn_Click(c.button);
        // Neither target exists beforehand, so no overwrite question comes between the file dialog
        // and the error box at index 1.
        ASSERT_EQ(s.Log().size(), 2) << c.target.toStdString();
        EXPECT_TRUE(s.Log()[1].startsWith(c.shown)) << s.Log()[1].toStdString();
        EXPECT_FALSE(QFile::exists(c.target)) << c.target.toStdString();
    }
}
