// Creating and opening configurations through the main window's step buttons and the two dialogs.
#include "AppFixture.h"

#include <QFile>
#include <QTest>

using testsupport::StrictScript;

namespace {
// The listing is sorted by name and takes in hidden entries, so a stray dot folder makes an exact
// comparison fail. A folder that does not exist gives an empty list too.
QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Types the name into the box and presses OK, as the user would.
int typeAndOk(const QString& name)
{
    FNew_Project->E_New_Proj->SetText(name);
    FNew_Project->Btn_OK->Click();
    // Zero leaves the result to the button that was clicked: ShowModal() still returns mrOk in the
    // tests below although their callback returns 0. A callback that wants to end the dialog
    // without a button returns mrOk or mrCancel itself.
    return 0;
}
}  // namespace

class NewConfiguration : public AppFixture {
protected:
    // The tests compare Project_Dir and the File_ paths with this path as text, so it has to be
    // spelled just as the program builds it, with forward slashes and no slash at the end.
    QString projects() const { return tmp.filePath(QStringLiteral("PROJECTS")); }
};

TEST_F(NewConfiguration, CreatesTheFolderWithItsBinFolderAndOpensIt)
{
    Start();
    auto* m = FDazeduzidoRaziVuzu;
    StrictScript s;
    // One entry is pushed for each modal window the test expects, in the order they open. The
    // callback runs while the dialog counts as open, which is why the state of the name box is
    // checked in here.
    s.Push([](ModalRequest& r) {
        EXPECT_EQ(r.form, FNew_Project);
        EXPECT_TRUE(FNew_Project->E_New_Proj->Text().isEmpty());
        return typeAndOk(QStringLiteral("Plant 7"));
    });
    // The handler is called directly with the button as its argument, so the main window itself
    // need not be shown or clicked.
    m->Btn_Click(m->Btn_New);
    EXPECT_EQ(FNew_Project->ModalResult(), mrOk);
    EXPECT_TRUE(QDir(projects() + QStringLiteral("/Plant 7/bin")).exists());
    // Opening a configuration changes several globals together: the name, the folder and the paths
    // of the files in it. They are checked one by one because the other windows read and write
    // through these paths.
    EXPECT_EQ(Project_Name, QStringLiteral("Plant 7"));
    EXPECT_EQ(Project_Dir, projects() + QStringLiteral("/Plant 7"));
    EXPECT_EQ(File_ParGen, projects() + QStringLiteral("/Plant 7/ParGen.xml"));
    EXPECT_EQ(File_ModbusM_SetAccess, projects() + QStringLiteral("/Plant 7/ModbusM_SetAccess.xml"));
    // Text 11 stands here while a configuration is open and the second label carries its name.
    // With none open the two labels show texts 9 and 10.
    EXPECT_EQ(m->L_Name_Conf->Caption(), Lang_Str[11]);
    EXPECT_EQ(m->L_Name_Conf_L2->Caption(), QStringLiteral("Plant 7"));
    // A new configuration holds no files yet.
    EXPECT_EQ(entriesOf(projects() + QStringLiteral("/Plant 7")), QStringList{QStringLiteral("bin")});
}

TEST_F(NewConfiguration, EnterInTheNameBoxActsLikeOk)
{
    Start();
    StrictScript s;
    s.Push([](ModalRequest&) {
        // Key events are sent to the name box here, so the form is really shown and the test waits
        // until it is exposed. It is hidden again before the callback returns.
        FNew_Project->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FNew_Project));
        QTest::keyClicks(FNew_Project->E_New_Proj, QStringLiteral("Typed"));
        // No button is clicked and the callback returns 0, so the mrOk expected below can come
        // from nothing but this key.
        QTest::keyClick(FNew_Project->E_New_Proj, Qt::Key_Return);
        FNew_Project->hide();
        return 0;
    });
    EXPECT_EQ(FNew_Project->ShowModal(), mrOk);
    EXPECT_EQ(Project_Name, QStringLiteral("Typed"));
    EXPECT_TRUE(QDir(projects() + QStringLiteral("/Typed/bin")).exists());
}

TEST_F(NewConfiguration, ATrailingBlankIsPartOfTheName)
{
    Start();
    StrictScript s;
    // The name has five characters, the last a blank. The exact comparison with the folder listing
    // would fail if the name were trimmed on its way to the disk, even if Project_Name kept the
    // blank.
    s.Push([](ModalRequest&) { return typeAndOk(QStringLiteral("Line ")); });
    EXPECT_EQ(FNew_Project->ShowModal(), mrOk);
    EXPECT_EQ(Project_Name, QStringLiteral("Line "));
    EXPECT_EQ(entriesOf(projects()), QStringList{QStringLiteral("Line ")});
}

// One refused name. The label becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores; text is an index into Lang_Str, not the wording itself.
struct BadName {
    const char* label;
    QString name;
    int text;  // the error text shown
};

// WithParamInterface is added beside the fixture instead of using TestWithParam, which would bring
// in a second ::testing::Test base next to the one the fixture already has.
class NewConfigurationRefuses : public NewConfiguration, public ::testing::WithParamInterface<BadName> {};

// Each refusal shows its text, keeps the dialog open, creates nothing anywhere and leaves the open
// configuration as it was.
TEST_P(NewConfigurationRefuses, WithItsTextAndCreatesNothing)
{
    // Folder, file and settings exist before Start(): the settings name Alpha so that it is the
    // open configuration, the folder gives the "existing" rows something to collide with, and
    // notes.txt does the same for the row NOTES.TXT.
    MakeProject(QStringLiteral("Alpha"));
    testsupport::WriteAll(projects() + QStringLiteral("/notes.txt"), "x");
    WriteSettings(SettingsXml(QStringLiteral("Alpha")));
    Start();
    auto* m = FDazeduzidoRaziVuzu;
    // Both listings are taken after Start(), so whatever the start itself writes is not mistaken
    // for something the refused name created.
    const QStringList before = entriesOf(projects());
    // The folder exeDir() is compared as well, because a name such as ../x points out of PROJECTS
    // and would leave no trace in the first listing.
    const QStringList outsideBefore = entriesOf(exeDir());
    StrictScript s;
    s.Push([&](ModalRequest&) {
        typeAndOk(GetParam().name);
        // The result has to be read here, between the refusal and the click on Cancel; after that
        // click it is mrCancel whether or not the dialog had stayed open.
        EXPECT_EQ(FNew_Project->ModalResult(), mrNone) << "the dialog must stay open";
        FNew_Project->Btn_Cancel->Click();
        return 0;
    });
    // The error box opens while the callback above is still running, inside its click on OK. Its
    // answer must therefore be queued before the main window's button is pressed.
    s.PushAnswer(mrOk);
    m->Btn_Click(m->Btn_New);
    // Two windows are expected, the dialog and its error box, in that order. The assertion stops
    // the test before Log()[1] is read from a shorter list.
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_EQ(s.Log()[1], QStringLiteral("error: ") + Lang_Str[GetParam().text]);
    EXPECT_EQ(FNew_Project->ModalResult(), mrCancel);
    EXPECT_EQ(entriesOf(projects()), before);
    EXPECT_EQ(entriesOf(exeDir()), outsideBefore);
    // MakeProject() left Alpha empty. A bin folder in it would mean that the refused names "Alpha"
    // or "aLPHA" had been carried out on the existing folder.
    EXPECT_EQ(entriesOf(projects() + QStringLiteral("/Alpha")), QStringList());
    EXPECT_EQ(Project_Name, QStringLiteral("Alpha"));
    EXPECT_EQ(m->L_Name_Conf_L2->Caption(), QStringLiteral("Alpha"));
}

// Text 107 answers an empty name, 106 a folder that is already there and 105 the other refusals.
// Letter case is ignored in the comparison: aLPHA meets the folder Alpha and gives 106, while
// NOTES.TXT meets a file and gives 105. The name of 300 letters is longer than the 255 bytes
// common Linux file systems allow for one name.
INSTANTIATE_TEST_SUITE_P(
    Names, NewConfigurationRefuses,
    ::testing::Values(BadName{"empty", QString(), 107},
                      BadName{"existing", QStringLiteral("Alpha"), 106},
                      BadName{"existing_other_case", QStringLiteral("aLPHA"), 106},
                      BadName{"file_of_that_name_other_case", QStringLiteral("NOTES.TXT"), 105},
                      BadName{"parent", QStringLiteral(".."), 106},  // folders that always exist
                      BadName{"dot", QStringLiteral("."), 106},
                      BadName{"up_and_over", QStringLiteral("../x"), 105},
                      BadName{"nested", QStringLiteral("a/b"), 105},
                      BadName{"point_backslash", QStringLiteral("..\\x"), 105},
                      BadName{"absolute", QStringLiteral("/tmp/x"), 105},
                      BadName{"control_char", QStringLiteral("a\tb"), 105},
                      BadName{"hidden", QStringLiteral(".hidden"), 105},
                      BadName{"too_long", QString(300, QLatin1Char('n')), 105}),
    [](const ::testing::TestParamInfo<BadName>& i) { return std::string(i.param.label); });

// A valid name whose folder the file system refuses (here a file stands where the PROJECTS folder must be,
// which stops root too): the box says the folder could not be created and why, and nothing opens.
TEST_F(NewConfiguration, AFolderThatCannotBeCreatedIsSaidWithTheReason)
{
    Start();
    // The swap is made after Start(), so the program starts normally and meets the file in place
    // of the folder when OK tries to create the configuration.
    ASSERT_TRUE(QDir(projects()).removeRecursively());
    testsupport::WriteAll(projects(), "not a folder");
    StrictScript s;
    s.Push([](ModalRequest&) {
        typeAndOk(QStringLiteral("Plant 7"));
        EXPECT_EQ(FNew_Project->ModalResult(), mrNone) << "the dialog must stay open";
        FNew_Project->Btn_Cancel->Click();
        return 0;
    });
    s.PushAnswer(mrOk);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_New);
    ASSERT_EQ(s.Log().size(), 2);
    // The message is put together from text 111, the full path of the folder, a line break and the
    // system's own wording for the failure. The path tells the user which folder was meant.
    EXPECT_EQ(s.Log()[1], QStringLiteral("error: ") + Lang_Str[111] + projects() + QStringLiteral("/Plant 7\nNot a directory"));
    EXPECT_EQ(testsupport::ReadAll(projects()), QByteArray("not a folder"));
    // No settings file was prepared, so nothing was open before. The folder must still be empty
    // after a creation that failed halfway.
    EXPECT_TRUE(Project_Dir.isEmpty());
}

TEST_F(NewConfiguration, CancelChangesNothing)
{
    Start();
    StrictScript s;
    s.Push([](ModalRequest&) {
        // A valid name is typed first, so the test shows that Cancel drops it and does not merely
        // pass because the box was empty.
        FNew_Project->E_New_Proj->SetText(QStringLiteral("Never"));
        FNew_Project->Btn_Cancel->Click();
        return 0;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_New);
    EXPECT_TRUE(entriesOf(projects()).isEmpty());
    EXPECT_TRUE(Project_Dir.isEmpty());
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Name_Conf->Caption(), Lang_Str[9]);
}

class NewConfigurationOfAnyFolderName : public NewConfiguration, public ::testing::WithParamInterface<const char*> {};

// A name of blanks (or blanks and points), or one holding marks that other systems keep out of folder names,
// is a folder name like any other: it is created as typed, and the open dialog offers it and opens it again.
TEST_P(NewConfigurationOfAnyFolderName, IsCreatedAndOpensAgain)
{
    // The parameter is plain text that doubles as folder name and expected caption; its characters
    // are all Latin-1, so the conversion changes none of them.
    const QString name = QString::fromLatin1(GetParam());
    Start();
    auto* m = FDazeduzidoRaziVuzu;
    StrictScript s;
    s.Push([&](ModalRequest&) { return typeAndOk(name); });
    m->Btn_Click(m->Btn_New);
    EXPECT_EQ(FNew_Project->ModalResult(), mrOk);
    EXPECT_EQ(Project_Name, name);
    EXPECT_TRUE(QDir(projects() + QLatin1Char('/') + name + QStringLiteral("/bin")).exists());
    EXPECT_EQ(entriesOf(projects()), QStringList{name});

    // The configuration is closed by hand: both globals are cleared and Set_Files() derives the
    // File_ paths from them again. Without this step the checks after reopening would pass on
    // values left over from the creation.
    Project_Name.clear();
    Project_Dir.clear();
    Set_Files();
    s.Push([&](ModalRequest&) {
        EXPECT_EQ(FOpenConf->SL, QStringList{name});
        // Nothing is open at this point, so the dialog chooses the first entry by itself, and OK
        // can be pressed without a click in the list.
        EXPECT_EQ(FOpenConf->Name_Conf, name);
        FOpenConf->Btn_OK->Click();
        return 0;
    });
    m->Btn_Click(m->Btn_Open);
    EXPECT_EQ(Project_Name, name);
    EXPECT_EQ(Project_Dir, projects() + QLatin1Char('/') + name);
    EXPECT_EQ(File_ParGen, projects() + QLatin1Char('/') + name + QStringLiteral("/ParGen.xml"));
    EXPECT_EQ(m->L_Name_Conf_L2->Caption(), name);
}

// The names hold blanks, stars and quotes, which a test name may not contain, so the cases are
// numbered instead: case0 is the single blank and case6 is "x.".
INSTANTIATE_TEST_SUITE_P(Names, NewConfigurationOfAnyFolderName,
                         ::testing::Values(" ", "    ", " . ", "a\\b", "c:x", "a*?\"<>|", "x."),
                         [](const ::testing::TestParamInfo<const char*>& i) { return "case" + std::to_string(i.index); });

class OpenConfiguration : public AppFixture {
protected:
    QString projects() const { return tmp.filePath(QStringLiteral("PROJECTS")); }
};

TEST_F(OpenConfiguration, ListsTheFoldersByNameAndPreselectsTheOpenOneIgnoringCase)
{
    // The folders are made out of order and in mixed case. The expected order Alpha, beta, Gamma
    // ignores case; comparing by character codes would put beta last. The hidden folder and the
    // file readme.txt must not appear.
    for (const char* n : {"beta", "Alpha", "Gamma", ".hidden"}) MakeProject(QString::fromLatin1(n));
    testsupport::WriteAll(projects() + QStringLiteral("/readme.txt"), "not a configuration");
    WriteSettings(SettingsXml(QStringLiteral("Gamma")));
    Start();
    Project_Dir = projects() + QStringLiteral("/gAMMA");  // the same folder under other letter case
    StrictScript s;
    s.Push([](ModalRequest&) {
        EXPECT_EQ(FOpenConf->SL, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Gamma")}));
        EXPECT_EQ(FOpenConf->ListBox1->Items(), FOpenConf->SL);
        EXPECT_EQ(FOpenConf->ListBox1->ItemIndex(), 2);
        // The chosen name takes the spelling of the list entry, not that of Project_Dir. After OK
        // the folder path is built from it, so gAMMA becomes Gamma again.
        EXPECT_EQ(FOpenConf->Name_Conf, QStringLiteral("Gamma"));
        FOpenConf->Btn_OK->Click();
        return 0;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Open);
    EXPECT_EQ(Project_Name, QStringLiteral("Gamma"));
    EXPECT_EQ(Project_Dir, projects() + QStringLiteral("/Gamma"));
    EXPECT_EQ(File_DNET_Net, projects() + QStringLiteral("/Gamma/DNET_Net.xml"));
}

TEST_F(OpenConfiguration, SearchFoldsOnlyTheLettersAToZ)
{
    for (const char* n : {"Zeta", "\xC3\x89mile", "Line-7"}) MakeProject(QString::fromUtf8(n));
    Start();
    // The list is filled directly, without showing the dialog, because the search works on SL
    // alone and no modal window is involved.
    FOpenConf->Load_Existing_Configuration();
    // The expected position is looked up in SL instead of written as a number, so the test does
    // not depend on where the sort places the name that begins with É.
    EXPECT_EQ(FOpenConf->Search_Open_Conf(QStringLiteral("LINE-7")), FOpenConf->SL.indexOf(QStringLiteral("Line-7")));
    EXPECT_EQ(FOpenConf->Search_Open_Conf(QStringLiteral("zeta")), FOpenConf->SL.indexOf(QStringLiteral("Zeta")));
    EXPECT_EQ(FOpenConf->Search_Open_Conf(QString::fromUtf8("\xC3\xA9mile")), -1);  // é is not folded to É
    // The whole name has to match: a beginning such as Zet finds nothing, and neither does an
    // empty name.
    EXPECT_EQ(FOpenConf->Search_Open_Conf(QStringLiteral("Zet")), -1);
    EXPECT_EQ(FOpenConf->Search_Open_Conf(QString()), -1);
}

TEST_F(OpenConfiguration, WithoutAnOpenOneTheFirstEntryIsChosen)
{
    // B is made before A, so position 0 holding A shows that the list is sorted and not in the
    // order of creation.
    MakeProject(QStringLiteral("B"));
    MakeProject(QStringLiteral("A"));
    Start();
    StrictScript s;
    s.Push([](ModalRequest&) {
        EXPECT_EQ(FOpenConf->ListBox1->ItemIndex(), 0);
        EXPECT_EQ(FOpenConf->Name_Conf, QStringLiteral("A"));
        return mrOk;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Open);
    EXPECT_EQ(Project_Name, QStringLiteral("A"));
}

TEST_F(OpenConfiguration, AnEmptyListLeavesNoConfigurationOpen)
{
    MakeProject(QStringLiteral("Old"));
    WriteSettings(SettingsXml(QStringLiteral("Old")));
    Start();
    ASSERT_FALSE(Project_Dir.isEmpty());
    // The folder is removed after Start(), while the program still has Old open. Pressing OK on
    // the then empty list must close Old rather than keep pointing at a folder that is gone.
    ASSERT_TRUE(QDir(projects() + QStringLiteral("/Old")).removeRecursively());
    StrictScript s;
    s.Push([](ModalRequest&) {
        EXPECT_EQ(FOpenConf->ListBox1->Count(), 0);
        EXPECT_EQ(FOpenConf->ListBox1->ItemIndex(), -1);
        EXPECT_TRUE(FOpenConf->Name_Conf.isEmpty());
        FOpenConf->Btn_OK->Click();
        return 0;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Open);
    EXPECT_TRUE(Project_Name.isEmpty());
    EXPECT_TRUE(Project_Dir.isEmpty());
    EXPECT_TRUE(File_ParGen.isEmpty());
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Name_Conf->Caption(), Lang_Str[9]);
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Name_Conf_L2->Caption(), Lang_Str[10]);
}

TEST_F(OpenConfiguration, AClickOnAnEntryChoosesItAndAClickBesideThemChoosesNothing)
{
    for (const char* n : {"One", "Three", "Two"}) MakeProject(QString::fromLatin1(n));
    Start();
    StrictScript s;
    s.Push([](ModalRequest&) {
        FOpenConf->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FOpenConf));
        TListBox* l = FOpenConf->ListBox1;
        // Item rectangles are given in the coordinates of the viewport, so the click is sent to
        // the viewport and not to the list itself.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(2)).center());
        EXPECT_EQ(FOpenConf->Name_Conf, QStringLiteral("Two"));
        // Nothing selected, then a click below the entries: the chosen name stays.
        l->SetItemIndex(-1);
        // Three entries fill only the top of the list, so a point five pixels above the lower edge
        // lies below them.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, l->viewport()->height() - 5));
        EXPECT_EQ(l->ItemIndex(), -1);
        EXPECT_EQ(FOpenConf->Name_Conf, QStringLiteral("Two"));
        // The handler is also called directly with nothing selected: it must leave Name_Conf alone
        // instead of reading entry -1.
        FOpenConf->ListBox1Click(l);
        EXPECT_EQ(FOpenConf->Name_Conf, QStringLiteral("Two"));
        FOpenConf->hide();
        FOpenConf->Btn_OK->Click();
        return 0;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Open);
    EXPECT_EQ(Project_Name, QStringLiteral("Two"));
}

TEST_F(OpenConfiguration, CancelChangesNothing)
{
    MakeProject(QStringLiteral("Kept"));
    MakeProject(QStringLiteral("Other"));
    WriteSettings(SettingsXml(QStringLiteral("Kept")));
    Start();
    StrictScript s;
    s.Push([](ModalRequest&) {
        // Selection and chosen name are both moved to Other, the second entry. Cancel therefore
        // has a real change to throw away, and Kept staying open proves that it did.
        FOpenConf->ListBox1->SetItemIndex(1);
        FOpenConf->Name_Conf = QStringLiteral("Other");
        FOpenConf->Btn_Cancel->Click();
        return 0;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Open);
    EXPECT_EQ(Project_Name, QStringLiteral("Kept"));
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Name_Conf_L2->Caption(), QStringLiteral("Kept"));
}

// A folder whose name holds characters other systems keep out of folder names is offered and opens like
// any other, also again at the next start; a name with a control character is not offered, as the settings
// file could not keep it.
TEST_F(OpenConfiguration, EveryFolderIsOfferedButOneWithAControlCharacter)
{
    const QString odd = QStringLiteral("back\\slash:*?\"<>|");
    for (const QString& n : {QStringLiteral("Good"), odd, QStringLiteral("new\nline"), QStringLiteral("tab\there")}) MakeProject(n);
    Start();
    StrictScript s;
    s.Push([&](ModalRequest&) {
        // Case is ignored in the sort, so the name beginning with "back" comes before Good. The
        // names with a line break and a tab are missing.
        EXPECT_EQ(FOpenConf->SL, (QStringList{odd, QStringLiteral("Good")}));
        FOpenConf->ListBox1->SetItemIndex(0);
        // After the index is set by code the click handler is called too, as a user's click would
        // do, so that Name_Conf is taken from the entry.
        FOpenConf->ListBox1Click(FOpenConf->ListBox1);
        FOpenConf->Btn_OK->Click();
        return 0;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Open);
    EXPECT_EQ(Project_Name, odd);
    EXPECT_EQ(Project_Dir, projects() + QLatin1Char('/') + odd);
    EXPECT_EQ(File_DefReg, projects() + QLatin1Char('/') + odd + QStringLiteral("/DefReg.xml"));
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Name_Conf_L2->Caption(), odd);
}

TEST_F(OpenConfiguration, AFolderNameWithOtherSystemsForbiddenCharactersOpensAgainAtStart)
{
    const QString odd = QStringLiteral("a:b*?\\|");
    MakeProject(odd);
    // The name goes through the settings file and back at the start, without the dialog. A
    // character lost or changed on the way would leave another folder, or none, open.
    WriteSettings(SettingsXml(odd));
    Start();
    EXPECT_EQ(Project_Name, odd);
    EXPECT_EQ(Project_Dir, projects() + QLatin1Char('/') + odd);
}
