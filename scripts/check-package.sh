#!/usr/bin/env bash
# Installs the Debian package of the build into a fresh Debian system and
# starts both programs there: the package's dependencies must bring every
# library and plugin they need. Needs root (debootstrap and chroot) and the
# network to the Debian archive; takes a few minutes, so the test suite does
# not run it.
#
#   scripts/check-package.sh [build/quorimet_VERSION_ARCH.deb]
#
# Without an argument it builds the package from ./build with cpack. The
# fresh system is kept in build/package-check/ for a second run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "check-package.sh: run it as root (debootstrap and chroot need it)" >&2
  exit 2
fi
deb=${1:-}
if [ -z "$deb" ]; then
  (cd "$root/build" && cpack -G DEB >/dev/null)
  deb=$(ls "$root"/build/quorimet_*.deb | head -n 1)
fi
[ -f "$deb" ] || { echo "check-package.sh: no package $deb" >&2; exit 2; }

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi
system=$root/build/package-check
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
if [ ! -x "$system/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase "$suite" "$system"
fi
cp "$deb" "$system/root/"
cp /etc/resolv.conf "$system/etc/" 2>/dev/null || true
mountpoint -q "$system/proc" || mount --bind /proc "$system/proc"
trap 'umount "$system/proc" 2>/dev/null || true' EXIT

cat > "$system/root/check.sh" <<'CHECK'
#!/bin/sh
set -e
export DEBIAN_FRONTEND=noninteractive HOME=/root/user
rm -rf "$HOME" && mkdir -p "$HOME"
apt-get update -qq
apt-get install -y -qq /root/quorimet_*.deb >/dev/null
echo "installed: $(dpkg-query -W -f='${Package} ${Version}' quorimet)"
quorimet-cli create-db "$HOME/db1"
quorimet-cli new-project Tickets Product_Name_Long="Ticket system" Product_Name_Short=TICKETS \
  Product_Type=PC Project_Type=DEVL Project_Technology=PROC Maximum_Effort=100 \
  Monthly_Personnel_Cost=8000 Requirement_Change_Rate=0.1 Overhead_Rate=0.2 --db "$HOME/db1"
quorimet-cli import-measurement /usr/share/quorimet/samples/*.xml --db "$HOME/db1" >/dev/null
quorimet-cli estimate --method FCPT --db "$HOME/db1" | head -n 4
# The desktop program on the offscreen platform: its first start installs the
# database in the user's folder, and it keeps running.
QT_QPA_PLATFORM=offscreen quorimet >/root/quorimet.log 2>&1 &
pid=$!
db=$HOME/.local/share/Mireva/Quorimet/QuorimetDB_01/ProductProjects.DB
i=0
while [ ! -f "$db" ] && [ $i -lt 60 ]; do sleep 1; i=$((i + 1)); done
sleep 2
if ! kill -0 $pid 2>/dev/null; then
  echo "the desktop program stopped:"; cat /root/quorimet.log; exit 1
fi
kill $pid
[ -f "$db" ] || { echo "no database at the first start"; exit 1; }
echo "the desktop program started and installed its database"
CHECK
chmod +x "$system/root/check.sh"
chroot "$system" /root/check.sh
echo "check-package.sh: $(basename "$deb") installs and starts on a fresh Debian $suite"
