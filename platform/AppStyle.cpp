// The class library's application styles: none exist on this platform.
#include "platform/AppStyle.h"

namespace platform {

const TApplicationStyle* ActiveApplicationStyle()
{
    return nullptr;
}

}  // namespace platform
