#!/usr/bin/env bash
# The README's main job on a fresh machine: write the gallery page and check it. The check
# parses the page with python3's XML parser, which a fresh Debian 12 machine may lack.
set -euo pipefail

if ! command -v python3 >/dev/null 2>&1; then
  echo "== installing: python3"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get -o DPkg::Lock::Timeout=120 -y -q update
  $SUDO apt-get -o DPkg::Lock::Timeout=120 -y -q install --no-install-recommends python3
fi

# Configures build/gallery, writes build/gallery/kelvor-gallery.svg and runs
# Gallery.PageIsWellFormed; the test preset fails if that test was not registered.
cmake --workflow --preset gallery
test -s build/gallery/kelvor-gallery.svg
