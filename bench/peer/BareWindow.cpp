// The start-up peer: a bare Qt program showing one empty window of the main window's client size; with the
// argument "text", one line of text in it, so that it pays for the font system as any window with text
// does; with "main", the texts and pictures of the main window's start screen (its labels in their fonts,
// its buttons with their captions and pictures, its frame and rule) in plain Qt widgets. With
// CFG_EXIT_AT_FIRST_PAINT set it prints "first-paint <steady clock in ns>" after its first paint and ends.
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {
class Probe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [] {
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch());
                std::printf("first-paint %lld\n", static_cast<long long>(ns.count()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool seen_ = false;
};
QLabel* label(QWidget* window, const QString& text, int x, int y, int pointSize = 0, bool bold = false)
{
    auto* l = new QLabel(text, window);
    QFont f = l->font();
    if (pointSize > 0) f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    l->move(x, y);
    return l;
}

// A picture of the main window's buttons: n x n, a few shapes, and a letter on the information one.
QPixmap picture(int n, QColor colour, const QString& letter = QString())
{
    QPixmap p(n, n);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(0x40, 0x40, 0x40));
    g.setBrush(Qt::white);
    g.drawRect(n / 6, n / 12, n * 2 / 3, n * 5 / 6);
    g.fillRect(n / 3, n / 3, n / 3, n / 3, colour);
    if (!letter.isEmpty()) {
        QFont f = g.font();
        f.setBold(true);
        f.setPixelSize(n * 2 / 3);
        g.setFont(f);
        g.drawText(QRect(0, 0, n, n), Qt::AlignCenter, letter);
    }
    return p;
}

QPushButton* button(QWidget* window, const QString& text, const QPixmap& pic, int x, int y, int w, int h)
{
    auto* b = new QPushButton(QIcon(pic), text, window);
    b->setIconSize(pic.size());
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("text-align: left; background: #F8F7ED; border: 1px solid gray"));
    b->setGeometry(x, y, w, h);
    return b;
}

void fillLikeMainWindow(QWidget* window)
{
    label(window, QStringLiteral("TQ40318"), 16, 8, 16, true);
    label(window, QStringLiteral("DeviceNet Master / Modbus Slave - Converter"), 16, 42, 11, true);
    label(window, QStringLiteral("Begin"), 16, 84);
    auto* frame = new QFrame(window);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("color: gray"));
    frame->setGeometry(80, 70, 420, 34);
    label(window, QStringLiteral("None Configuration Opened "), 87, 75);
    label(window, QStringLiteral("Use Step1 to open or create new configuration"), 87, 88, 0, true);
    const int stepTops[4] = {128, 172, 216, 260};
    for (int i = 0; i < 4; ++i) label(window, QStringLiteral("Step %1").arg(i + 1), 16, stepTops[i]);
    QLabel* link = label(window, QStringLiteral("www.kestrolab.com"), 565, 260);
    QFont lf = link->font();
    lf.setUnderline(true);
    link->setFont(lf);
    link->setStyleSheet(QStringLiteral("color: blue"));
    const struct {
        const char* text;
        int x, y;
        QColor colour;
    } steps[] = {{"New Configuration", 80, 112, Qt::green},  {"Open Configuration", 258, 112, Qt::yellow},
                 {"Set Communication", 80, 156, Qt::blue},   {"DeviceNet Network", 80, 200, Qt::darkGreen},
                 {"Define Modbus", 258, 200, Qt::red},       {"Update Device UDP", 80, 244, Qt::darkBlue},
                 {"Update Device Ser", 258, 244, Qt::darkRed}};
    for (const auto& s : steps) button(window, QString::fromLatin1(s.text), picture(24, s.colour), s.x, s.y, 170, 36);
    button(window, QString(), picture(36, Qt::blue, QStringLiteral("i")), 516, 8, 50, 50);
    button(window, QString(), picture(36, Qt::gray), 574, 8, 50, 50);
    button(window, QString(), picture(36, Qt::red), 632, 8, 50, 50);
    auto* rule = new QFrame(window);
    rule->setStyleSheet(QStringLiteral("background: gray"));
    rule->setGeometry(10, 295, 674, 1);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(694, 396);
    if (argc > 1 && qstrcmp(argv[1], "text") == 0) (new QLabel(QStringLiteral("No configuration opened"), &window))->move(16, 84);
    if (argc > 1 && qstrcmp(argv[1], "main") == 0) fillLikeMainWindow(&window);
    Probe probe;
    if (!qEnvironmentVariableIsEmpty("CFG_EXIT_AT_FIRST_PAINT")) window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
