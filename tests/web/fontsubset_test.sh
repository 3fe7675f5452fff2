#!/usr/bin/env bash
# The browser build cuts its font down to the characters of the game's texts. This cuts it as
# the build does and fails when a text holds a character the cut font has no glyph for (a
# text that would show empty boxes), or when the cut keeps far more than the texts need.
# Skipped (77) without fontTools or the Noto CJK fonts.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
python=/usr/bin/python3
[ -x "$python" ] || python="$(command -v python3)"
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
if ! "$python" -c 'import fontTools' 2>/dev/null || [ ! -f "$font" ]; then
  echo "skipped: needs python3-fonttools and fonts-noto-cjk"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tool="$root/tools/fontsubset/fontsubset.py"

"$python" "$tool" --font "$font" --out "$work/Regular.otf"
# The cut covers the real table.
"$python" "$tool" --check "$work/Regular.otf"

# A text added later with a character outside the cut is caught: the checker against a
# table that holds one more character than the font was cut for.
cp "$root/assets/Localization.csv" "$work/table.csv"
printf 'web_test_new_text,Fjörd ♞,新しい語,새 낱말 뷁\n' >>"$work/table.csv"
if "$python" "$tool" --check "$work/Regular.otf" --table "$work/table.csv" 2>"$work/check.err"; then
  echo "FAIL: a text with characters outside the subset passed the check" >&2
  exit 1
fi
grep -q "U+265E" "$work/check.err" || { echo "FAIL: the missing character was not named" >&2; cat "$work/check.err" >&2; exit 1; }
# The build itself refuses a text the source font cannot draw at all.
printf 'web_test_tofu,Private use \xee\x80\x80,x,x\n' >>"$work/table.csv"
if "$python" "$tool" --font "$font" --out "$work/Bad.otf" --table "$work/table.csv" 2>"$work/build.err"; then
  echo "FAIL: a text the font cannot draw was cut without complaint" >&2
  exit 1
fi
grep -q "U+E000" "$work/build.err" || { echo "FAIL: the undrawable character was not named" >&2; exit 1; }

# Small enough to download: the whole family is some 20 MB, the texts need a few hundred KB.
size=$(stat -c %s "$work/Regular.otf")
if [ "$size" -gt 600000 ]; then
  echo "FAIL: the subset is $size bytes" >&2
  exit 1
fi
echo "fontsubset: ok ($size bytes)"
