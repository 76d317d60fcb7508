#!/usr/bin/env bash
# Installs the package into a fresh Debian 12 made by debootstrap, runs the programs there as
# a user would, and removes it again, checking that nothing of it is left. Needs root.
#
#   packaging/check-deb-in-chroot.sh DEB [CHROOT]
# Without CHROOT a new one is made under /tmp and removed at the end; a given CHROOT that
# holds a system already is used as it is, and kept.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 DEB [CHROOT]" >&2; exit 2; }
deb=$(realpath "$1")
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot)" >&2; exit 1; }
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages debootstrap

root=${2:-}
made=0
if [ -z "$root" ]; then
  root=$(mktemp -d /tmp/rizazovoz-chroot.XXXXXX)
  made=1
fi
cleanup() {
  umount "$root/sys" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || true
  if [ $made -eq 1 ]; then rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT
if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "== debootstrap bookworm into $root"
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
fi
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }

echo "== apt install ./$(basename "$deb")"
in_root apt-get update -q >/dev/null
in_root apt-get install -y -q "./tmp/$(basename "$deb")"
echo "== the programs"
in_root rizazovoz --version
in_root rizazovoz-ecusim --version
in_root rizazovoz-log --simulate --duration 3 --out -
# The window program as the menu starts it, on Qt's offscreen display: SIGTERM after 3 s
# closes it as logging out would, writing its settings into the data folder.
in_root timeout --preserve-status 3 rizazovoz --data-folder --simulate -platform offscreen
in_root test -f /root/.local/share/rizazovoz/bin/kelvodash.ini
echo "settings written in /root/.local/share/rizazovoz/bin"
echo "== the udev rule as Debian 12's udev reads it"
in_root apt-get install -y -q --no-install-recommends udev >/dev/null
mount -t sysfs -o ro sysfs "$root/sys"
udev=$(in_root udevadm test --action=add /sys/class/tty/tty 2>&1 || true)
umount "$root/sys"
if ! grep "Reading rules file: .*/70-rizazovoz.rules" <<<"$udev" ||
   grep "70-rizazovoz.rules:" <<<"$udev"; then
  echo "udev does not read the rule, or finds fault with it" >&2
  exit 1
fi
echo "== apt remove rizazovoz"
in_root apt-get remove -y -q rizazovoz
in_root apt-get purge -y -q rizazovoz
left=$(in_root sh -c 'ls -d /usr/bin/rizazovoz* /usr/share/doc/rizazovoz \
  /lib/udev/rules.d/70-rizazovoz.rules /usr/share/applications/rizazovoz.desktop 2>/dev/null' || true)
if [ -n "$left" ] || in_root dpkg -s rizazovoz >/dev/null 2>&1; then
  echo "left behind: ${left:-its dpkg status}" >&2
  exit 1
fi
echo "== installed, ran and removed cleanly"
