#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The bytes of the resource "questfile" that the program carries, found
// ignoring letter case; EResNotFound when there is none.
QByteArray readBuiltInQuestResource();

namespace QuestResourceSystem {
// The bytes of the program's own resource of that name, found ignoring
// letter case, or nothing.
std::optional<QByteArray> builtInResource(const QString &name);
} // namespace QuestResourceSystem
