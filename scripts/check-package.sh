#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, checks its desktop entry and
# AppStream data, checks that apt can install it here, unpacks it into a scratch root and uses
# it there as a user would: velmorantctl makes a profile, and the program's first start writes
# its store under $XDG_DATA_HOME and nowhere in the installed tree.
#
# usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail

[[ $# -eq 1 && -f $1/CPackConfig.cmake ]] || {
    echo "usage: $0 BUILD_DIR (a configured and built build folder)" >&2
    exit 2
}
build=$(cd "$1" && pwd)
work=$(mktemp -d)
program_pid=
cleanup() {
    [[ -z $program_pid ]] || kill "$program_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
package=$(echo "$work"/out/velmorant_*.deb)
[[ -f $package ]] || fail "cpack made no .deb"

apt-get install --simulate -qq "$package" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt cannot install the package"; }

root=$work/root
dpkg-deb -x "$package" "$root"
appstreamcli validate --no-net --explain "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null
desktop-file-validate "$root"/usr/share/applications/*.desktop
for file in usr/bin/velmorant usr/bin/velmorantctl usr/lib/udev/rules.d/70-velmorant.rules \
    usr/share/icons/hicolor/scalable/apps/velmorant.svg; do
    [[ -e $root/$file ]] || fail "the package lacks $file"
done
program_folder=$(dirname "$(readlink -f "$root/usr/bin/velmorant")")
for file in hiddriver_1.so hiddriver_2.so Hook.so res/main.xml res/lan.xml; do
    [[ -e $program_folder/$file ]] || fail "the program folder lacks $file"
done

"$root/usr/bin/velmorantctl" new Fresh "$work/fresh.pro"
[[ $(stat -c %s "$work/fresh.pro") -eq 32992 ]] || fail "velmorantctl new wrote no profile"

mkdir -m 700 "$work/home" "$work/run"
HOME=$work/home XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen \
    "$root/usr/bin/velmorant" >"$work/program.log" 2>&1 &
program_pid=$!
store=$work/data/velmorant/Data/ms_1/pro.data
for _ in $(seq 100); do
    [[ -s $store ]] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
done
[[ -s $store ]] || { cat "$work/program.log" >&2; fail "the first start wrote no $store"; }
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=
[[ $status -eq 0 ]] || { cat "$work/program.log" >&2; fail "the program ended with $status"; }
[[ ! -e $program_folder/Data ]] || fail "the program wrote into its installed folder"
echo "check-package: $(basename "$package") installs and runs"
