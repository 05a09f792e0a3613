// Listing files by suffix and attributes, and finding a file whatever its letter case.
#include "common/TestSupport.h"
#include "platform/FileList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

TEST(FileList, ListsRegularFilesWithTheSuffixWithoutLinksAndLeavesOutReadOnlyOnesOnRequest)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    for (const char* n : {"a.lng", "B.LNG", ".hidden.lng", "locked.lng", "other.txt", "a.lng.bak"})
        testsupport::WriteAll(d + QLatin1Char('/') + n, "x");
    // Both the folder and the link below have names ending in .lng, yet neither is in the expected
    // lists: a matching name is not enough.
    QDir().mkpath(d + QStringLiteral("/folder.lng"));
    ASSERT_TRUE(QFile::setPermissions(d + QStringLiteral("/locked.lng"), QFile::ReadOwner));
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/a.lng"), d + QStringLiteral("/link.lng")));

    // The listing order is not checked. Sorting goes by character code, so '.' comes before 'B'
    // and 'B' before 'a', and the expected lists must be written in that order.
    auto sorted = [](QStringList l) {
        std::sort(l.begin(), l.end());
        return l;
    };
    // B.LNG matches .lng because the suffix ignores case, while a.lng.bak fails because the suffix
    // must end the name.
    EXPECT_EQ(sorted(platform::ListFilesWithSuffix(d, QStringLiteral(".lng"), true)),
              (QStringList{".hidden.lng", "B.LNG", "a.lng"}));
    EXPECT_EQ(sorted(platform::ListFilesWithSuffix(d, QStringLiteral(".lng"), false)),
              (QStringList{".hidden.lng", "B.LNG", "a.lng", "locked.lng"}));
    EXPECT_TRUE(platform::ListFilesWithSuffix(QString(), QStringLiteral(".lng"), false).isEmpty());
    EXPECT_TRUE(platform::ListFilesWithSuffix(d + QStringLiteral("/missing"), QStringLiteral(".lng"), false).isEmpty());
}

TEST(FileList, FindsAFileAsWrittenElseIgnoringCase)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    testsupport::WriteAll(d + QStringLiteral("/Flag.BMP"), "x");
    // These two names differ only in case, so the test needs a case-sensitive file system.
    testsupport::WriteAll(d + QStringLiteral("/exact.bmp"), "x");
    testsupport::WriteAll(d + QStringLiteral("/EXACT.bmp"), "x");
    QDir().mkpath(d + QStringLiteral("/dir.bmp"));

    // An empty second name means nothing is found. The exact spelling wins, so EXACT.bmp never
    // yields exact.bmp; flag.bmp has no exact match and falls back to Flag.BMP.
    const std::pair<const char*, const char*> cases[] = {
        {"Flag.BMP", "Flag.BMP"}, {"flag.bmp", "Flag.BMP"}, {"exact.bmp", "exact.bmp"}, {"EXACT.bmp", "EXACT.bmp"},
        {"dir.bmp", ""},          {"none.bmp", ""},         {"../Flag.BMP", ""},         {"", ""},
    };
    for (const auto& [asked, found] : cases) {
        // The result carries the spelling on disk, not the one asked for.
        const QString expected = *found ? d + QLatin1Char('/') + QString::fromLatin1(found) : QString();
        EXPECT_EQ(platform::FindFileIgnoringCase(d, QString::fromLatin1(asked)), expected) << asked;
    }
}
