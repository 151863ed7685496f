#!/bin/sh
# The 32-bit lane: runs the shipped PE32 i386 images under 32-bit Wine.
#
# This machine's kernel runs no 32-bit code, so the 32-bit Wine loader runs
# under CPU emulation (qemu-user) inside a Debian bookworm root that holds
# wine32, its preloader and the emulator. Runs happen in a user, mount and network
# namespace where a private binfmt_misc sends i386 ELF files to qemu:
# nothing on the host changes, and the registration and the mounts vanish
# with the namespace.
#
#   wine32-lane.sh setup          install the host packages and make the root
#                                 (as root; quick when both are there)
#   wine32-lane.sh check          exit 0 when the root is complete
#   wine32-lane.sh start PIDFILE  start a session: namespaces kept until stop
#   wine32-lane.sh stop PIDFILE   end the session
#   wine32-lane.sh run CMD ARG..  run CMD in the root; a *.exe runs under
#                                 wine. WINEPREFIX and DISPLAY are passed
#                                 through, and so is CMD's exit code. With
#                                 PANSET_WINE32_SESSION=PIDFILE the run
#                                 enters that session, else it gets
#                                 namespaces of its own.
#
# The root lives outside the clone (PANSET_WINE32_ROOT, default
# /var/cache/panset/wine32-root) so every clone of the machine shares it.
# Runs see the repository, /tmp (the X socket, the wineserver's socket) and
# PANSET_WINE32_BIND (a colon-separated list of folders) at their own paths.
# The runs of one session and one WINEPREFIX share one wineserver (the
# 64-bit one, which runs natively): the programs, the monitor stand-in and
# the test drivers meet on its named objects. The network namespace has
# only loopback, so the lane's servers may take the design's ports (80, 68)
# and never meet the host's.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
root=${PANSET_WINE32_ROOT:-/var/cache/panset/wine32-root}
# The stamp names what the root holds; a root without it (or with another
# list) is made again.
root_packages="wine wine64 wine32:i386 wine32-preloader:i386 libwine:i386 fonts-wine \
libxcursor1:i386 libxi6:i386 libxrandr2:i386 libxrender1:i386 libxinerama1:i386 \
libxcomposite1:i386 libxxf86vm1:i386 libxfixes3:i386 libgnutls30:i386 libdbus-1-3:i386"
stamp_text="panset wine32 root 1: $root_packages"
# The emulator comes from bookworm-backports into the root, through the
# root's apt and its archive keys: bookworm's qemu 7.2 crashed under 32-bit
# Wine's own processes again and again (SIGSEGV, "stack smashing detected"
# in a Unix-side helper, a breakpoint that started the debugger), the 10.0
# of the backports runs the same tests clean. It is statically linked, so
# the host runs it as it is; the host itself is left as it was.
emulator_package="qemu-user"
emulator_stamp="panset wine32 emulator 1: $emulator_package from bookworm-backports"
mirror=${PANSET_DEBIAN_MIRROR:-http://deb.debian.org/debian}

root_complete() {
    [ -f "$root/.panset-root" ] && [ "$(cat "$root/.panset-root")" = "$stamp_text" ]
}

emulator_complete() {
    [ -x "$root/usr/bin/qemu-i386" ] && [ -f "$root/.panset-emulator" ] &&
        [ "$(cat "$root/.panset-emulator")" = "$emulator_stamp" ]
}

host_packages() {
    missing=""
    for p in debootstrap iproute2; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "wine32-lane: installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    # Other set-ups may be installing at the same time: wait for their lock.
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing >/dev/null
}

# Commands inside a root under construction, with /proc and /dev mounted in
# a mount namespace that ends with the command.
in_new_root() {
    dir=$1
    shift
    unshare --mount --propagation private sh -c '
        dir=$1; shift
        mount -t proc proc "$dir/proc"
        mount --rbind /dev "$dir/dev"
        exec chroot "$dir" "$@"' sh "$dir" "$@"
}

make_root() {
    parent=$(dirname "$root")
    mkdir -p "$parent"
    # An interrupted set-up leaves only a .new-* folder, which is removed
    # here; the root appears under its name only when it is complete.
    for old in "$parent"/.new-"$(basename "$root")".*; do
        [ -d "$old" ] || continue
        echo "wine32-lane: removing the unfinished root $old"
        rm -rf --one-file-system "$old"
    done
    new=$(mktemp -d "$parent/.new-$(basename "$root").XXXXXX")
    chmod 755 "$new"
    echo "wine32-lane: making the bookworm root (debootstrap)"
    debootstrap --variant=minbase bookworm "$new" "$mirror" >"$new.log" 2>&1 ||
        { tail -n 20 "$new.log"; echo "wine32-lane: debootstrap failed" >&2; exit 1; }
    rm -f "$new.log"
    cat >"$new/etc/apt/sources.list" <<EOT
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOT
    echo "wine32-lane: installing 32-bit Wine in the root"
    in_new_root "$new" sh -c "
        set -e
        export DEBIAN_FRONTEND=noninteractive
        dpkg --add-architecture i386
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends $root_packages >/dev/null
        apt-get clean
        rm -rf /var/lib/apt/lists/*" 2>&1 |
        grep -v "Exec format error\|debconf: delaying package configuration" || true
    if ! [ -x "$new/usr/lib/wine/wine" ] || ! [ -x "$new/usr/lib/wine/wineserver64" ]; then
        echo "wine32-lane: the root has no 32-bit Wine after the install" >&2
        exit 1
    fi
    echo "$stamp_text" >"$new/.panset-root"
    if [ -e "$root" ]; then
        rm -rf --one-file-system "$root"
    fi
    mv "$new" "$root"
}

# The emulator, into a complete root (a root of an earlier set-up gets it
# here too). Without the recommended qemu-user-binfmt: the emulator is
# registered per run, never for the whole machine.
install_emulator() {
    echo "wine32-lane: installing the emulator ($emulator_package, bookworm-backports) in the root"
    rm -f "$root/.panset-emulator"
    in_new_root "$root" sh -c "
        set -e
        export DEBIAN_FRONTEND=noninteractive
        echo 'deb $mirror bookworm-backports main' >/etc/apt/sources.list.d/backports.list
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends -t bookworm-backports \
            $emulator_package >/dev/null
        apt-get clean
        rm -rf /var/lib/apt/lists/*" 2>&1 | grep -v "debconf: delaying package configuration" || true
    if ! [ -x "$root/usr/bin/qemu-i386" ]; then
        echo "wine32-lane: the root has no emulator after the install" >&2
        exit 1
    fi
    echo "$emulator_stamp" >"$root/.panset-emulator"
}

# The root is there and the emulator can be registered.
lane_ready() {
    if ! root_complete || ! emulator_complete; then
        echo "wine32-lane: no 32-bit lane at $root; run: sh scripts/wine32-lane.sh setup" >&2
        exit 125
    fi
    # The 64-bit wineserver runs natively; the 32-bit programs find it
    # through WINESERVER.
    export WINESERVER=/usr/lib/wine/wineserver64
    export WINEDEBUG=${WINEDEBUG:--all}
    # The emulator keeps the whole span of the preloader's segments
    # (0x08048000 to 0x7d404000) reserved, which leaves a 32-bit process
    # about 130 MB of address space. Wine releases a range it is told to
    # reserve for the executable once the executable is mapped, which gives
    # the programs and the tests room again (about 450 MB).
    export WINEPRELOADRESERVE=${WINEPRELOADRESERVE:-08100000-7c000000}
    export PANSET_LANE_ROOT="$root"
    # PANSET_QEMU_I386 tries another emulator (a static one: it runs
    # inside the root as well).
    export PANSET_LANE_QEMU="${PANSET_QEMU_I386:-$root/usr/bin/qemu-i386}"
    export PANSET_LANE_BINDS="$repo:/tmp${PANSET_WINE32_BIND:+:$PANSET_WINE32_BIND}"
}

# Shell text run inside fresh namespaces: loopback up, qemu registered for
# i386 ELF files in a private binfmt_misc, and the root's mounts.
namespace_setup() {
    cat <<'EOT'
        set -e
        root=$PANSET_LANE_ROOT
        ip link set lo up
        mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
        # F opens the interpreter now, so it works inside the root.
        printf "%s" ":panset-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$PANSET_LANE_QEMU:F" \
            >/proc/sys/fs/binfmt_misc/register
        mount --rbind /proc "$root/proc"
        mount --rbind /dev "$root/dev"
        # sysfs of this network namespace, as /proc/net is.
        mount -t sysfs sysfs "$root/sys" 2>/dev/null || mount --rbind /sys "$root/sys"
        old_ifs=$IFS
        IFS=:
        for dir in $PANSET_LANE_BINDS; do
            [ -d "$dir" ] || continue
            mkdir -p "$root$dir"
            mount --rbind "$dir" "$root$dir"
        done
        IFS=$old_ifs
EOT
}

action=${1:-}
[ $# -gt 0 ] && shift
case "$action" in
setup)
    host_packages
    root_complete || make_root
    emulator_complete || install_emulator
    # Names the tests resolve without any network.
    if ! grep -q "^127.0.0.1[[:space:]].*localhost" "$root/etc/hosts" 2>/dev/null; then
        printf "127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n" \
            >>"$root/etc/hosts"
    fi
    ;;
check)
    root_complete && emulator_complete
    ;;
start)
    # A session: one user, mount and network namespace, kept by a holder
    # process, that every run naming it (PANSET_WINE32_SESSION) enters.
    # Wine's server reads and writes the memory of the processes it serves
    # (other processes' list views, for one), which the kernel allows only
    # inside one user namespace; runs in namespaces of their own could not.
    pidfile=${1:?usage: $0 start PIDFILE}
    lane_ready
    rm -f "$pidfile"
    export PANSET_LANE_PIDFILE="$pidfile"
    setsid unshare --user --map-root-user --mount --propagation private --net \
        sh -c "$(namespace_setup)"'
        echo $$ >"$PANSET_LANE_PIDFILE.new"
        mv "$PANSET_LANE_PIDFILE.new" "$PANSET_LANE_PIDFILE"
        exec sleep 86400' </dev/null >/dev/null 2>&1 &
    i=0
    while [ ! -s "$pidfile" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    [ -s "$pidfile" ] || { echo "wine32-lane: the session did not start" >&2; exit 1; }
    ;;
stop)
    pidfile=${1:?usage: $0 stop PIDFILE}
    if [ -s "$pidfile" ]; then
        kill "$(cat "$pidfile")" 2>/dev/null || true
        rm -f "$pidfile"
    fi
    ;;
run)
    [ $# -gt 0 ] || { echo "usage: $0 run CMD ARG.." >&2; exit 2; }
    lane_ready
    pwd_outside=$PWD
    in_root="cd \"\$0\" 2>/dev/null || cd /; exec \"\$@\""
    case "$1" in
    *.exe|*.EXE) in_root="cd \"\$0\" 2>/dev/null || cd /; exec wine \"\$@\"" ;;
    esac
    session=${PANSET_WINE32_SESSION:-}
    if [ -n "$session" ]; then
        pid=$(cat "$session" 2>/dev/null || true)
        if [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null; then
            echo "wine32-lane: the session $session is not running" >&2
            exit 125
        fi
        exec nsenter --target "$pid" --user --mount --net \
            chroot "$root" /bin/sh -c "$in_root" "$pwd_outside" "$@"
    fi
    # A run on its own: namespaces of its own that end with it.
    export PANSET_LANE_IN_ROOT="$in_root" PANSET_LANE_PWD="$pwd_outside"
    exec unshare --user --map-root-user --mount --propagation private --net \
        sh -c "$(namespace_setup)"'
        exec chroot "$PANSET_LANE_ROOT" /bin/sh -c "$PANSET_LANE_IN_ROOT" "$PANSET_LANE_PWD" "$@"' \
        sh "$@"
    ;;
*)
    echo "usage: $0 setup|check|start PIDFILE|stop PIDFILE|run CMD ARG.." >&2
    exit 2
    ;;
esac
