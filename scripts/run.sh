#!/usr/bin/env bash
# Installs what is missing, builds and starts the application; arguments are opened as documents.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" normal
exec "$root/build/Attribute Editor.app/Contents/MacOS/attribute-editor" "$@"
