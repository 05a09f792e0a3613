// The main window's update step: the open configuration compiles, both images go into its bin folder as
// one change, and only then the update window opens; a compile or a write that fails says why, keeps
// the previous images and opens nothing.
#include "AppFixture.h"

#include "app/USaveBincc.h"

using testsupport::FullDisk;
using testsupport::StrictScript;

namespace {
// Hidden and system entries are listed too, so a temporary file left behind by a write shows up.
// Sorting by name lets the result be compared with a fixed list.
QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Inputs the source folder lacks are skipped, which lets a fixture describe a configuration with a
// missing file. Files already in the target are not removed.
void copyInputs(const QString& from, const QString& to)
{
    for (const char* name : {"ParGen.xml", "DNET_Net.xml", "DefReg.xml"}) {
        const QString f = from + QLatin1Char('/') + QString::fromLatin1(name);
        if (QFile::exists(f)) testsupport::WriteAll(to + QLatin1Char('/') + QString::fromLatin1(name), testsupport::ReadAll(f));
    }
}

// The script logs a box as its kind and its text. Both sentences end in a line break, and the
// detailed reason follows directly after it.
const QString kCompileFailed = QStringLiteral("error: The configuration could not be compiled; no device image was written.\n");
const QString kWriteFailed = QStringLiteral("error: The device images could not be written; the previous files are unchanged.\n");
// Plain words that no compile produces, so an untouched file cannot be taken for a newly written
// image.
const QByteArray kOldBank = "previous bank.bin";
const QByteArray kOldBank2 = "previous bank2.bin";
}  // namespace

class UpdateDevice : public AppFixture {
protected:
    // The project and the settings that name it have to exist before Start, which opens the
    // project. If none was opened, the assertion keeps the test body from running against an empty
    // path.
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeProject(QStringLiteral("P1"));
        WriteSettings(SettingsXml(QStringLiteral("P1")));
        Start();
        ASSERT_FALSE(Project_Dir.isEmpty());
    }
    // Without a name this gives the folder itself, with a slash at the end.
    QString bin(const QString& name = QString()) const { return tmp.filePath(QStringLiteral("PROJECTS/P1/bin/") + name); }
    void putPreviousImages()
    {
        testsupport::WriteAll(bin(QStringLiteral("bank.bin")), kOldBank);
        testsupport::WriteAll(bin(QStringLiteral("bank2.bin")), kOldBank2);
    }
    // Checks the folder's listing besides the two contents, so that a failed update may not leave
    // extra files either.
    void expectPreviousImages()
    {
        EXPECT_EQ(testsupport::ReadAll(bin(QStringLiteral("bank.bin"))), kOldBank);
        EXPECT_EQ(testsupport::ReadAll(bin(QStringLiteral("bank2.bin"))), kOldBank2);
        EXPECT_EQ(entriesOf(bin()), (QStringList{QStringLiteral("bank.bin"), QStringLiteral("bank2.bin")}));
    }
    // Presses an update button expecting one error box and no update window; returns the box's text.
    QString pressExpectingError(TLbButton* button)
    {
        // One answer is queued for the one expected box. The checks here are EXPECT because ASSERT
        // does not compile in a function that returns a value, and value(0) gives an empty text
        // when nothing was logged.
        StrictScript s;
        s.PushAnswer(mrOk);
        FDazeduzidoRaziVuzu->Btn_Click(button);
        EXPECT_EQ(s.Log().size(), 1) << s.Log().join(QStringLiteral(" | ")).toStdString();
        return s.Log().value(0);
    }
};

// Both buttons write the images of the configuration's files, making the bin folder when it is missing,
// and then open the update window of their kind.
TEST_F(UpdateDevice, WritesBothImagesThenOpensTheWindowOfItsKind)
{
    const QString golden = testsupport::Fixture(QStringLiteral("bank/written_by_the_editors"));
    copyInputs(golden, Project_Dir);
    ASSERT_FALSE(QDir(bin()).exists());
    // Pairs each button with the Form_Type the window must have: 1 for Btn_CreateBin, 0 for
    // Btn_CreateBinSer.
    for (const auto& [button, type] : {std::pair{FDazeduzidoRaziVuzu->Btn_CreateBin, 1}, std::pair{FDazeduzidoRaziVuzu->Btn_CreateBinSer, 0}}) {
        // Takes away the images of the round before, so the second button has to make the folder
        // and write both files itself.
        QDir(bin()).removeRecursively();
        StrictScript s;
        bool shown = false;
        // This runs at the moment the window is shown, which is how the order of writing and
        // opening is tested. Returning mrCancel closes the window again. type is copied into a
        // capture of its own because capturing a structured binding directly is not possible in
        // every C++ standard.
        s.Push([&, type = type](ModalRequest& r) {
            EXPECT_EQ(r.form, FBoot);
            EXPECT_EQ(FBoot->Form_Type, type);
            // The images are in place before the window opens.
            EXPECT_EQ(testsupport::ReadAll(bin(QStringLiteral("bank.bin"))), testsupport::ReadAll(golden + QStringLiteral("/bank.bin")));
            EXPECT_EQ(testsupport::ReadAll(bin(QStringLiteral("bank2.bin"))), testsupport::ReadAll(golden + QStringLiteral("/bank2.bin")));
            shown = true;
            return mrCancel;
        });
        FDazeduzidoRaziVuzu->Btn_Click(button);
        // If the window had not opened, the checks inside the handler would not have run and the
        // test would pass without them.
        EXPECT_TRUE(shown);
        EXPECT_EQ(entriesOf(bin()), (QStringList{QStringLiteral("bank.bin"), QStringLiteral("bank2.bin")}));
    }
}

// A new compile replaces earlier images whole, also when the new bank.bin is shorter.
TEST_F(UpdateDevice, ReplacesEarlierImagesWhole)
{
    copyInputs(testsupport::Fixture(QStringLiteral("bank/written_by_the_editors")), Project_Dir);
    StrictScript s;
    s.PushAnswer(mrCancel);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_CreateBin);
    // Without these two inputs the second bank.bin loses its map entries and the 13-byte tail, so
    // it is shorter than the one it replaces.
    QFile::remove(File_DefReg);
    QFile::remove(File_ParGen);
    s.PushAnswer(mrCancel);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_CreateBin);
    const QString slavesOnly = testsupport::Fixture(QStringLiteral("bank/written_by_the_editors/DNET_Net.xml"));
    TBinImages expected;
    QString error;
    // Empty paths stand for the two removed files, so this compiles the same input as the second
    // click. Comparing whole contents would reveal an end left over from the longer image.
    ASSERT_TRUE(Compile_Files(QString(), slavesOnly, QString(), expected, error));
    EXPECT_EQ(testsupport::ReadAll(bin(QStringLiteral("bank.bin"))), expected.Bank);
    EXPECT_EQ(testsupport::ReadAll(bin(QStringLiteral("bank2.bin"))), expected.Bank2);
}

class UpdateDeviceCompileError : public UpdateDevice, public ::testing::WithParamInterface<const char*> {};

// A value that stops the compile: its reason in an error box, the previous images untouched, no window.
TEST_P(UpdateDeviceCompileError, SaysWhyAndWritesNothing)
{
    // A fixture folder holds the faulty inputs and error.txt, the beginning of the reason the user
    // must see.
    const QString dir = testsupport::Fixture(QStringLiteral("bank_errors/") + QString::fromLatin1(GetParam()));
    copyInputs(dir, Project_Dir);
    putPreviousImages();
    const QString box = pressExpectingError(FDazeduzidoRaziVuzu->Btn_CreateBin);
    EXPECT_TRUE(box.startsWith(kCompileFailed)) << box.toStdString();
    const QString reason = QString::fromUtf8(testsupport::ReadAll(dir + QStringLiteral("/error.txt")));
    // Every text starts with an empty one, so an empty error.txt would make the next check pass
    // for no reason.
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_TRUE(box.mid(kCompileFailed.size()).startsWith(reason)) << box.toStdString();
    expectPreviousImages();
    EXPECT_TRUE(Bank_Image.isEmpty()) << "nothing compiled is left to save";
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateDeviceCompileError,
                         ::testing::Values("non_numeric_parameter", "missing_parameter", "missing_attribute", "non_numeric_index", "not_xml",
                                           "trailing_blank", "byte_beyond_the_slave"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

TEST_F(UpdateDevice, MoreSlavesThanTheDeviceHoldsStopTheCompile)
{
    QByteArray x = "<DNET_Net>";
    // The IDs run from 0 to 63 and the 65th row takes 0 again. No ID goes above 63, and the number
    // of rows is what stops the compile.
    for (int i = 0; i < 65; ++i) x += "<row ID=\"" + QByteArray::number(i % 64) + "\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/>";
    testsupport::WriteAll(File_DNET_Net, x + "</DNET_Net>");
    const QString box = pressExpectingError(FDazeduzidoRaziVuzu->Btn_CreateBinSer);
    EXPECT_EQ(box, kCompileFailed + QStringLiteral("DNET_Net.xml lists 65 slaves; the device holds at most 64."));
    EXPECT_FALSE(QFile::exists(bin(QStringLiteral("bank.bin"))));
    EXPECT_FALSE(QFile::exists(bin(QStringLiteral("bank2.bin"))));
}

// The bin folder cannot be made (a file has its name): nothing is written and no window opens.
TEST_F(UpdateDevice, ABinFolderThatCannotBeMadeOpensNothing)
{
    // The path is built without bin(), whose trailing slash would name a folder. With a file in
    // its place the folder cannot be created, and the error is the one for writing, so the compile
    // itself went through.
    testsupport::WriteAll(tmp.filePath(QStringLiteral("PROJECTS/P1/bin")), "a file, not a folder");
    const QString box = pressExpectingError(FDazeduzidoRaziVuzu->Btn_CreateBin);
    EXPECT_TRUE(box.startsWith(kWriteFailed)) << box.toStdString();
    EXPECT_EQ(testsupport::ReadAll(tmp.filePath(QStringLiteral("PROJECTS/P1/bin"))), QByteArray("a file, not a folder"));
}

// bank2.bin cannot take its place after bank.bin has: bank.bin gets its previous content back.
TEST_F(UpdateDevice, TheImagesAreReplacedTogetherOrNotAtAll)
{
    testsupport::WriteAll(bin(QStringLiteral("bank.bin")), kOldBank);
    // Makes bank2.bin a folder with something in it, which a file cannot replace. The failure thus
    // comes at the second image, when bank.bin has to be put back.
    testsupport::WriteAll(bin(QStringLiteral("bank2.bin/inside")), "keeps the folder");
    const QString box = pressExpectingError(FDazeduzidoRaziVuzu->Btn_CreateBin);
    EXPECT_TRUE(box.startsWith(kWriteFailed)) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("bank2.bin"))) << box.toStdString();
    EXPECT_EQ(testsupport::ReadAll(bin(QStringLiteral("bank.bin"))), kOldBank);
    // The folder named bank2.bin is listed like a file, so two names are expected and anything
    // else is a leftover.
    EXPECT_EQ(entriesOf(bin()), (QStringList{QStringLiteral("bank.bin"), QStringLiteral("bank2.bin")}));
}

// Builds on AppFixture and not on UpdateDevice, whose SetUp would already have started the program
// with a project in the ordinary temporary folder.
class UpdateDeviceOnFullDisk : public AppFixture, public ::testing::WithParamInterface<FullDisk::Kind> {};

TEST_P(UpdateDeviceOnFullDisk, KeepsBothPreviousImagesAndOpensNothing)
{
    FullDisk disk(GetParam());
    // Not every system can provide such a disk; the test is then skipped with the reason and does
    // not fail.
    if (!disk.Available()) GTEST_SKIP() << disk.Why().toStdString();
    // The program folder has to point at the small disk, and the settings and old images have to
    // be there, before Start reads them.
    platform::SetProgramDirForTesting(disk.Path());
    disk.Put(QStringLiteral("Zevuvizuv.xml"), SettingsXml(QStringLiteral("P1")));
    disk.Put(QStringLiteral("PROJECTS/P1/bin/bank.bin"), kOldBank);
    disk.Put(QStringLiteral("PROJECTS/P1/bin/bank2.bin"), kOldBank2);
    Start();
    ASSERT_EQ(Project_Name, QStringLiteral("P1"));
    // The disk is filled after the start, so that the first thing to run out of space is the
    // update.
    disk.Fill();
    StrictScript s;
    s.PushAnswer(mrOk);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_CreateBin);
    // Space is given back before the checks, since a failing ASSERT leaves the function at once.
    disk.Free();
    ASSERT_EQ(s.Log().size(), 1);
    EXPECT_TRUE(s.Log()[0].startsWith(kWriteFailed)) << s.Log()[0].toStdString();
    // The box has to end with the disk's own reason, so the cause reaches the user along with the
    // general sentence.
    EXPECT_TRUE(s.Log()[0].endsWith(disk.Reason())) << s.Log()[0].toStdString();
    const QString binDir = disk.FilePath(QStringLiteral("PROJECTS/P1/bin"));
    EXPECT_EQ(testsupport::ReadAll(binDir + QStringLiteral("/bank.bin")), kOldBank);
    EXPECT_EQ(testsupport::ReadAll(binDir + QStringLiteral("/bank2.bin")), kOldBank2);
    EXPECT_EQ(entriesOf(binDir), (QStringList{QStringLiteral("bank.bin"), QStringLiteral("bank2.bin")}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UpdateDeviceOnFullDisk, ::testing::Values(FullDisk::Tmpfs, FullDisk::FileSizeLimit),
                         [](const auto& info) { return std::string(info.param == FullDisk::Tmpfs ? "tmpfs" : "file_size_limit"); });
