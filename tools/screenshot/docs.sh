#!/usr/bin/env bash
# Takes the README's pictures of the main window again: German and French at scale factor 1 and
# 2 on a 1920x1080 screen, each from a fresh store, into the folder given (docs/ by default).
# The English picture keeps a store with buttons assigned: give its Data folder to refresh it.
#
# usage: tools/screenshot/docs.sh BUILD_BIN_DIR [OUT_DIR [ENGLISH_DATA_DIR]]
set -euo pipefail

if [[ $# -lt 1 || $# -gt 3 ]]; then
    echo "usage: $0 BUILD_BIN_DIR [OUT_DIR [ENGLISH_DATA_DIR]]" >&2
    exit 2
fi
here=$(dirname "$0")
bin_dir=$1
out_dir=${2:-$here/../../docs}
english_data=${3:-}

for language in de fr; do
    locale="${language}_$(echo "$language" | tr '[:lower:]' '[:upper:]').UTF-8"
    LANG=$locale QT_SCALE_FACTOR=1 "$here/screenshot.sh" "$bin_dir" \
        "$out_dir/main-window-$language.png"
    LANG=$locale QT_SCALE_FACTOR=2 "$here/screenshot.sh" "$bin_dir" \
        "$out_dir/main-window-$language-200.png"
done
if [[ -n $english_data ]]; then
    LANG=en_US.UTF-8 QT_SCALE_FACTOR=1 "$here/screenshot.sh" "$bin_dir" \
        "$out_dir/main-window.png" "$english_data"
fi
