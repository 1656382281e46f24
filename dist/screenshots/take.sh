#!/usr/bin/env bash
# Takes the software-centre screenshots of the game (board.png, drag.png in this folder):
# the headless game plays screenshots.jsonl through the control interface.
#   dist/screenshots/take.sh [path/to/quillmere]    (default build/release/quillmere)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$(realpath "${1:-$here/../../build/release/quillmere}")"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
echo '{"key_tutorial": 4}' >"$data/prefs.json"  # the tutorial was played
cd "$here"
rm -f board.png drag.png
grep -v '^#' screenshots.jsonl | "$game" --headless --control --seed 7 --data-dir "$data" 2>/dev/null |
  grep -v '"ok":true' && { echo "take.sh: a command failed (above)" >&2; exit 1; }
ls -l board.png drag.png
