// Test entry: a headless application on the tests' own fonts, and a check after every test that no modal
// request went unanswered.
#include "common/TestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
class ModalScriptChecker : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { testsupport::ResetSeams(); }
};
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before anything reads the font configuration; the programs the tests start inherit it.
    testsupport::UseTestFonts();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::ResetSeams();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModalScriptChecker);
    const int failed = RUN_ALL_TESTS();
    // Every case skipped itself and none failed: a distinct code, so CTest counts the run as skipped (a
    // failing run also reports no passed case and must never count as skipped).
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (failed == 0 && unit.successful_test_count() == 0 && unit.skipped_test_count() > 0) return 77;
    return failed;
}
