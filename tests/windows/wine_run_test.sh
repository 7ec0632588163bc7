#!/bin/sh
# wine_run_test.sh WINE_RUN PROGRAM WORK_DIR: cmake/windows/wine-run.sh, given a 64-bit prefix
# with no 32-bit system DLLs and a 32-bit PROGRAM, fails with an error naming the prefix and
# what to do, and removes nothing of a prefix it did not make. Wine itself is not started.
set -u
wine_run=$1 program=$2 work=$3
prefix="$work/prefix-without-x86"
status=0
for origin in found "made again for x86"; do
  rm -rf "$prefix" "$prefix.lock"
  mkdir -p "$prefix/drive_c/windows/system32"
  printf 'WINE REGISTRY Version 2\n#arch=win64\n' >"$prefix/system.reg"
  echo "$origin" >"$prefix/.kelvor-ready"
  output=$(WINEPREFIX="$prefix" "$wine_run" "$program" 2>&1)
  code=$?
  case "$output" in
    *"Wine prefix $prefix cannot run the 32-bit program"*"apt-get install wine32:i386"*) ;;
    *) echo "prefix marked '$origin': no error naming the prefix and 32-bit Wine; got: $output"; status=1 ;;
  esac
  if [ "$code" -ne 127 ]; then echo "prefix marked '$origin': exit code $code, not 127"; status=1; fi
  if [ ! -f "$prefix/system.reg" ]; then echo "prefix marked '$origin': the prefix was removed"; status=1; fi
done
rm -rf "$prefix" "$prefix.lock"
exit $status
