// Style vocabulary of the control set (colour styles, Office themes, colour tones, the two interfaces a styled
// control implements), the probes for the current Windows and Office look, and the Office theme watcher.
//
// On this platform there is no settings registry and no visual-styles library: the probes read an empty
// registry view and an absent library, so they give their "nothing installed" answers, and the watcher never
// starts a thread. The registry view and the library are parameters so that the decision rules stay testable.
#pragma once

#include "controls/foundation/AdvXPVS.h"
#include "platform/ClassErrors.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QEvent>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>

#include <cstdint>
#include <vector>

enum TQeltStyle : std::uint8_t {
    tsOffice2003Blue,
    tsOffice2003Silver,
    tsOffice2003Olive,
    tsOffice2003Classic,
    tsOffice2007Luna,
    tsOffice2007Obsidian,
    tsWindowsXP,
    tsWhidbey,
    tsCustom,
    tsOffice2007Silver,
    tsWindowsVista,
    tsWindows7,
    tsTerminal,
    tsOffice2010Blue,
    tsOffice2010Silver,
    tsOffice2010Black,
};
constexpr int QeltStyleCount = 16;

enum TOfficeTheme : std::uint8_t {
    ot2003Blue,
    ot2003Silver,
    ot2003Olive,
    ot2003Classic,
    ot2007Blue,
    ot2007Silver,
    ot2007Black,
    ot2010Blue,
    ot2010Silver,
    ot2010Black,
    otUnknown,
};

struct TColorTone {
    TColor BrushColor = clNone;
    TColor BorderColor = clNone;
    TColor TextColor = clNone;
    bool operator==(const TColorTone&) const = default;
};

struct TColorTones {
    TColorTone Background;
    TColorTone Foreground;
    TColorTone Selected;
    TColorTone Hover;
    TColorTone Disabled;
    bool operator==(const TColorTones&) const = default;
};

// Implemented (both) by every control that takes part in styling.
class IQeltStyle {
public:
    virtual ~IQeltStyle() = default;
    virtual void SetComponentStyle(TQeltStyle AStyle) = 0;
};

class IQeltTones {
public:
    virtual ~IQeltTones() = default;
    virtual void SetColorTones(const TColorTones& ATones) = 0;
};

// Read access to the current user's settings registry, as far as the probes need it.
class TRegistryView {
public:
    virtual ~TRegistryView() = default;
    virtual bool KeyExists(const QString& Key) const = 0;
    virtual bool ReadInteger(const QString& Key, const QString& Name, int& Value) const = 0;
};

// A registry held in memory: keys with integer values.
class TMemoryRegistry : public TRegistryView {
public:
    void AddKey(const QString& Key) { keys_[Key]; }
    void SetInteger(const QString& Key, const QString& Name, int Value) { keys_[Key][Name] = Value; }
    bool KeyExists(const QString& Key) const override { return keys_.contains(Key); }
    bool ReadInteger(const QString& Key, const QString& Name, int& Value) const override;

private:
    QMap<QString, QMap<QString, int>> keys_;
};

// This platform's registry: it has no keys.
const TRegistryView& PlatformRegistry();

bool IsComCtl6();
bool VistaApiPresent();
bool IsWinXP();
// 0, 1 or 2 for the Office 2003, 2007 and 2010 settings keys; the last one present decides.
int InstalledOfficeVersion(const TRegistryView& Registry = PlatformRegistry());
// 0 none or unknown, 1 "NormalColor", 2 "HomeStead", 3 "Metallic".
int WindowsColorScheme(const TThemeLibrary& Library = PlatformThemeLibrary());
// The integer "Theme" under Key, or -1 when the key or the value is missing.
int ReadOfficeThemeValue(const TRegistryView& Registry, const QString& Key);
// A TOfficeTheme ordinal: the Office 2010 theme, else the Office 2007 one, else from the Windows colour scheme.
int DetectOfficeTheme(const TRegistryView& Registry = PlatformRegistry(),
                      const TThemeLibrary& Library = PlatformThemeLibrary());
QString DefaultUIFontName();

// The notification a watched Office theme value sends to every registered window (message 2993).
constexpr int OfficeThemeChangeMessage = 2993;
QEvent::Type OfficeThemeChangeEventType();

class TOfficeThemeChangeEvent : public QEvent {
public:
    TOfficeThemeChangeEvent(quintptr RootKey, const QString& KeyPath)
        : QEvent(OfficeThemeChangeEventType()), rootKey(RootKey), keyPath(KeyPath) {}
    quintptr rootKey;
    QString keyPath;
};

// Window handles to notify, in order.
class THandleList {
public:
    using HWND = QWidget*;
    int Count() const { return int(FItems.size()); }
    int Add(HWND Value);
    // Index 0 .. Count; raises EListError outside.
    void Insert(int Index, HWND Value);
    void Delete(int Index);
    // Removes the first entry equal to Value, when there is one.
    void DeleteValue(HWND Value);
    bool HasValue(HWND Value) const;
    HWND Items(int Index) const;

private:
    std::vector<HWND> FItems;
};

// Watches a registry key and tells the windows when a value under it changes. This platform's registry has no
// keys to open, so the thread ends at once with the open error.
class TRegMonitorThread : public QThread {
public:
    TRegMonitorThread();
    ~TRegMonitorThread() override;

    PROPERTY(QString, Key, FKey)
    PROPERTY(quintptr, RootKey, FRootKey)
    PROPERTY(bool, WatchSub, FWatchSub)
    // Reads 15 (every change) while unset.
    quint32 Filter() const { return FFilter == 0 ? 15 : FFilter; }
    void SetFilter(quint32 v) { FFilter = v; }
    QWidget* Wnd() const { return FWnd; }
    void SetWnd(QWidget* v) { FWnd = v; }
    THandleList& WinList() { return FWinList; }
    // Ends the watch loop.
    void Stop();
    // Why the watch ended, when it failed.
    QString Error() const;

protected:
    void run() override;

private:
    QString FKey;
    quintptr FRootKey = 0;
    bool FWatchSub = false;
    quint32 FFilter = 0;
    QPointer<QWidget> FWnd;
    THandleList FWinList;
    mutable QMutex FErrorLock;
    QString FError;
};

// The hidden window that receives the watcher's notification.
class TThemeNotifierWindow : public QWidget {
public:
    explicit TThemeNotifierWindow(QWidget* AOwner = nullptr);
    TNotifyEvent OnOfficeThemeChange;

protected:
    bool event(QEvent* e) override;
};

class TThemeNotifier : public TObject {
public:
    explicit TThemeNotifier(TObject* AOwner = nullptr);
    ~TThemeNotifier() override;

    // Windows to notify; nothing happens while there is no watch thread.
    void RegisterWindow(QWidget* Hwnd);
    void UnRegisterWindow(QWidget* Hwnd);
    // The watch thread, or nullptr (always on this platform: no Office settings key exists).
    TRegMonitorThread* RegMonitorThread() const { return FRegMonitorThread; }

    TNotifyEvent OnOfficeThemeChange;

private:
    TRegMonitorThread* FRegMonitorThread = nullptr;
    QPointer<TThemeNotifierWindow> FNotifier;
};

// The shared notifier, created on first use with AOwner as its owner (the application when AOwner is nullptr).
TThemeNotifier* SharedThemeNotifier(TObject* AOwner);
