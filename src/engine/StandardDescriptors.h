#pragma once

#include <bitset>

// Puts the null device on whichever of descriptors 0, 1 and 2 is closed, so
// that nothing a program opens later takes one of their numbers (a file would
// then receive its output, an X connection its warnings), and so that stdio
// calls are safe in a Windows GUI program, which may start without standard
// handles. Returns the ones that were closed, bit n for descriptor n: a closed
// standard output may still have to count as a failed write.
std::bitset<3> openClosedStandardDescriptors();
