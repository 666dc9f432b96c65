# What the program's end-to-end scripts share: the virtual mouse, the program from a copy of the
# runtime folder on the offscreen platform, and the mouse's settings compared with those a full
# apply of the stored profile gives. Sourced with the runtime folder as $1; everything started
# here is stopped when the script ends.

bin=$1
work=$(mktemp -d)
pids=()

cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- program" >&2
    tail -n 20 "$work/program.err" >&2 || true
    echo "--- mouse" >&2
    tail -n 20 "$work/mouse.err" >&2 || true
    exit 1
}

# start_mouse NAME [--cable] [--receiver]: a virtual mouse on $work/NAME.sock.
start_mouse() {
    local name=$1
    shift
    "$bin/velmorant-virtual-mouse" --socket "$work/$name.sock" "$@" >/dev/null 2>>"$work/$name.err" &
    pids+=($!)
    local tries
    for tries in $(seq 100); do
        [[ -S $work/$name.sock ]] && return 0
        sleep 0.05
    done
    fail "the virtual mouse $name did not start"
}

# ctl NAME COMMAND...: a control command to the virtual mouse NAME.
ctl() {
    local name=$1
    shift
    "$bin/velmorant-virtual-mouse" --socket "$work/$name.sock" ctl "$@"
}

start_program() {
    mkdir -p "$work/bin"
    cp "$bin/velmorant" "$bin"/*.so "$work/bin/"
    cp -r "$bin/res" "$work/bin/res"
    QT_QPA_PLATFORM=offscreen VELMORANT_VIRTUAL_MOUSE="$work/mouse.sock" \
        XDG_CACHE_HOME="$work/cache" \
        VELMORANT_INSTANCE_NAME="velmorant-e2e-$$" "$work/bin/velmorant" >/dev/null \
        2>>"$work/program.err" &
    pids+=($!)
}

# The settings part of a mouse's state, without its links, battery and counters.
settings_of() {
    ctl "$1" state | sed -n '/"sensor"/,/"reports_taken"/p' | grep -v '"reports_taken"'
}

# expected: what a mouse holds after a full apply of the profile the program stored, by a second
# mouse.
take_reference_settings() {
    local store=$work/bin/Data/ms_1/pro.data tries
    for tries in $(seq 200); do
        [[ -s $store ]] && break
        sleep 0.1
    done
    [[ -s $store ]] || fail "the program wrote no store"
    # The store is its head, then one profile block of 32992 bytes.
    tail -c 32992 "$store" >"$work/current.pro"
    start_mouse reference --cable
    VELMORANT_VIRTUAL_MOUSE="$work/reference.sock" "$bin/velmorantctl" apply "$work/current.pro" \
        >/dev/null || fail "velmorantctl apply to the reference mouse failed"
    expected=$(settings_of reference)
}

# wait_for_settings EXPECTED SECONDS: until the program's mouse holds EXPECTED.
wait_for_settings() {
    local expected=$1 deadline=$((SECONDS + $2))
    while [[ $(settings_of mouse) != "$expected" ]]; do
        if ((SECONDS > deadline)); then
            diff <(echo "$expected") <(settings_of mouse) >&2 || true
            return 1
        fi
        sleep 0.2
    done
}
