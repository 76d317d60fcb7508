#!/usr/bin/env bash
# Installs a menu entry and icon, for the current user, for a program built here rather than
# installed from the package (which brings its own entry).
#
# The entry passes --data-folder: the program then works in a folder of its own,
# $XDG_DATA_HOME/rizazovoz (by default ~/.local/share/rizazovoz), since it keeps its settings
# in paths relative to its working directory ("bin/...").
#
#   packaging/install-desktop-entry.sh [PROGRAM]   (default: build/src/app/rizazovoz)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:-$here/../build/src/app/rizazovoz}"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"

data="${XDG_DATA_HOME:-$HOME/.local/share}"
mkdir -p "$data/applications" "$data/icons/hicolor/256x256/apps"

install -m 644 "$here/../src/gui/resources/icon.png" "$data/icons/hicolor/256x256/apps/rizazovoz.png"
entry="$data/applications/rizazovoz.desktop"
# Exec= takes a quoted path; sed's separator is a character no path here contains.
sed -e "s|@PROGRAM@|\"$program\"|" "$here/rizazovoz.desktop.in" >"$entry"
chmod 644 "$entry"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
echo "Installed $entry"
# Captures and logs open in the log viewer.
viewer="$data/applications/rizazovoz-viewer.desktop"
sed -e "s|@PROGRAM@|\"$program\"|" "$here/rizazovoz-viewer.desktop.in" >"$viewer"
chmod 644 "$viewer"
mkdir -p "$data/mime/packages"
install -m 644 "$here/rizazovoz-mime.xml" "$data/mime/packages/rizazovoz.xml"
if command -v update-mime-database >/dev/null; then update-mime-database "$data/mime"; fi
if command -v update-desktop-database >/dev/null; then update-desktop-database "$data/applications"; fi
echo "Installed $viewer and the file types of captures and logs"
