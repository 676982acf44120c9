#include "StartReport.h"

QString requestedPlatform()
{
    // "xcb:option=value" or a list "wayland;xcb": the first platform is tried first.
    return qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0).section(u';', 0, 0);
}
