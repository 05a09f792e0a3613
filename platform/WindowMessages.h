// Window messages registered by name: every registration of one name, in any unit, gives the same id (an event
// type of the application's own range).
#pragma once

#include <QString>

namespace platform {

// The id of the message registered under Name; 0 when the application's range is used up.
int RegisterWindowMessage(const QString& Name);

}  // namespace platform
