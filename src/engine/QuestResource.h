#pragma once

#include <QByteArray>

// The bytes of the resource "questfile" that the program carries, found
// ignoring letter case; EResNotFound when there is none.
QByteArray readBuiltInQuestResource();
