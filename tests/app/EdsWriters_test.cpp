// The main window's data sheet buttons write the sheets of the open configuration.
#include "AppFixture.h"
#include "tests/access/EdsSupport.h"

using testsupport::StrictScript;

TEST_F(AppFixture, EdsButtonsWriteTheSheetsOfTheOpenConfiguration)
{
    StartInProject(QStringLiteral("P1"));
    const QString small = edstest::EdsFixture(QStringLiteral("canopen/small"));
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
        s.Push([&](ModalRequest& r) {
            r.dialog->FileName = ProjectDir(QStringLiteral("P1")) + QLatin1Char('/') + QLatin1String(c.file);
            return 1;
        });
        m->Btn_Click(c.button);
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
    testsupport::WriteAll(target, "previous");
    StrictScript s;
    s.Push([&](ModalRequest& r) {
        r.dialog->FileName = target;
        return 1;
    });
    s.PushAnswer(mrYes);  // overwrite the existing file
    s.PushAnswer(mrOk);   // the error box
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_CANopen_EDS);
    ASSERT_EQ(s.Log().size(), 3);
    EXPECT_TRUE(s.Log()[2].startsWith(QStringLiteral("error: The CANopen EDS file was not written.\nSDO_Server_CANopen.xml could not be read")))
        << s.Log()[2].toStdString();
    EXPECT_EQ(testsupport::ReadAll(target), QByteArray("previous"));
}
