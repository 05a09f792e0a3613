// The drop-down controls' binder.
#include "controls/foundation/ATXPVS.h"

// Builds one binder, binds it on the first call, then hands out that same object.
TVisualStylesBinder& ATXPVS()
{
    static TVisualStylesBinder binder(QStringLiteral("ATXPVS"), PlatformThemeLibrary());
    static const bool bound = (binder.BindVisualStyles(), true);
    (void)bound;
    return binder;
}
