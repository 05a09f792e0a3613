// The grid unit's process-wide values: start-up and shutdown, registered messages and clipboard format, the
// class registry, the focus-frame hook and the grid's focus frame, and the unit-level helper routines.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_data/GridDragDrop.h"
#include "controls/grid_edit/AsgEdit.h"
#include "controls/grid_edit/AsgSpin.h"
#include "controls/grid_edit/GridDatePickers.h"
#include "platform/EventGuard.h"
#include "platform/WindowMessages.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>

#include <algorithm>

std::uint16_t GridEditDoneMsg = 0;
std::uint16_t DTPShiftFocusMsg = 0;
QString GridCellsClipFormat;
bool IsComCtl470 = false;
QObject* FocusHookHandle = nullptr;
QPointer<TZurIrovodUdav> FocusGrid;
QString HintFontName;
TCursor LinkCursor = crHandPoint;

namespace {

// The focus-frame hook: every move or resize of any widget of the application, a child inside a window as
// well as a window, lets the focus grid move its frame (the grid may move inside its window). The frame's
// own moves are left out. It never consumes an event.
class TFocusFrameHook : public QObject {
public:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type t = Event->type();
        if ((t == QEvent::Move || t == QEvent::Resize) && FocusGrid && Watched->isWidgetType() &&
            Watched != FocusGrid->FocusWindow())
            platform::Guarded([] { FocusGrid->MoveFocusFrame(); });
        return QObject::eventFilter(Watched, Event);
    }
};

TFocusFrameHook& focusHook()
{
    static TFocusFrameHook hook;
    return hook;
}

enum class TUnitState { Fresh, Started, ShutDown };
TUnitState unitState = TUnitState::Fresh;

// A registered name as a 16-bit number: Qt's registered event types lie in 1000..65535. The same name gives
// the same number in every unit (the date/time picker registers "DTPShiftFocus" too).
std::uint16_t registerMessage(const QString& Name)
{
    const int t = platform::RegisterWindowMessage(Name);
    return t > 0 && t <= 0xFFFF ? static_cast<std::uint16_t>(t) : 0;
}

// A stand-in keeps the name of a class the grid does not build reserved in the registry.
class TScrollBar;

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Class registry

void TClassRegistry::RegisterClass(const QString& Name, const void* ClassId)
{
    auto it = FClasses.find(Name);
    if (it != FClasses.end()) {
        if (it->second == ClassId) return;
        raiseDuplicateClass(Name);
    }
    FClasses.emplace(Name, ClassId);
    FNames << Name;
}

const void* TClassRegistry::FindClass(const QString& Name) const
{
    auto it = FClasses.find(Name);
    return it == FClasses.end() ? nullptr : it->second;
}

TClassRegistry& GridClassRegistry()
{
    static TClassRegistry registry;
    return registry;
}

void RegisterGridClasses(TClassRegistry& Registry)
{
    const std::pair<const char*, const void*> classes[] = {
        {"TZurIrovodUdav", ClassIdOf<TZurIrovodUdav>()},
        {"TDropList", ClassIdOf<TDropList>()},
        {"TArrowWindow", ClassIdOf<TArrowWindow>()},
        {"TGridCombo", ClassIdOf<TGridCombo>()},
        {"TGridSpin", ClassIdOf<TGridSpin>()},
        {"TGridTransEdit", ClassIdOf<TGridTransEdit>()},
        {"TGridTransCombo", ClassIdOf<TGridTransCombo>()},
        {"TGridCheckBox", ClassIdOf<TGridCheckBox>()},
        {"TGridEditBtn", ClassIdOf<TGridEditBtn>()},
        {"TGridDateTimePicker", ClassIdOf<TGridDateTimePicker>()},
        {"TGridUnitEditBtn", ClassIdOf<TGridUnitEditBtn>()},
        {"TGridTrackbarDropDown", ClassIdOf<TGridTrackbarDropDown>()},
        {"TGridMemoDropDown", ClassIdOf<TGridMemoDropDown>()},
        {"TGridCalculatorDropDown", ClassIdOf<TGridCalculatorDropDown>()},
        {"TGridTimepickerDropDown", ClassIdOf<TGridTimepickerDropDown>()},
        {"TGridDetailPickerDropDown", ClassIdOf<TGridDetailPickerDropDown>()},
        {"TGridGridDropDown", ClassIdOf<TGridGridDropDown>()},
        {"TGridColorDropDown", ClassIdOf<TGridColorDropDown>()},
        {"TGridImageDropDown", ClassIdOf<TGridImageDropDown>()},
        {"TGridButton", ClassIdOf<TGridButton>()},
        {"TGridDatePicker", ClassIdOf<TGridDatePicker>()},
        {"THeaderDragButton", ClassIdOf<THeaderDragButton>()},
        {"TControlEdit", ClassIdOf<TControlEdit>()},
        {"TControlCombo", ClassIdOf<TControlCombo>()},
        {"TScrollBar", ClassIdOf<TScrollBar>()},
        {"TAdvRichEdit", ClassIdOf<TAdvRichEdit>()},
        {"TFooterPanel", ClassIdOf<TFooterPanel>()},
        {"TSearchPanel", ClassIdOf<TSearchPanel>()},
    };
    // One guarded block: a conflict ends the registration and is not reported.
    try {
        for (const auto& [name, id] : classes) Registry.RegisterClass(QString::fromLatin1(name), id);
    } catch (const EFilerError&) {
    }
}

// ---------------------------------------------------------------------------------------------------------
// Start-up and shutdown

bool AdvGridUnitStarted()
{
    return unitState != TUnitState::Fresh;
}

bool AdvGridUnitShutDown()
{
    return unitState == TUnitState::ShutDown;
}

void AdvGridUnitStartup()
{
    if (unitState != TUnitState::Fresh) return;
    unitState = TUnitState::Started;
    GridOleInitialize();
    FocusGrid = nullptr;
    if (!FocusHookHandle && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(&focusHook());
        FocusHookHandle = &focusHook();
        // Shutdown runs when the application object goes, while the hook can still be removed.
        qAddPostRoutine(AdvGridUnitShutdown);
    }
    RegisterGridClasses(GridClassRegistry());
    IsComCtl470 = ComCtlVersionAtLeast470(PlatformComCtlVersionMS());
    GridCellsClipFormat = QStringLiteral("application/x-qt-windows-mime;value=\"TZurIrovodUdav Cells\"");
    GridEditDoneMsg = registerMessage(QStringLiteral("GridEditDone"));
    DTPShiftFocusMsg = registerMessage(QStringLiteral("DTPShiftFocus"));
}

void AdvGridUnitShutdown()
{
    if (unitState != TUnitState::Started) return;
    unitState = TUnitState::ShutDown;
    if (FocusHookHandle && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(FocusHookHandle);
    FocusHookHandle = nullptr;
    HintFontName.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Unit-level routines

QChar GetTimeSeparator()
{
    return currentLocaleSettings().timeSeparator;
}

QChar GetDateSeparator()
{
    return currentLocaleSettings().dateSeparator;
}

QString GetShortDateFormat()
{
    return currentLocaleSettings().shortDateFormat;
}

QString GetShortTimeFormat()
{
    return QLocale().timeFormat(QLocale::ShortFormat);
}

QString GetLongTimeFormat()
{
    return QLocale().timeFormat(QLocale::LongFormat);
}

void MakeWindowTransparent(QWidget* Handle)
{
    if (Handle) Handle->setAttribute(Qt::WA_TransparentForMouseEvents);
}

int GetFileVersionMS(const QString&)
{
    return -1;
}

bool ComCtlVersionAtLeast470(int VersionMS)
{
    return VersionMS > 0x40045;
}

int PlatformComCtlVersionMS()
{
    return 0x00060000;
}

// ---------------------------------------------------------------------------------------------------------
// The grid's focus frame

void TZurIrovodUdav::AttachFocusFrame()
{
    FocusGrid = this;
    ShowFocusFrame(CellRect(Col(), Row()));
}

void TZurIrovodUdav::HideFocusFrame()
{
    FocusGrid = nullptr;
    if (FFocusWindow) FFocusWindow->hide();
}

void TZurIrovodUdav::MoveFocusFrame()
{
    if (!FFocusWindow) return;
    const TRect R = CellRect(Col(), Row());
    if (R.IsEmpty()) return;
    // A shown frame of another size is built again for the new cell.
    if (FFocusWindow->isVisible() && (R.Width() != chrome.FFocusFrameRect.Width() ||
                                      R.Height() != chrome.FFocusFrameRect.Height())) {
        ShowFocusFrame(R);
        return;
    }
    const QPoint p = FFocusWindow->isWindow() ? mapToGlobal(QPoint(R.Left, R.Top))
                                              : mapTo(FFocusWindow->parentWidget(), QPoint(R.Left, R.Top));
    FFocusWindow->setGeometry(p.x() - 4, p.y() - 4, R.Width() + 9, R.Height() + 9);
    chrome.FFocusFrameRect = R;
    FFocusWindow->update();
}
