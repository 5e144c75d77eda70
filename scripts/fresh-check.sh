#!/usr/bin/env bash
# Checks that the tests depend on nothing a machine happens to have: builds a
# minimal Debian 12 root with debootstrap, copies a fresh clone of this tree
# (its committed HEAD) into it and runs ./test.sh there, as a new user would.
# Only proc, sys and dev are mounted from the host (and its resolv.conf copied,
# so that apt reaches the archive); test.sh installs everything else itself.
#
#   sudo scripts/fresh-check.sh [work folder]     (default: build/fresh-check)
#
# FRESH_MIRROR: the Debian archive (default: the first one this machine's apt uses).
# The work folder is emptied first; the log is <work folder>/test.log. Exits
# with test.sh's status. Slow (a full build without ccache); not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
work=$(realpath -m "${1:-build/fresh-check}")
root=$work/root
host_archive() {
  # The first archive of the host's apt sources (deb822 "URIs:" or one-line "deb" form).
  awk '$1 == "URIs:" && $2 !~ /security/ { print $2; exit }
       $1 == "deb" && $2 !~ /^\[/ && $2 ~ /debian\/?$/ { print $2; exit }' \
    /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true
}
mirror=${FRESH_MIRROR:-$(host_archive)}
if [ -z "$mirror" ]; then
  echo "fresh-check: no Debian archive in the apt sources; set FRESH_MIRROR" >&2
  exit 2
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-check: debootstrap, chroot and mount need root" >&2
  exit 2
fi
command -v debootstrap >/dev/null || "$tree/scripts/deps.sh" debootstrap

unmount_all() {
  # Deepest mounts first; never leaves the host's /dev bound under a folder about to be removed.
  local m
  for m in $(findmnt -rn -o TARGET | grep -F "$root/" | sort -r); do
    umount -l "$m" 2>/dev/null || true
  done
  if findmnt -rn -o TARGET | grep -qF "$root/"; then
    echo "fresh-check: mounts left under $root, not removing it" >&2
    return 1
  fi
}
trap unmount_all EXIT

unmount_all
rm -rf --one-file-system "$work"
mkdir -p "$work"

echo "fresh-check: debootstrap bookworm into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log"; exit 1; }

git clone -q --no-hardlinks "$tree" "$root/root/quillon"
echo "fresh-check: testing $(git -C "$root/root/quillon" log -1 --format='%h %s')"

mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"

status=0
env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb \
  chroot "$root" /bin/bash -c 'cd /root/quillon && ./test.sh' >"$work/test.log" 2>&1 || status=$?
tail -25 "$work/test.log"
echo "fresh-check: test.sh exited with $status (log: $work/test.log)"
exit "$status"
