/*
 * Takes the short name glibc records at start, declared through <cerrno>.
 */
#include "ProgramFile.h"

#include <cerrno>

QString programShortName()
{
    return QString::fromLocal8Bit(program_invocation_short_name);
}
