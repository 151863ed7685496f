#!/bin/sh
# The Windows-side test environment: a fresh WINEPREFIX and an Xvfb screen
# of their own inside the build tree.
#   wine-env.sh setup   <dir>        make the prefix, start Xvfb
#   wine-env.sh run     <dir> cmd..  run cmd (a .exe runs under wine) there
#   wine-env.sh cleanup <dir>        stop wineserver and Xvfb
# With PANSET_WINE_LANE=wine32 the programs run in the 32-bit lane
# (wine32-lane.sh): the 32-bit loader under emulation, with one persistent
# 64-bit wineserver per prefix that every run of the lane meets.
# PANSET_WINE_VERSION names the Windows version Wine reports in the prefix
# (winxp, win2k, win98, vista ...; unset: Wine's default), and
# PANSET_WINE_ARCH the prefix's kind: win64 (the default; 32-bit programs
# run under WOW64 there) or win32 (a 32-bit Windows, made by the 32-bit
# loader: the lane only).
set -eu
scripts=$(cd "$(dirname "$0")" && pwd)
action=$1
# Each CTest run (the parent of these commands) gets an environment of its
# own, so runs started side by side never share a prefix or a screen.
dir=$(realpath -m "$2")-${PANSET_WINE_RUN:-$PPID}
shift 2
envfile="$dir/env.sh"

# This machine's kernel runs no 32-bit code, so the tests run the 64-bit
# build of the same sources under the 64-bit Wine loader.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINE" ] || WINE=wine
[ -x "$WINESERVER" ] || WINESERVER=wineserver
lane=${PANSET_WINE_LANE:-}
arch=${PANSET_WINE_ARCH:-win64}
version=${PANSET_WINE_VERSION:-}
if [ "$lane" = wine32 ]; then
    # Paths inside the lane's root, started through its runner. A win32
    # prefix takes the 32-bit loader for its own set-up as well.
    WINE="sh $scripts/wine32-lane.sh run /usr/lib/wine/wine64"
    if [ "$arch" = win32 ]; then
        WINE="sh $scripts/wine32-lane.sh run wine"
    fi
    WINESERVER="sh $scripts/wine32-lane.sh run /usr/lib/wine/wineserver64"
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="

free_display() {
    n=$(( ( $(echo "$dir" | cksum | cut -d' ' -f1) % 400 ) + 100 ))
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    echo "$n"
}

# The screen has no window manager. Wine would wait up to 2 s for one to
# withdraw every window it hides (each busy notice, each dialog); with the
# windows left unmanaged the screen behaves as a desktop without one would.
unmanaged_windows() {
    $WINE reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
        >>"$dir/wineboot.log" 2>&1
}

# The Windows version the prefix reports, set once it is made.
reported_version() {
    [ -n "$version" ] || return 0
    $WINE reg add 'HKCU\Software\Wine' /v Version /d "$version" /f >>"$dir/wineboot.log" 2>&1
}

case "$action" in
setup)
    if [ -f "$envfile" ]; then
        "$0" cleanup "$dir" || true
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    n=$(free_display)
    setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    cat >"$envfile" <<EOT
export DISPLAY=:$n
export WINEPREFIX="$dir/prefix"
export WINEARCH=$arch
EOT
    . "$envfile"
    i=0
    while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    if [ "$lane" = wine32 ]; then
        # One session of the lane for every run of this environment, and a
        # server that outlives every run until cleanup, so the programs,
        # the monitor stand-in and the test drivers meet on its objects.
        sh "$scripts/wine32-lane.sh" start "$dir/lane.pid"
        echo "export PANSET_WINE32_SESSION=\"$dir/lane.pid\"" >>"$envfile"
        export PANSET_WINE32_SESSION="$dir/lane.pid"
        mkdir -p "$WINEPREFIX"
        $WINESERVER -p </dev/null >"$dir/wineserver.log" 2>&1
        timeout 500 $WINE wineboot -i >"$dir/wineboot.log" 2>&1
        unmanaged_windows
        reported_version
        # The 32-bit side of the prefix answers.
        rc=0
        timeout 120 sh "$scripts/wine32-lane.sh" run wine cmd /c exit 7 >>"$dir/wineboot.log" 2>&1 ||
            rc=$?
        if [ $rc -ne 7 ]; then
            echo "the 32-bit loader does not run in the lane (exit code $rc)" >&2
            exit 1
        fi
        echo "wine environment of the 32-bit lane ready in $dir (display :$n)"
        exit 0
    fi
    timeout 300 "$WINE" wineboot -i >"$dir/wineboot.log" 2>&1
    unmanaged_windows
    reported_version
    timeout 120 "$WINESERVER" -w
    echo "wine environment ready in $dir (display :$n)"
    ;;
run)
    . "$envfile"
    if [ "$lane" = wine32 ]; then
        set -- sh "$scripts/wine32-lane.sh" run "$@"
    else
        case "$1" in
        *.exe) set -- "$WINE" "$@" ;;
        esac
    fi
    # The program writes to a file that is followed here until the program
    # ends. Wine's own processes that a run happens to start (the services,
    # the desktop) inherit its output and live on as long as the prefix's
    # server has other clients: a pipe they held would keep the run from
    # ending, although the program itself has exited, until every other run
    # in the prefix had ended too.
    out=$(mktemp "$dir/run.XXXXXX")
    "$@" >"$out" 2>&1 </dev/null &
    pid=$!
    trap 'kill "$pid" 2>/dev/null' HUP INT TERM
    tail -n +1 -s 0.2 --pid="$pid" -f "$out" &
    follower=$!
    status=0
    wait "$pid" || status=$?
    wait "$follower" || true
    rm -f "$out"
    exit "$status"
    ;;
cleanup)
    if [ -f "$envfile" ]; then
        . "$envfile"
        $WINESERVER -k 2>/dev/null || true
        if [ "$lane" = wine32 ]; then
            # The server and its processes live on in the lane until they
            # have ended; the prefix goes after them.
            timeout 60 $WINESERVER -w 2>/dev/null || true
            sh "$scripts/wine32-lane.sh" stop "$dir/lane.pid"
        fi
    fi
    if [ -f "$dir/xvfb.pid" ]; then
        kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
        rm -f "$dir/xvfb.pid"
    fi
    rm -rf "$dir/prefix"
    ;;
*)
    echo "usage: $0 setup|run|cleanup <dir> ..." >&2
    exit 2
    ;;
esac
