#!/bin/sh
# wine_run_test.sh WINE_RUN PROGRAM ARCH WORK_DIR: checks cmake/windows/wine-run.sh without
# starting Wine (a stand-in `wine` comes first on PATH where one is needed).
# - x86 only: given a 64-bit prefix with no 32-bit system DLLs, it fails with an error naming
#   the prefix and what to do, and removes nothing of a prefix it did not make.
# - A program whose process Wine could not set up is started again, at most twice; one that
#   failed in its own right is not.
set -u
wine_run=$1 program=$2 arch=$3 work=$4
status=0
fail() { echo "$*"; status=1; }

# A 64-bit prefix, marked as found by wine-run.sh; with 32-bit system DLLs unless told.
make_prefix() {
  rm -rf "$1" "$1.lock"
  mkdir -p "$1/drive_c/windows/system32"
  printf 'WINE REGISTRY Version 2\n#arch=win64\n' >"$1/system.reg"
  echo "$2" >"$1/.kelvor-ready"
}

if [ "$arch" = x86 ]; then
  prefix="$work/prefix-without-x86"
  for origin in found "made again for x86"; do
    make_prefix "$prefix" "$origin"
    output=$(WINEPREFIX="$prefix" "$wine_run" "$program" 2>&1)
    code=$?
    case "$output" in
      *"Wine prefix $prefix cannot run the 32-bit program"*"apt-get install wine32:i386"*) ;;
      *) fail "prefix marked '$origin': no error naming the prefix and 32-bit Wine; got: $output" ;;
    esac
    [ "$code" -eq 127 ] || fail "prefix marked '$origin': exit code $code, not 127"
    [ -f "$prefix/system.reg" ] || fail "prefix marked '$origin': the prefix was removed"
  done
  rm -rf "$prefix" "$prefix.lock"
fi

# A stand-in for wine that fails to set up the process FAILS times, then runs the program.
prefix="$work/prefix-start-up"
stand_in="$work/wine-stand-in"
make_prefix "$prefix" found
mkdir -p "$prefix/drive_c/windows/syswow64" "$stand_in"
touch "$prefix/drive_c/windows/syswow64/kernel32.dll"
cat >"$stand_in/wine" <<'STAND_IN'
#!/bin/sh
n=$(($(cat "$WINEPREFIX/attempts" 2>/dev/null || echo 0) + 1))
echo "$n" >"$WINEPREFIX/attempts"
if [ "$FAILS" = running ]; then
  # The server lost once the program's thread was there: the program may have run.
  echo "ran $1"
  echo "wine client error:2c: read: Connection reset by peer" >&2
  exit 1
fi
if [ "$n" -le "$FAILS" ]; then
  # Both ways Wine's start-up is seen to fail, in turn.
  if [ $((n % 2)) -eq 1 ]; then
    echo "0024:err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018" >&2
  else
    echo "wine client error:0: recvmsg: Connection reset by peer" >&2
  fi
  exit 1
fi
echo "ran $1"
echo "the program's own error output" >&2
exit 7
STAND_IN
chmod +x "$stand_in/wine"
for fails in 0 2 3; do
  rm -f "$prefix/attempts"
  output=$(PATH="$stand_in:$PATH" FAILS=$fails WINEPREFIX="$prefix" "$wine_run" "$program" 2>&1)
  code=$?
  attempts=$(cat "$prefix/attempts")
  if [ "$fails" -lt 3 ]; then
    [ "$code" -eq 7 ] || fail "$fails failed start-ups: exit code $code, not the program's 7"
    [ "$attempts" -eq $((fails + 1)) ] || fail "$fails failed start-ups: $attempts attempts"
    case "$output" in
      *"ran $program"*"the program's own error output"*) ;;
      *) fail "$fails failed start-ups: the program's output is not passed on; got: $output" ;;
    esac
  else
    [ "$code" -eq 1 ] || fail "Wine never sets up the process: exit code $code, not 1"
    [ "$attempts" -eq 3 ] || fail "Wine never sets up the process: $attempts attempts, not 3"
    case "$output" in
      *"failed to map the shared user data"*) ;;
      *) fail "Wine never sets up the process: its error is not passed on; got: $output" ;;
    esac
  fi
done
rm -f "$prefix/attempts"
output=$(PATH="$stand_in:$PATH" FAILS=running WINEPREFIX="$prefix" "$wine_run" "$program" 2>&1)
code=$?
attempts=$(cat "$prefix/attempts")
[ "$code" -eq 1 ] || fail "Wine failing once the program runs: exit code $code, not 1"
[ "$attempts" -eq 1 ] || fail "Wine failing once the program runs: $attempts attempts, not 1"
rm -rf "$prefix" "$prefix.lock" "$stand_in"
exit $status
