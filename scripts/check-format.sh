#!/bin/sh
# Fails, naming the files, when a C++ source of the tree differs from clang-format's layout
# (.clang-format). With --fix the files are formatted in place instead.
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = "--fix" ] && fix=1
CF=${CLANG_FORMAT:-clang-format}
command -v "$CF" >/dev/null 2>&1 || { echo "check-format: $CF not found" >&2; exit 1; }
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')
[ -n "$files" ] || { echo "check-format: no sources found" >&2; exit 1; }
if [ $fix = 1 ]; then
  echo "$files" | xargs "$CF" -i
  exit 0
fi
# One run over every file; clang-format names each file that would change.
out=$(echo "$files" | xargs "$CF" --dry-run --Werror 2>&1)
status=$?
bad=$(echo "$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
if [ -n "$bad" ] || [ "$status" != 0 ]; then
  echo "check-format: not formatted (run scripts/check-format.sh --fix):" >&2
  for f in $bad; do echo "  $f" >&2; done
  exit 1
fi
echo "check-format: every source is formatted"
