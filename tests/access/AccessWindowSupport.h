// Helpers of the table-window tests: a started program with a configuration open, opening a window through
// its main-window button, edits files and the golden folders (input file, edits, the file OK writes).
#pragma once

#include "app/AppFixture.h"

#include <QFile>

namespace accesstest {

inline QStringList filesOf(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }

// Applies an edits file: lines "table row column=text", "#" starts a comment line.
inline void applyEdits(TAccessTableForm* f, const QString& path)
{
    if (!QFile::exists(path)) return;
    for (const QString& line : QString::fromUtf8(testsupport::ReadAll(path)).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const int eq = line.indexOf(QLatin1Char('='));
        ASSERT_GT(eq, 0) << line.toStdString();
        const QStringList at = line.left(eq).split(QLatin1Char(' '));
        ASSERT_EQ(at.size(), 3) << line.toStdString();
        f->Grid(at[0].toInt())->SetCells(at[2].toInt(), at[1].toInt(), line.mid(eq + 1));
    }
}

// A table window as its tests reach it.
struct WindowRef {
    TAccessTableForm* form;
    TObject* button;
    QString file;
    QString fixtures;  // folder under tests/fixtures
    QString fileName;
};

// A golden folder of window `kind`, with the message boxes answered while the window opens.
template <class Kind>
struct GoldenCase {
    Kind kind;
    const char* name;
    int warnings;
};

// The tests of the windows `ref` names by kind.
template <class Kind, WindowRef (*ref)(Kind)>
class WindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartInProject(QStringLiteral("P1"));
    }
    QString projectDir() const { return ProjectDir(QStringLiteral("P1")); }
    QStringList run(Kind k, const std::function<int(TAccessTableForm*)>& user, const QList<int>& answers = {})
    {
        const WindowRef w = ref(k);
        return RunThroughButton(w.form, w.button, user, answers);
    }
    static int pressOk(TAccessTableForm* f)
    {
        f->Btn_OK->Click();
        return f->ModalResult() == mrOk ? int(mrOk) : int(mrCancel);
    }
    // Golden folder `name`: its input file (if any) as the window's file, its edits typed, OK pressed with
    // `warnings` boxes answered while opening; the file written must equal expected.xml byte for byte.
    void checkGolden(const GoldenCase<Kind>& c)
    {
        const WindowRef w = ref(c.kind);
        const char* name = c.name;
        const int warnings = c.warnings;
        const QString dir = testsupport::Fixture(w.fixtures + QLatin1Char('/') + QString::fromLatin1(name));
        const QString input = dir + QLatin1Char('/') + w.fileName;
        if (QFile::exists(input)) testsupport::WriteAll(w.file, testsupport::ReadAll(input));
        QList<int> answers;
        for (int i = 0; i < warnings; ++i) answers << mrOk;
        const QStringList seen = run(
            c.kind,
            [&](TAccessTableForm* f) {
                applyEdits(f, dir + QStringLiteral("/edits.txt"));
                return pressOk(f);
            },
            answers);
        for (const QString& m : seen) EXPECT_TRUE(m.startsWith(QStringLiteral("warning: The file "))) << m.toStdString();
        EXPECT_EQ(w.form->ModalResult(), mrOk);
        EXPECT_EQ(testsupport::ReadAll(w.file).toStdString(), testsupport::ReadAll(dir + QStringLiteral("/expected.xml")).toStdString());
        EXPECT_EQ(filesOf(projectDir()), QStringList{w.fileName})
            << "no other file is left in the configuration";
    }
};

}  // namespace accesstest
