#!/usr/bin/env bash
# Fails when a C or C++ file of the tree differs from what clang-format makes of it with the
# repository's .clang-format; names each such file. Changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
    echo "check-format: $format is missing; run scripts/install-deps.sh" >&2
    exit 1
fi

unformatted=0
while IFS= read -r file; do
    if ! "$format" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "$file: not formatted" >&2
        unformatted=$((unformatted + 1))
    fi
done < <(git ls-files -- '*.h' '*.cpp' '*.c')

if ((unformatted > 0)); then
    echo "check-format: $unformatted file(s) to format with: git ls-files '*.h' '*.cpp' '*.c' | xargs $format -i" >&2
    exit 1
fi
echo "check-format: every file is formatted"
