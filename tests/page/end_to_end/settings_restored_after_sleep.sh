#!/usr/bin/env bash
# A mouse that loses its settings while asleep gets them back when it wakes, with no click.
# usage: settings_restored_after_sleep.sh RUNTIME_DIR
set -euo pipefail
source "$(dirname "$0")/program_session.sh"

start_mouse mouse --receiver
start_program
take_reference_settings
wait_for_settings "$expected" 60 || fail "the start's full apply did not reach the mouse"

ctl mouse sleep --forget
[[ $(settings_of mouse) != "$expected" ]] || fail "the mouse kept its settings"
# Longer than the 6 s the program waits before it takes the mouse for gone.
sleep 7
ctl mouse wake
wait_for_settings "$expected" 40 || fail "the mouse did not get its settings back"
echo "settings restored after the wake"
