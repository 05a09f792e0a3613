// Shared by the tests of the grid's own file formats: golden files, a grid's whole state as text, and the
// files of a temporary folder.
#pragma once

#include "common/TestSupport.h"
#include "controls/grid/AdvGrid.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace gridfilestest {

// Compares Actual with the golden file tests/fixtures/<Sub> (written once with CFG_UPDATE_GOLDEN=1).
inline void expectGolden(const QString& Sub, const QByteArray& Actual)
{
    const QString golden = testsupport::Fixture(Sub);
    if (qEnvironmentVariableIsSet("CFG_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(golden).path());
        testsupport::WriteAll(golden, Actual);
    }
    ASSERT_TRUE(QFileInfo::exists(golden)) << "no golden file at " << golden.toStdString();
    EXPECT_EQ(Actual, testsupport::ReadAll(golden)) << "golden " << Sub.toStdString();
}

// For each case folder of tests/fixtures/<Sub> (at least Min of them): what Load makes of the folder's
// input, compared with its expected.txt.
inline void expectGoldenCases(const QString& Sub, int Min, const std::function<QString(const QDir& Case)>& Load)
{
    const QDir root(testsupport::Fixture(Sub));
    const QStringList cases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_GE(cases.size(), Min);
    for (const QString& c : cases) {
        SCOPED_TRACE(c.toStdString());
        expectGolden(Sub + u'/' + c + QStringLiteral("/expected.txt"), Load(QDir(root.filePath(c))).toUtf8() + '\n');
    }
}

// Size, widths and every stored text (hidden columns included), one line each: two grids that print the
// same hold the same cells.
inline QString cellsOf(TZurIrovodUdav& g)
{
    QStringList out;
    out << QStringLiteral("size %1 x %2").arg(g.ColCount()).arg(g.RowCount());
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.AllColCount(); ++c) {
            const QString t = g.GetGridCell(c, r);
            if (!t.isEmpty()) out << QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(t.toHtmlEscaped());
        }
    return out.join(u'\n');
}

inline QString widthsOf(TZurIrovodUdav& g)
{
    QStringList out;
    for (int c = 0; c < g.ColCount(); ++c) out << QString::number(g.ColWidths(c));
    return out.join(u',');
}

// Column 0: the row number; column 1: each text; column 2: the texts in reverse order.
inline void fillNumberedTexts(TZurIrovodUdav& g, const QStringList& t)
{
    g.SetColCount(3);
    g.SetRowCount(static_cast<int>(t.size()));
    for (int r = 0; r < t.size(); ++r) {
        g.SetCells(0, r, QString::number(r));
        g.SetCells(1, r, t[r]);
        g.SetCells(2, r, t[t.size() - 1 - r]);
    }
}

}  // namespace gridfilestest
