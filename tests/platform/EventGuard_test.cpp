// The event guard: a handler that raises from any entry point of Qt into the controls shows one error box
// with its message through the modal seam, and the program goes on; paints report after the paint and
// once per run of failures; a failure while the box is open does not open another.
#include "platform/ComCtrls.h"
#include "platform/EditCtrls.h"
#include "platform/EventGuard.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/StringGrid.h"

#include "common/EventGuardSupport.h"
#include "common/TestSupport.h"

#include <QListWidgetItem>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::AnsweringErrorBox;
using testsupport::ErrorBoxes;
using testsupport::GuardDrive;
using testsupport::RaisingHandler;
using testsupport::Running;

namespace {

// A control that takes Enter for its form, as default buttons do.
class EnterTaker : public QWidget, public TDialogKeyTarget {
public:
    using QWidget::QWidget;
    std::function<void()> OnEnter;
    bool DialogKey(int key, Qt::KeyboardModifiers) override
    {
        if (key != Qt::Key_Return) return false;
        OnEnter();
        return true;
    }
};

struct EntryPoint {
    const char* name;
    const char* kind;
    RaisingHandler::Raise raise;
    // Builds the control on host (shown afterwards) with handler as its event handler.
    std::function<GuardDrive(TForm& host, RaisingHandler& handler, modal::Script& script)> build;
};

void PrintTo(const EntryPoint& e, std::ostream* os) { *os << e.name; }

void click(QWidget* w, QPoint at = QPoint())
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

GuardDrive labelRow(TForm& host, RaisingHandler& h, modal::Script& s)
{
    auto* l = new TLabel(&host);
    l->SetCaption(QStringLiteral("Open the project folder"));
    l->OnClick = Running(h);
    return GuardDrive{AnsweringErrorBox(s, [l] { click(l); }), {}};
}

const EntryPoint entryPoints[] = {
    {"LabelClick", "label click", RaisingHandler::Std, labelRow},
    {"LabelClickNonStd", "label click", RaisingHandler::NonStd, labelRow},
    {"LinkClick", "link click", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* l = new TLinkLabel(&host);
         l->SetCaption(QStringLiteral("<a href=\"help\">help</a>"));
         l->OnLinkClick = [&h](TObject*, const QString&, TSysLinkType) { h(); };
         return GuardDrive{AnsweringErrorBox(s, [l] { click(l); }), {}};
     }},
    {"EditChange", "edit change", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* e = new TEdit(&host);
         e->OnChange = Running(h);
         return GuardDrive{AnsweringErrorBox(s, [e] { QTest::keyClick(e, Qt::Key_A); }), {}};
     }},
    {"EditKey", "edit key", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* e = new TEdit(&host);
         e->OnKeyPress = [&h](TObject*, QChar&) { h(); };
         return GuardDrive{AnsweringErrorBox(s, [e] { QTest::keyClick(e, Qt::Key_B); }),
                      [e](bool raised) {
                          // A key whose handler raised is not typed; the next one is.
                          EXPECT_EQ(e->Text(), raised ? QString() : QStringLiteral("b"));
                      }};
     }},
    {"CheckBoxClick", "check box click", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* c = new TCheckBox(&host);
         c->SetCaption(QStringLiteral("Save on exit"));
         c->OnClick = Running(h);
         return GuardDrive{AnsweringErrorBox(s, [c] { click(c, QPoint(6, c->height() / 2)); }), {}};
     }},
    {"RadioButtonClick", "radio button click", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* serial = new TRadioButton(&host);
         serial->SetCaption(QStringLiteral("Serial"));
         serial->setGeometry(0, 0, 100, 20);
         auto* tcp = new TRadioButton(&host);
         tcp->SetCaption(QStringLiteral("TCP"));
         tcp->setGeometry(0, 30, 100, 20);
         serial->OnClick = tcp->OnClick = Running(h);
         // Each act clicks the one that is not chosen.
         auto act = [serial, tcp] { click(serial->Checked() ? tcp : serial, QPoint(6, 10)); };
         return GuardDrive{AnsweringErrorBox(s, act), {}};
     }},
    {"ComboBoxChoice", "combo box choice", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* c = new TComboBox(&host);
         c->SetStyle(csDropDownList);
         c->SetItems({QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")});
         c->SetItemIndex(0);
         c->OnChange = Running(h);
         return GuardDrive{AnsweringErrorBox(s, [c] { QTest::keyClick(c, Qt::Key_Down); }), {}};
     }},
    {"ListBoxClick", "list box click", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* l = new TListBox(&host);
         l->SetBounds(0, 0, 200, 150);
         l->SetItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
         l->OnClick = Running(h);
         auto act = [l] { click(l->viewport(), l->visualItemRect(l->item(1)).center()); };
         return GuardDrive{AnsweringErrorBox(s, act), {}};
     }},
    {"PageControlTab", "tab click", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* pc = new TPageControl(&host);
         pc->SetBounds(0, 0, 300, 200);
         (new TTabSheet(pc))->SetCaption(QStringLiteral("Read"));
         (new TTabSheet(pc))->SetCaption(QStringLiteral("Write"));
         pc->OnChange = Running(h);
         return GuardDrive{AnsweringErrorBox(s, [pc] {
                          QTabBar* bar = pc->tabBar();
                          click(bar, bar->tabRect(1 - pc->ActivePageIndex()).center());
                      }),
                      {}};
     }},
    {"TimerTick", "timer tick", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* t = new TTimer(&host);
         t->SetInterval(1);
         t->OnTimer = Running(h);
         return GuardDrive{AnsweringErrorBox(s,
                                [&h] {
                                    const int before = h.runs;
                                    EXPECT_TRUE(QTest::qWaitFor([&] { return h.runs > before; }));
                                }),
                      {}};
     }},
    {"FormEnterKey", "form key", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* taker = new EnterTaker(&host);
         taker->OnEnter = [&h] { h(); };
         return GuardDrive{AnsweringErrorBox(s, [&host] { QTest::keyClick(&host, Qt::Key_Return); }), {}};
     }},
    {"FormShowModal", "form show", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* dlg = new TForm(&host);
         dlg->setObjectName(QStringLiteral("FOptions"));
         dlg->OnShow = Running(h);
         auto result = std::make_shared<TModalResult>(mrNone);
         return GuardDrive{[&s, dlg, result](bool raising) {
                          // A form whose show step raised is not shown: the box comes instead of the form.
                          s.PushAnswer(mrOk);
                          *result = dlg->ShowModal();
                          EXPECT_EQ(s.Log().last(), raising ? QStringLiteral("error: boom form show")
                                                            : QStringLiteral("form: FOptions"));
                      },
                      [result](bool raised) { EXPECT_EQ(*result, raised ? mrCancel : mrOk); }};
     }},
    {"FormClose", "form close", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* dlg = new TForm(&host);
         dlg->OnClose = [&h](TObject*, TCloseAction&) { h(); };
         return GuardDrive{AnsweringErrorBox(s,
                                [dlg] {
                                    dlg->show();
                                    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
                                    dlg->close();
                                }),
                      // A close whose handler raised leaves the form open.
                      [dlg](bool raised) { EXPECT_EQ(dlg->isVisible(), raised); }};
     }},
    {"StringGridClick", "string grid click", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* g = new TStringGrid(&host);
         g->setGeometry(0, 0, 320, 200);
         g->OnSelectCell = [&h](TObject*, int, int, bool&) { h(); };
         // Each act clicks a cell of another row than the current one.
         auto act = [g] {
             const TRect r = g->CellRect(1, g->Row() == 2 ? 3 : 2);
             click(g, QPoint(r.Left + 3, r.Top + 3));
         };
         return GuardDrive{AnsweringErrorBox(s, act), {}};
     }},
    {"StringGridKey", "string grid key", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* g = new TStringGrid(&host);
         g->setGeometry(0, 0, 320, 200);
         g->OnSelectCell = [&h](TObject*, int, int, bool&) { h(); };
         auto act = [g] { QTest::keyClick(g, g->Row() < 3 ? Qt::Key_Down : Qt::Key_Up); };
         return GuardDrive{AnsweringErrorBox(s, act), {}};
     }},
    {"FormCloseInModal", "modal form close", RaisingHandler::Std,
     [](TForm& host, RaisingHandler& h, modal::Script& s) {
         auto* dlg = new TForm(&host);
         dlg->OnClose = [&h](TObject*, TCloseAction&) { h(); };
         auto result = std::make_shared<TModalResult>(mrNone);
         return GuardDrive{[&s, dlg, result](bool raising) {
                          s.Push([dlg](ModalRequest&) {
                              dlg->Close();
                              return 0;
                          });
                          if (raising) s.PushAnswer(mrOk);
                          *result = dlg->ShowModal();
                      },
                      [result](bool) { EXPECT_EQ(*result, mrCancel); }};
     }},
};

class EventGuardEntryPoints : public ::testing::TestWithParam<EntryPoint> {};

}  // namespace

// Each entry point: the armed handler raises, one error box with its message comes, and the same entry
// point then reaches its handler again with no box.
TEST_P(EventGuardEntryPoints, AHandlerThatRaisesShowsOneErrorBoxAndTheProgramGoesOn)
{
    const EntryPoint& ep = GetParam();
    RaisingHandler handler(QString::fromLatin1(ep.kind), ep.raise);
    testsupport::GuardStage stage;
    const GuardDrive drive = ep.build(stage.form, handler, stage.script);
    stage.Show();
    testsupport::ExpectReportedAndGoingOn(handler, stage.script, drive);
}

INSTANTIATE_TEST_SUITE_P(Table, EventGuardEntryPoints, ::testing::ValuesIn(entryPoints),
                         [](const ::testing::TestParamInfo<EntryPoint>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Paint

namespace {
// A widget whose paint runs a step that may raise, through the paint guard; it fills itself green first.
class PaintingWidget : public QWidget {
public:
    using QWidget::QWidget;
    QString failure;  // the message the paint raises with; empty: it paints
    int paints = 0;
    bool inPaint = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        inPaint = true;
        platform::GuardedPaint(this, [this] {
            ++paints;
            QPainter p(this);
            p.fillRect(rect(), Qt::green);
            if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
        });
        inPaint = false;
    }
};

class EventGuardPaint : public ::testing::Test {
protected:
    testsupport::GuardStage stage;
    modal::Script& script = stage.script;
    PaintingWidget* w = nullptr;  // owned by the form

    void SetUp() override
    {
        w = new PaintingWidget(&stage.form);
        w->setGeometry(0, 0, 100, 50);
        stage.Show();
        QCoreApplication::processEvents();
    }
};
}  // namespace

// The box of a failing paint comes after the paint, not inside it, and a widget that keeps failing the same
// way is reported once until a paint of it succeeds or it fails otherwise.
TEST_F(EventGuardPaint, ReportedAfterThePaintOncePerRunOfFailures)
{
    bool boxInsidePaint = false;
    auto answer = [&](ModalRequest&) {
        boxInsidePaint = boxInsidePaint || w->inPaint;
        return mrOk;
    };
    script.Push(answer);
    w->failure = QStringLiteral("boom paint");
    const int paints = w->paints;
    w->repaint();
    ASSERT_EQ(w->paints, paints + 1);
    EXPECT_TRUE(script.Log().isEmpty()) << "the box opened inside the paint";
    for (int i = 0; i < 5; ++i) w->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(ErrorBoxes(script), QStringList{QStringLiteral("error: boom paint")});
    EXPECT_FALSE(boxInsidePaint);

    // A good paint ends the run: the next failure of the same kind is reported again.
    w->failure.clear();
    w->repaint();
    EXPECT_EQ(w->grab().toImage().pixelColor(5, 5), QColor(Qt::green));
    script.Push(answer);
    w->failure = QStringLiteral("boom paint");
    w->repaint();
    w->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(ErrorBoxes(script).size(), 2);

    // Failing otherwise is a new failure.
    script.Push(answer);
    w->failure = QStringLiteral("boom paint again");
    w->repaint();
    w->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(ErrorBoxes(script), (QStringList{QStringLiteral("error: boom paint"), QStringLiteral("error: boom paint"),
                                               QStringLiteral("error: boom paint again")}));
    EXPECT_FALSE(boxInsidePaint);
    w->failure.clear();
}

// The report of a failed paint does not depend on the widget: it comes even when the widget is gone.
TEST_F(EventGuardPaint, ReportedWhenTheWidgetIsGoneBeforeTheReport)
{
    script.PushAnswer(mrOk);
    w->failure = QStringLiteral("boom gone");
    w->repaint();
    delete w;
    QCoreApplication::processEvents();
    EXPECT_EQ(ErrorBoxes(script), QStringList{QStringLiteral("error: boom gone")});
}

// ---------------------------------------------------------------------------------------------------------
// Failures while the box is open

namespace {
QStringList* capturedWarnings = nullptr;
void captureWarnings(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtWarningMsg && capturedWarnings) capturedWarnings->append(msg);
}
}  // namespace

// A handler that raises again while the guard's box is open (here: each time the box is answered, the
// label is clicked again) gets no box of its own, so boxes cannot stack without end; the failure goes to the
// log. Once the box is closed, the next failure is shown again.
TEST(EventGuardNesting, AFailureWhileTheBoxIsOpenOpensNoSecondBox)
{
    RaisingHandler handler(QStringLiteral("label click"));
    testsupport::GuardStage stage;
    modal::Script& script = stage.script;
    const GuardDrive drive = labelRow(stage.form, handler, script);
    auto* l = stage.form.findChild<TLabel*>();
    stage.Show();

    QStringList warnings;
    capturedWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
    int answered = 0;
    script.Push([&](ModalRequest&) {
        ++answered;
        handler.armed = true;
        click(l);  // raises while this box is open
        return mrOk;
    });
    handler.armed = true;
    click(l);
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;

    EXPECT_EQ(answered, 1);
    EXPECT_EQ(handler.runs, 2);
    EXPECT_EQ(ErrorBoxes(script), QStringList{QStringLiteral("error: boom label click")});
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QLatin1String("boom label click"))) << warnings[0].toStdString();

    handler.armed = true;
    drive.act(true);
    EXPECT_EQ(ErrorBoxes(script).size(), 2);
}

// A box that itself cannot be shown (its answer raises) does not take the program down, and the guard is
// not left believing a box is open.
TEST(EventGuardNesting, ABoxThatFailsToShowIsSurvived)
{
    testsupport::StrictScript script;
    script.Push([](ModalRequest&) -> int { throw std::runtime_error("no box today"); });
    platform::ReportException(std::make_exception_ptr(std::runtime_error("boom first")));
    script.PushAnswer(mrOk);
    platform::ReportException(std::make_exception_ptr(std::runtime_error("boom second")));
    EXPECT_EQ(ErrorBoxes(script),
              (QStringList{QStringLiteral("error: boom first"), QStringLiteral("error: boom second")}));
}
