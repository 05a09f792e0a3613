// The start-up peer: a bare Qt program showing one empty window of the main window's client size (with the
// argument "text", one line of text in it, so that it pays for the font system as any window with text
// does). With CFG_EXIT_AT_FIRST_PAINT set it prints "first-paint <steady clock in ns>" after its first
// paint and ends.
#include <QApplication>
#include <QEvent>
#include <QLabel>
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
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(694, 396);
    if (argc > 1 && qstrcmp(argv[1], "text") == 0) (new QLabel(QStringLiteral("No configuration opened"), &window))->move(16, 84);
    Probe probe;
    if (!qEnvironmentVariableIsEmpty("CFG_EXIT_AT_FIRST_PAINT")) window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
