// What the workbook, document and database exchanges share: the hourglass while one runs, and XML text.
#pragma once

#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_mousestate.h"

#include <QString>

namespace gridoffice {

// The hourglass while an exchange runs; the previous cursor comes back also after an error.
class THourGlass {
public:
    THourGlass() : previous_(TZurIrovodUdav::ScreenCursor()) { TZurIrovodUdav::SetScreenCursor(crHourGlass); }
    ~THourGlass() { TZurIrovodUdav::SetScreenCursor(previous_); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    TCursor previous_;
};

// Text as XML character data and attribute values. Characters XML 1.0 cannot hold are written as the
// spreadsheet escape "_xHHHH_" with Escaped, else left out.
QString xmlText(const QString& Text, bool Escaped);

}  // namespace gridoffice
