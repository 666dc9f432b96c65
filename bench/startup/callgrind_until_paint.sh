#!/usr/bin/env bash
# Runs a command under callgrind and, when ended by a signal (xfirstpaint ends its command right
# after the first paint), has callgrind write the instructions counted so far before it goes.
# Usage: callgrind_until_paint.sh OUTPUT_PREFIX COMMAND...   (the count lands in OUTPUT_PREFIX.PID.1)
set -u
prefix=$1
shift
# A session of its own, so that the end of the caller's process group does not stop the count.
setsid valgrind --tool=callgrind --callgrind-out-file="$prefix.%p" "$@" 2>"$prefix.log" &
pid=$!
trap 'callgrind_control --dump "$pid" >/dev/null 2>&1; kill -KILL "$pid" 2>/dev/null; exit 0' TERM
wait "$pid"
