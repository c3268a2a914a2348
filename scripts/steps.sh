# shellcheck shell=bash
# Sourced by the set-up scripts, from the source folder: each step prints one
# line, and what its commands say goes to one log under build/, whose path the
# first script prints. When a step fails, its part of the log is shown and the
# script ends with the step's status.

mkdir -p build
if [ -z "${KORVO_SETUP_LOG:-}" ]; then
  export KORVO_SETUP_LOG="$PWD/build/setup.log"
  : >"$KORVO_SETUP_LOG"
  echo "Full output: $KORVO_SETUP_LOG"
fi

# step TITLE COMMAND [ARGUMENT...]: runs the command (a function too) as a
# step; it stops at its first failing command, as under set -e.
step() {
  local title=$1
  shift
  echo "$title"
  local step_start status
  step_start=$(($(stat -c %s "$KORVO_SETUP_LOG") + 1))
  # A command in an if or after || would run with set -e off, so the step
  # runs in a subshell of its own that sets it, and its status is read after.
  set +e
  (
    set -e
    "$@"
  ) >>"$KORVO_SETUP_LOG" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    echo "Failed with status $status. What it said (the whole log: $KORVO_SETUP_LOG):" >&2
    tail -c "+$step_start" "$KORVO_SETUP_LOG" >&2
    exit "$status"
  fi
}
