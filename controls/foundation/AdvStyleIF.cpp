// Style probes and the Office theme watcher.
#include "controls/foundation/AdvStyleIF.h"

#include "platform/ClassErrors.h"
#include "platform/EventGuard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMutexLocker>

namespace {

// Works out which Office or Windows look is in use and carries theme-change notices to listeners.
// DetectOfficeTheme asks the registry view for a theme number, newer Office first, and falls back
// to the colour scheme reported by the theme library. TThemeNotifier ties a hidden window to a
// monitor thread, but only for a matching Office version and a widget owner; the window's event
// handler then calls the notifier's callback. One notifier is shared through a static guarded
// pointer, and the thread's settings must be in place before it starts.
const QString office11 = QStringLiteral("Software\\Microsoft\\Office\\11.0\\Common\\General");
const QString office12 = QStringLiteral("Software\\Microsoft\\Office\\12.0\\Common\\General");
const QString office14 = QStringLiteral("Software\\Microsoft\\Office\\14.0\\Common\\General");
const QString office12Common = QStringLiteral("Software\\Microsoft\\Office\\12.0\\Common");
const QString office14Common = QStringLiteral("Software\\Microsoft\\Office\\14.0\\Common");

// The registry root of the current user.
constexpr quintptr HKEY_CURRENT_USER = 0x80000001u;

// Denies every key and value and leaves the output argument of ReadInteger untouched.
class EmptyRegistry : public TRegistryView {
public:
    bool KeyExists(const QString&) const override { return false; }
    bool ReadInteger(const QString&, const QString&, int&) const override { return false; }
};

QPointer<TThemeNotifier>& sharedNotifier()
{
    // QPointer turns null by itself when the notifier is deleted, for example by its owner, so no
    // stale pointer is handed out.
    static QPointer<TThemeNotifier> notifier;
    return notifier;
}

}  // namespace

bool TMemoryRegistry::ReadInteger(const QString& Key, const QString& Name, int& Value) const
{
    // Searching with constFind adds no entries, and Value is written only on success, so a
    // caller's preset default survives a miss.
    const auto key = keys_.constFind(Key);
    if (key == keys_.constEnd()) return false;
    const auto value = key->constFind(Name);
    if (value == key->constEnd()) return false;
    Value = *value;
    return true;
}

const TRegistryView& PlatformRegistry()
{
    static const EmptyRegistry registry;
    return registry;
}

// The platform offers what these versions stood for (common controls 6, the newer locale calls).
bool IsComCtl6() { return true; }
bool VistaApiPresent() { return true; }
bool IsWinXP() { return true; }

int InstalledOfficeVersion(const TRegistryView& Registry)
{
    int version = 0;
    // Each later hit overwrites the earlier one: with the 12.0 and 14.0 keys both present the
    // result is 2. A result of 0 also covers no key at all.
    if (Registry.KeyExists(office11)) version = 0;
    if (Registry.KeyExists(office12)) version = 1;
    if (Registry.KeyExists(office14)) version = 2;
    return version;
}

int WindowsColorScheme(const TThemeLibrary& Library)
{
    // A library that fails to load ends the probe here, before there is anything to free.
    if (!IsWinXP() || !Library.Load || !Library.Load()) return 0;
    int scheme = 0;
    // Either lookup may give null, so both pointers are tested before the first call; a missing
    // one leaves scheme at 0.
    auto* isThemeActive = Library.GetProcAddress ? reinterpret_cast<TIsThemeActiveProc>(Library.GetProcAddress("IsThemeActive")) : nullptr;
    auto* themeName = Library.GetProcAddress
                          ? reinterpret_cast<TGetCurrentThemeNameProc>(Library.GetProcAddress("GetCurrentThemeName"))
                          : nullptr;
    if (isThemeActive && themeName && isThemeActive() && IsComCtl6()) {
        char16_t file[256] = {}, colour[256] = {}, size[256] = {};
        // Zero is the success code. The lengths passed are one less than the buffers, and the last
        // element is set to 0 because fromUtf16 reads up to a terminator.
        if (themeName(file, 255, colour, 255, size, 255) == 0) {
            colour[255] = 0;
            const QString name = QString::fromUtf16(colour);
            if (name.contains(QLatin1String("NormalColor")))
                scheme = 1;
            else if (name.contains(QLatin1String("HomeStead")))
                scheme = 2;
            else if (name.contains(QLatin1String("Metallic")))
                scheme = 3;
        }
    }
    // Reached by every path after a successful load; the function pointers must not be used beyond
    // this point.
    if (Library.Free) Library.Free();
    return scheme;
}

int ReadOfficeThemeValue(const TRegistryView& Registry, const QString& Key)
{
    // -1 doubles as the mark for "missing", so a stored -1 cannot be told apart from an absent
    // value.
    int value = -1;
    if (!Registry.KeyExists(Key) || !Registry.ReadInteger(Key, QStringLiteral("Theme"), value)) return -1;
    return value;
}

int DetectOfficeTheme(const TRegistryView& Registry, const TThemeLibrary& Library)
{
    int value = ReadOfficeThemeValue(Registry, office14Common);
    // Any value found here decides: an Office 2010 value of 7 gives ot2003Blue without a look at
    // the 2007 key or the colour scheme.
    if (value != -1) {
        switch (value) {
        case 1: return ot2010Blue;
        case 2: return ot2010Silver;
        case 3: return ot2010Black;
        default: return ot2003Blue;
        }
    }
    value = ReadOfficeThemeValue(Registry, office12Common);
    if (value != -1) {
        switch (value) {
        case 1: return ot2007Blue;
        case 2: return ot2007Silver;
        case 3: return ot2007Black;
        default: return ot2003Blue;
        }
    }
    // Scheme 1 takes the default branch; 0, which includes a library that did not load, means
    // classic.
    switch (WindowsColorScheme(Library)) {
    case 0: return ot2003Classic;
    case 2: return ot2003Olive;
    case 3: return ot2003Silver;
    default: return ot2003Blue;
    }
}

QString DefaultUIFontName() { return VistaApiPresent() ? QStringLiteral("Segoe UI") : QStringLiteral("Tahoma"); }

QEvent::Type OfficeThemeChangeEventType()
{
    // Registered once, on first use. The requested number is only a hint, and Qt picks another if
    // it is taken, so compare with this function's result and not with a fixed number.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType(QEvent::User + OfficeThemeChangeMessage));
    return type;
}

// ---- THandleList ----

int THandleList::Add(HWND Value)
{
    FItems.push_back(Value);
    return Count() - 1;
}

void THandleList::Insert(int Index, HWND Value)
{
    // Index equal to Count is allowed and appends.
    if (Index < 0 || Index > Count()) throw platform::EListError(Index);
    FItems.insert(FItems.begin() + Index, Value);
}

void THandleList::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    FItems.erase(FItems.begin() + Index);
}

void THandleList::DeleteValue(HWND Value)
{
    for (auto it = FItems.begin(); it != FItems.end(); ++it) {
        if (*it == Value) {
            // Erasing invalidates the iterator, so the loop must end here; further equal entries
            // stay.
            FItems.erase(it);
            return;
        }
    }
}

bool THandleList::HasValue(HWND Value) const
{
    for (HWND h : FItems)
        if (h == Value) return true;
    return false;
}

THandleList::HWND THandleList::Items(int Index) const
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    return FItems[size_t(Index)];
}

// ---- TRegMonitorThread ----

TRegMonitorThread::TRegMonitorThread() = default;

TRegMonitorThread::~TRegMonitorThread()
{
    // Destroying a QThread that is still running is a fatal error, so wait for run to finish
    // first.
    Stop();
    wait();
}

// Only sets a flag and returns at once; callers that need the thread gone must also call wait.
void TRegMonitorThread::Stop() { requestInterruption(); }

QString TRegMonitorThread::Error() const
{
    // run writes the text on the worker thread, so the copy is made under the lock.
    QMutexLocker lock(&FErrorLock);
    return FError;
}

void TRegMonitorThread::run()
{
    // Opening the key read-only is the first step of the watch; this platform has no registry to open, so
    // the watch ends here and no window is ever notified.
    QMutexLocker lock(&FErrorLock);
    FError = QStringLiteral("Unable to open registry key ") + FKey;
}

// ---- TThemeNotifierWindow, TThemeNotifier ----

TThemeNotifierWindow::TThemeNotifierWindow(QWidget* AOwner) : QWidget(AOwner)
{
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
}

bool TThemeNotifierWindow::event(QEvent* e)
{
    // The event still goes on to QWidget after the callback.
    if (e->type() == OfficeThemeChangeEventType() && OnOfficeThemeChange)
        platform::Guarded([this] { OnOfficeThemeChange(this); });
    return QWidget::event(e);
}

TThemeNotifier::TThemeNotifier(TObject* AOwner) : TObject(AOwner)
{
    const int version = InstalledOfficeVersion();
    auto* ownerWindow = qobject_cast<QWidget*>(AOwner);
    // On an early return the thread pointer stays null, which turns RegisterWindow and
    // UnRegisterWindow into no-ops.
    if ((version != 1 && version != 2) || !ownerWindow) return;
    // The window belongs to the owner widget, not to this object, and can be deleted separately;
    // hence the QPointer member.
    FNotifier = new TThemeNotifierWindow(ownerWindow);
    FNotifier->OnOfficeThemeChange = [this](TObject*) {
        if (OnOfficeThemeChange) OnOfficeThemeChange(this);
    };
    FRegMonitorThread = new TRegMonitorThread;
    FRegMonitorThread->setParent(this);
    FRegMonitorThread->SetWnd(FNotifier);
    FRegMonitorThread->SetFilter(4);
    FRegMonitorThread->SetKey(version == 2 ? office14Common : office12Common);
    FRegMonitorThread->SetRootKey(HKEY_CURRENT_USER);
    FRegMonitorThread->SetWatchSub(true);
    // Must come last: run reads the key on its own thread without a lock.
    FRegMonitorThread->start();
}

TThemeNotifier::~TThemeNotifier()
{
    if (FRegMonitorThread) {
        // End the thread before the base destructor deletes it as a child of this object.
        FRegMonitorThread->Stop();
        FRegMonitorThread->wait();
    }
    // Any notifier's end forgets the shared one: the next caller makes a new one.
    sharedNotifier() = nullptr;
}

void TThemeNotifier::RegisterWindow(QWidget* Hwnd)
{
    if (!FRegMonitorThread) return;
    // Each window is listed once, so removing the first match in UnRegisterWindow is enough.
    if (!FRegMonitorThread->WinList().HasValue(Hwnd)) FRegMonitorThread->WinList().Add(Hwnd);
}

void TThemeNotifier::UnRegisterWindow(QWidget* Hwnd)
{
    if (!FRegMonitorThread) return;
    FRegMonitorThread->WinList().DeleteValue(Hwnd);
}

TThemeNotifier* SharedThemeNotifier(TObject* AOwner)
{
    QPointer<TThemeNotifier>& shared = sharedNotifier();
    // While a notifier exists, AOwner is ignored. The application object is not a widget, so a
    // notifier created with it has neither window nor thread.
    if (!shared) shared = new TThemeNotifier(AOwner ? AOwner : QCoreApplication::instance());
    return shared;
}
