#!/usr/bin/env bash
# The cable pulled at a random moment of twenty full applies by cable, with the receiver
# attached: each time, once the receiver has taken over, the mouse holds the stored profile.
# Before each round the mouse loses its settings, so the receiver must bring what the cable did
# not. usage: cable_pulled_during_applies.sh RUNTIME_DIR [ROUNDS]
set -euo pipefail
source "$(dirname "$0")/program_session.sh"
rounds=${2:-20}

start_mouse mouse --cable --receiver --log "$work/writes.log"
start_program
take_reference_settings
wait_for_settings "$expected" 60 || fail "the start's full apply did not reach the mouse"

# How many writes each wire has taken so far.
writes() {
    grep -c "^$1 " "$work/writes.log" || true
}

for round in $(seq "$rounds"); do
    cable_before=$(writes cable)
    receiver_before=$(writes receiver)
    # Everything unplugged and the settings gone: the cable's arrival brings a full apply.
    ctl mouse detach receiver
    ctl mouse detach cable --forget
    sleep 0.3
    ctl mouse attach cable
    ctl mouse attach receiver
    # Each arrival settles for a second, then the five reports by cable take half a second each.
    pause=$(awk -v seed="$RANDOM" 'BEGIN { srand(seed); printf "%.2f", 1.5 + rand() * 3 }')
    sleep "$pause"
    ctl mouse detach cable
    wait_for_settings "$expected" 40 ||
        fail "round $round (cable pulled after ${pause}s): the mouse lacks settings"
    echo "round $round: cable pulled after ${pause}s, $(($(writes cable) - cable_before)) cable" \
        "and $(($(writes receiver) - receiver_before)) receiver writes"
done
