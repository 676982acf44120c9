/*
 * Finds which shared object holds a code address through dladdr, and turns a failed platform start
 * into one line naming the display or setting to fix.
 */
#include "StartReport.h"

#include <dlfcn.h>

using namespace Qt::StringLiterals;

bool codeModuleOf(const void *address, QString &module, std::uintptr_t &offset)
{
    Dl_info info{};
    // dladdr returns zero when no loaded object holds the address.
    if (!address || !dladdr(address, &info) || !info.dli_fname)
        return false;
    module = QString::fromLocal8Bit(info.dli_fname).section(u'/', -1);
    // dli_fbase is the object's load address, so the difference is the offset inside it.
    offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    return true;
}

QString platformStartReason(const QString &said, const QString &fatal)
{
    const QString platform = requestedPlatform();
    const QString needs = u"the program needs a desktop session, or a virtual display: run it under xvfb-run"_s;
    // A program without the Wayland platform (the portable game) still runs
    // in a Wayland session, on its X server.
    if (platform.startsWith(u"wayland") && said.contains(u"Could not find the Qt platform plugin"))
        return u"this program has no Wayland platform; start it with QT_QPA_PLATFORM=xcb, on the session's X server."_s;
    if (platform.startsWith(u"wayland")) {
        const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", u"wayland-0"_s);
        return u"cannot open the Wayland display \"%1\"; %2."_s.arg(display, needs);
    }
    // An unset or xcb platform, or Qt's failure to connect to an X display, is reported by the
    // DISPLAY it tried.
    if (platform.isEmpty() || platform == u"xcb" || said.contains(u"could not connect to display")) {
        const QString display = qEnvironmentVariable("DISPLAY");
        if (display.isEmpty())
            return u"cannot open a display: DISPLAY is not set; %1."_s.arg(needs);
        return u"cannot open the X display \"%1\"; %2."_s.arg(display, needs);
    }
    // Only the first line of Qt's last word is kept, trimmed, so the reason stays on one line.
    return u"the platform \"%1\" cannot start (%2); %3."_s
        .arg(platform, fatal.section(u'\n', 0, 0).trimmed(), needs);
}
