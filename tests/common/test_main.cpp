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
    return RUN_ALL_TESTS();
}
