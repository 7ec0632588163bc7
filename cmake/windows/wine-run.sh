#!/bin/sh
# wine-run.sh PROGRAM [ARGS...]: runs a cross-built Windows program under Wine, headless and
# quiet, and exits with its exit code.
#
# The prefix is WINEPREFIX (each Windows preset has its own, in its build folder), or a
# per-user one in the temporary folder. It is made on first use, once, even when several
# programs start at the same time, and marked as made here (or as found, if it was there).
# A 32-bit program needs a prefix with 32-bit system DLLs, which a 64-bit prefix lacks if it
# was made before 32-bit Wine was installed: a prefix made here is then made again, once;
# any other prefix, or one still lacking them, is named in the error with what to do.
set -eu
: "${WINEPREFIX:=${TMPDIR:-/tmp}/kelvor-wine-$(id -u)}"
: "${WINEDEBUG:=-all}"
# No Mono or Gecko: nothing here needs them, and asking for them would stall a headless run.
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
ready="$WINEPREFIX/.kelvor-ready"

make_prefix() {
  if ! log=$(wineboot --init 2>&1); then
    printf 'wine-run.sh: wineboot could not make the Wine prefix %s:\n%s\n' "$WINEPREFIX" "$log" >&2
    exit 1
  fi
  wineserver --wait
  echo "$1" >"$ready"
}

# The machine field of a PE file's header: 14c for x86, 8664 for x86-64.
pe_machine() {
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ') || return 0
  [ -n "$offset" ] || return 0
  od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null | tr -d ' ' | sed 's/^0*//'
}

# A 64-bit prefix runs 32-bit programs from syswow64, a 32-bit one from system32.
runs_x86() {
  if grep -q '^#arch=win64' "$WINEPREFIX/system.reg" 2>/dev/null; then
    [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]
  else
    [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]
  fi
}

if [ ! -f "$ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$ready" ]; then
      # A prefix that was there before is somebody's own: used as it is, never removed.
      if [ -e "$WINEPREFIX/system.reg" ]; then echo found >"$ready"; else make_prefix made; fi
    fi
  ) 9>"$WINEPREFIX.lock"
fi

if [ "$(pe_machine "$1")" = 14c ] && ! runs_x86; then
  (
    flock 9
    if ! runs_x86 && grep -qx made "$ready"; then
      wineserver --kill >/dev/null 2>&1 || true
      find "$WINEPREFIX" -mindepth 1 -delete
      make_prefix 'made again for x86'
    fi
  ) 9>"$WINEPREFIX.lock"
  if ! runs_x86; then
    cat >&2 <<EOF
wine-run.sh: the Wine prefix $WINEPREFIX cannot run the 32-bit program $1:
it has no 32-bit system DLLs (no 32-bit kernel32.dll under drive_c/windows).
Install 32-bit Wine (on Debian: dpkg --add-architecture i386 && apt-get update &&
apt-get install wine32:i386), then remove $WINEPREFIX to have it made again.
EOF
    exit 127
  fi
fi
# Wine 8 now and then cannot set up a process at all, and the program never starts: the first
# thread's memory finds the address of the shared user data page taken ("failed to map the
# shared user data"), or the connection to the Wine server breaks before the process has its
# first thread ("wine client error:0:", the 0 being that thread's missing id). That is Wine's
# start-up failing, not the program: it is started again, at most twice, with a note. Wine's
# errors of its memory manager are kept on for that, and the program's standard error is
# passed on once it has ended.
WINEDEBUG="$WINEDEBUG,err+virtual"
errors=$(mktemp "${TMPDIR:-/tmp}/kelvor-wine-run.XXXXXX")
trap 'rm -f "$errors"' EXIT
attempt=1
while :; do
  status=0
  wine "$@" 2>"$errors" || status=$?
  if [ "$status" -ne 0 ] && [ "$attempt" -lt 3 ] &&
     grep -q -e 'failed to map the shared user data' -e '^wine client error:0:' "$errors"; then
    echo "wine-run.sh: Wine could not set up the process of $1 (attempt $attempt:" \
         "$(grep -m1 -e 'failed to map' -e '^wine client error:0:' "$errors")); starting it again" >&2
    attempt=$((attempt + 1))
    continue
  fi
  cat "$errors" >&2
  exit "$status"
done
