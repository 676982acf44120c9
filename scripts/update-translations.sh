#!/bin/bash
# Brings tools/questc/translations/questc_ru.ts up to date with the tool's
# sources and the engine's reasons for refusing a program (new messages come
# in unfinished; translate them with linguist or by hand). Needs
# qt6-l10n-tools.
set -euo pipefail
cd "$(dirname "$0")/.."
/usr/lib/qt6/bin/lupdate -locations none -no-obsolete -source-language en -target-language ru \
    tools/questc src/engine -ts tools/questc/translations/questc_ru.ts
