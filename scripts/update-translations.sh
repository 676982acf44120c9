#!/bin/bash
# Brings tools/questc/translations/questc_ru.ts up to date with the tool's
# sources (new messages come in unfinished; translate them with linguist or
# by hand). Needs qt6-l10n-tools.
set -euo pipefail
cd "$(dirname "$0")/.."
/usr/lib/qt6/bin/lupdate -locations none -no-obsolete -source-language en -target-language ru \
    tools/questc -ts tools/questc/translations/questc_ru.ts
/usr/lib/qt6/bin/lupdate -locations none -no-obsolete -source-language en -target-language ru \
    src/studio -ts src/studio/translations/studio_ru.ts
