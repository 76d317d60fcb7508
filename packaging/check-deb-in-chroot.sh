#!/usr/bin/env bash
# Installs each package on a fresh Debian 12 made by debootstrap, the way a user would, runs
# its programs there and removes it again, checking that nothing of it is left:
#  - rizazovoz-log alone: it must pull no Qt and no X library;
#  - rizazovoz, with the rizazovoz-log it depends on.
# For each it lists the packages it pulled and their installed size. Needs root.
#
#   packaging/check-deb-in-chroot.sh LOG_DEB GUI_DEB [CHROOT]
# Without CHROOT a new Debian 12 is made under /tmp and removed at the end; a given CHROOT
# that holds a system already is used as it is, and kept. Each package is tried on a copy.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 LOG_DEB GUI_DEB [CHROOT]" >&2; exit 2; }
log_deb=$(realpath "$1")
gui_deb=$(realpath "$2")
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot)" >&2; exit 1; }
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages debootstrap

work=$(mktemp -d /tmp/rizazovoz-chroot.XXXXXX)
base=${3:-$work/base}
root=
cleanup() {
  if [ -n "$root" ]; then
    umount "$root/sys" 2>/dev/null || true
    umount "$root/proc" 2>/dev/null || true
  fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
if [ ! -x "$base/usr/bin/apt-get" ]; then
  echo "== debootstrap bookworm into $base"
  debootstrap --variant=minbase bookworm "$base" http://deb.debian.org/debian >/dev/null
fi
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }
installed() { in_root dpkg-query -W -f '${db:Status-Abbrev} ${Package} ${Installed-Size}\n' |
  awk '$1 == "ii" { print $2, $3 }' | sort; }

fresh_system() {  # fresh_system NAME: a copy of the base system, mounted and up to date
  root=$work/$1
  cp -a "$base" "$root"
  mount -t proc proc "$root/proc"
  in_root apt-get update -q >/dev/null
}
done_with_system() {
  umount "$root/proc"
  rm -rf --one-file-system "$root"
  root=
}
# install DEB...: installs the packages as apt would from a repository, and reports what came
# with them (the packages themselves included) and its installed size.
install() {
  installed >"$work/before"
  local debs=() deb
  for deb in "$@"; do
    cp "$deb" "$root/tmp/"
    debs+=("./tmp/$(basename "$deb")")
  done
  echo "== apt install ${debs[*]}"
  in_root apt-get install -y -q "${debs[@]}" >/dev/null
  installed >"$work/after"
  comm -13 "$work/before" "$work/after" >"$work/pulled"
  echo "pulled $(wc -l <"$work/pulled") packages, $(awk '{ kib += $2 } END { print kib }' \
    "$work/pulled") KiB installed"
}
# remove PACKAGE PATH...: removes and purges it and checks that none of the paths is left.
remove() {
  local package=$1; shift
  echo "== apt purge $package"
  in_root apt-get purge -y -q "$package" >/dev/null
  local left path
  for path in "$@"; do
    if [ -e "$root$path" ]; then left+=" $path"; fi
  done
  if [ -n "${left:-}" ] || in_root dpkg -s "$package" >/dev/null 2>&1; then
    echo "left behind by $package:${left:- its dpkg status}" >&2
    exit 1
  fi
}

fresh_system log
install "$log_deb"
echo "its packages: $(cut -d' ' -f1 "$work/pulled" | tr '\n' ' ')"
if grep -E '^(libqt|qt6|libx11|libxcb|libxkb|libxext|libxrender|libice|libsm|libwayland|libgl|libegl|libdrm|libfontconfig|libfreetype|x11-|xkb-data)' \
     "$work/pulled"; then
  echo "rizazovoz-log pulls Qt or X libraries (above)" >&2
  exit 1
fi
echo "== the programs"
in_root rizazovoz-log --version
in_root rizazovoz-ecusim --version
in_root rizazovoz-log --simulate --duration 3 --out -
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
remove rizazovoz-log /usr/bin/rizazovoz-log /usr/bin/rizazovoz-ecusim \
  /usr/share/doc/rizazovoz-log /lib/udev/rules.d/70-rizazovoz.rules
done_with_system

fresh_system gui
install "$log_deb" "$gui_deb"
echo "== the window program"
in_root rizazovoz --version
# The window program as the menu starts it, on Qt's offscreen display: SIGTERM after 3 s
# closes it as logging out would, writing its settings into the data folder.
in_root timeout --preserve-status 3 rizazovoz --data-folder --simulate -platform offscreen
in_root test -f /root/.local/share/rizazovoz/bin/kelvodash.ini
echo "settings written in /root/.local/share/rizazovoz/bin"
remove rizazovoz /usr/bin/rizazovoz /usr/share/doc/rizazovoz \
  /usr/share/applications/rizazovoz.desktop /usr/share/metainfo/org.rizazovoz.rizazovoz.metainfo.xml
in_root rizazovoz-log --version  # the logger stays until it is removed itself
remove rizazovoz-log /usr/bin/rizazovoz-log /usr/share/doc/rizazovoz-log
done_with_system
echo "== each package installed, ran and removed cleanly"
