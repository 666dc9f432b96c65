#!/usr/bin/env bash
# Fails when an #include crosses the layers: each folder includes only from the folders below it.
# The core (abi text lang profile macro protocol keys) takes neither Qt nor an OS header; OS
# headers belong to platform/ and the driver libraries.
set -euo pipefail
cd "$(dirname "$0")/.."

core="abi text lang profile macro protocol keys"
declare -A allowed=(
    [abi]=""
    [text]=""
    [lang]="text"
    [profile]="text"
    [macro]="profile text"
    [protocol]="macro profile text"
    [keys]="text"
    [platform]="$core"
    [device]="$core platform"
    [ui]="$core platform"
    [dialogs]="$core platform ui"
    [page]="$core platform device ui dialogs"
    [macro_editor]="$core platform device ui dialogs"
    [app]="$core platform device ui dialogs page macro_editor"
    [drivers/hiddriver]="$core platform"
    [drivers/hook]="$core platform"
    [tools/velmorantctl]="$core platform device"
    [tools/virtual-mouse]="$core platform"
)
# Folders that may include system headers of the OS besides the C and C++ standard libraries.
os_folders="platform drivers/hiddriver drivers/hook tools/virtual-mouse"
os_header='^(unistd|dlfcn|fcntl|poll|signal|csignal|pthread|pwd|dirent|termios|hidapi|libudev|xcb|xkbcommon|X11|sys|netinet|arpa)\b'

# The layer of a file: the longest folder of the table its path starts with.
layer_of() {
    local folder=$1 best=""
    for layer in "${!allowed[@]}"; do
        if [[ $folder == "$layer" || $folder == "$layer"/* ]] && ((${#layer} > ${#best})); then
            best=$layer
        fi
    done
    echo "$best"
}

contains() { [[ " $1 " == *" $2 "* ]]; }

failures=0
fail() {
    echo "$1" >&2
    failures=$((failures + 1))
}

while IFS= read -r file; do
    layer=$(layer_of "$(dirname "$file")")
    if [[ -z $layer ]]; then
        fail "$file: its folder has no layer in scripts/check-layers.sh"
        continue
    fi
    while IFS= read -r line; do
        if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            target=$(layer_of "$(dirname "${BASH_REMATCH[1]}")")
            if [[ $target != "$layer" ]] && ! contains "${allowed[$layer]}" "$target"; then
                fail "$file: $layer includes ${BASH_REMATCH[1]} from ${target:-outside the layers}"
            fi
        elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            header=${BASH_REMATCH[1]}
            if contains "$core" "$layer" && [[ $header =~ ^Q ]]; then
                fail "$file: the core includes Qt's <$header>"
            elif [[ $header =~ $os_header ]] && ! contains "$os_folders" "$layer"; then
                fail "$file: <$header> is an OS header outside platform/"
            fi
        fi
    done < "$file"
done < <(git ls-files -- '*.h' '*.cpp' '*.c' ':!tests/' ':!bench/' ':!fuzz/')

if ((failures > 0)); then
    echo "check-layers: $failures include(s) against the layers" >&2
    exit 1
fi
echo "check-layers: every include runs downward"
