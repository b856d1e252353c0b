#!/usr/bin/env bash
# Installs what the application needs, builds it alone and starts it; arguments are opened as
# documents. scripts/test.sh installs and builds the rest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" app "$0" "$@"
exec "$root/build/Attribute Editor.app/Contents/MacOS/attribute-editor" "$@"
