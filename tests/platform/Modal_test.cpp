// The modal seam: scripted answers for message boxes, forms and save dialogs.
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Modal.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

TEST(ModalScript, AnswersInOrderAndLogsEveryRequest)
{
    testsupport::StrictScript s;
    s.PushAnswer(mrYes);
    s.PushAnswer(mrNo);
    EXPECT_EQ(MessageDlg(QStringLiteral("first"), mtConfirmation, mbYesNo), mrYes);
    // The box offers only OK, yet the scripted mrNo comes back: an answer is handed over as it
    // stands, not checked against the buttons.
    EXPECT_EQ(MessageDlg(QStringLiteral("second"), mtError, mbOK), mrNo);
    EXPECT_EQ(s.Log(), (QStringList{QStringLiteral("confirmation: first"), QStringLiteral("error: second")}));
}

TEST(ModalScript, UnexpectedRequestsAreRecordedAndCancelled)
{
    modal::Script s;
    // With no answer pushed, each request falls back to a cancelling result: No for a Yes/No box,
    // OK for a box with only that button, mrCancel for a form.
    EXPECT_EQ(MessageDlg(QStringLiteral("q"), mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(MessageDlg(QStringLiteral("e"), mtError, mbOK), mrOk);
    TForm f;
    f.setObjectName(QStringLiteral("F"));
    EXPECT_EQ(f.ShowModal(), mrCancel);
    EXPECT_EQ(s.Unexpected().size(), 3);
}

namespace {
class ShowCounter : public TForm {
public:
    int shows = 0;

protected:
    void FormShow(TObject*) override { ++shows; }
};
}  // namespace

TEST(ModalScript, FormsRunFormShowAndReturnTheResultTheyWereGiven)
{
    ShowCounter f;
    f.setObjectName(QStringLiteral("FTest"));
    testsupport::StrictScript s;
    s.Push([&](ModalRequest& r) {
        EXPECT_EQ(r.form, &f);
        EXPECT_TRUE(f.InModal());
        // The handler then returns 0, so the mrOk set here is what ShowModal hands back.
        f.SetModalResult(mrOk);  // what an OK button does
        return 0;
    });
    s.Push([](ModalRequest&) { return mrCancel; });
    s.Push([](ModalRequest&) { return 0; });  // neither: counts as closed
    EXPECT_EQ(f.ShowModal(), mrOk);
    // The mrOk of the first run must not linger: this run and the next one have to end with their
    // own results.
    EXPECT_EQ(f.ShowModal(), mrCancel);
    EXPECT_EQ(f.ShowModal(), mrCancel);
    EXPECT_EQ(f.shows, 3);
    EXPECT_FALSE(f.InModal());
    EXPECT_EQ(s.Log()[0], QStringLiteral("form: FTest"));
}

TEST(ModalScript, SaveDialogAddsTheDefaultExtension)
{
    TSaveDialog d;
    // The extension is given as a pattern; only its .eds part is added, so /tmp/out becomes
    // /tmp/out.eds while /tmp/out.txt keeps its own ending.
    d.DefaultExt = QStringLiteral("*.eds");
    testsupport::StrictScript s;
    s.Push([](ModalRequest& r) {
        r.dialog->FileName = QStringLiteral("/tmp/out");
        return 1;
    });
    s.Push([](ModalRequest& r) {
        r.dialog->FileName = QStringLiteral("/tmp/out.txt");
        return 1;
    });
    // An answer of 0 means the dialog was cancelled, and Execute returns false.
    s.Push([](ModalRequest&) { return 0; });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName, QStringLiteral("/tmp/out.eds"));
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName, QStringLiteral("/tmp/out.txt"));
    EXPECT_FALSE(d.Execute());
}
