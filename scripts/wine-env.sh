#!/bin/sh
# The Windows-side test environments. A CTest run makes one prefix (the
# template); every test then runs in an environment of its own made from it:
# a copy of the prefix, an Xvfb screen, a wineserver and (on the 64-bit
# loader) a network namespace with only loopback, so that tests run side by
# side without meeting on a single-instance mutex, the spooler, the desktop,
# the registry or an address.
#   wine-env.sh setup   <dir>          make the template prefix
#   wine-env.sh run     <dir> cmd..    run cmd (a .exe runs under wine) in an
#                                      environment of its own
#   wine-env.sh clone   <dir> <dest>   copy the template prefix to dest
#   wine-env.sh screen  <dir> <folder> start a screen (log and pid in
#                                      folder); prints its display number
#   wine-env.sh screen-stop <dir> <folder>  end that screen
#   wine-env.sh cleanup <dir>          remove the template
# With PANSET_WINE_LANE=wine32 the programs run in the 32-bit lane
# (wine32-lane.sh): the 32-bit loader under emulation, in a lane session of
# the environment's own.
# PANSET_WINE_VERSION names the Windows version Wine reports in the prefix
# (winxp, win2k, win98, vista ...; unset: Wine's default), and
# PANSET_WINE_ARCH the prefix's kind: win64 (the default; 32-bit programs
# run under WOW64 there) or win32 (a 32-bit Windows, made by the 32-bit
# loader: the lane only). PANSET_WINE_TEST names the environment's folder.
#
# A run watches its environment. Under the emulation the wineserver has
# been seen to crash (SIGSEGV, "wineserver crashed" in its log) in about one
# run in a dozen, and a process to lose its line to the server ("wine client
# error:... read: Bad file descriptor", the process ends), either of which
# left the test waiting for its time-out. When the server dies, or a process
# of the run reports a broken line to the server or to its screen, the run
# is stopped at once, said so loudly, and made again once in a fresh
# environment; a test that fails on its own is never run again.
set -eu
scripts=$(cd "$(dirname "$0")" && pwd)
action=$1
# Each CTest run (the parent of these commands) gets a template of its own.
PANSET_WINE_RUN=${PANSET_WINE_RUN:-$PPID}
export PANSET_WINE_RUN
dir_arg=$2
dir=$(realpath -m "$dir_arg")-$PANSET_WINE_RUN
shift 2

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
export WINEARCH=$arch

# An Xvfb screen on a display number it picks itself; prints the number
# once the screen takes clients. $1: the folder for its log and pid.
# The number it picks is free only in its own network namespace (the
# screen finds it through the namespace's abstract sockets and takes no
# lock file), while the socket files in /tmp/.X11-unix are shared by all:
# a screen in a namespace of its own would replace another screen's socket
# file of the same number, and the clients that reach a screen by that file
# (the lane's programs, in the lane's namespace) would meet the wrong
# screen and lose it when that one ends. Such a screen listens on its
# namespace's abstract socket alone (PANSET_WINE_OWN_NET=1 says the screen
# is made in such a namespace).
start_screen() {
    rm -f "$1/display"
    listen="-nolisten tcp"
    if [ "${PANSET_WINE_OWN_NET:-}" = 1 ]; then
        listen="$listen -nolisten unix"
    fi
    # shellcheck disable=SC2086
    setsid Xvfb -displayfd 3 -screen 0 "${2:-1280x1024x24}" $listen \
        3>"$1/display" >"$1/xvfb.log" 2>&1 </dev/null &
    echo $! >"$1/xvfb.pid"
    i=0
    while ! grep -q '^[0-9]' "$1/display" 2>/dev/null; do
        i=$((i + 1))
        if [ $i -gt 300 ] || ! kill -0 "$(cat "$1/xvfb.pid")" 2>/dev/null; then
            echo "wine-env: Xvfb did not start: $(tail -n 3 "$1/xvfb.log")" >&2
            return 1
        fi
        sleep 0.1
    done
    head -n 1 "$1/display"
}

stop_screen() {
    if [ -f "$1/xvfb.pid" ]; then
        kill "$(cat "$1/xvfb.pid")" 2>/dev/null || true
        rm -f "$1/xvfb.pid"
    fi
}

# The screen has no window manager. Wine would wait up to 2 s for one to
# withdraw every window it hides (each busy notice, each dialog); with the
# windows left unmanaged the screen behaves as a desktop without one would.
# Then the Windows version the prefix reports.
configure_prefix() {
    $WINE reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$dir/wineboot.log" 2>&1
    if [ -n "$version" ]; then
        $WINE reg add 'HKCU\Software\Wine' /v Version /d "$version" /f >>"$dir/wineboot.log" 2>&1
    fi
}

# A copy of the template prefix that costs little: the images and data
# files Wine only reads are hard links to the template's; everything a run
# may change in place (the registry files, which Wine rewrites in place when
# they have more than one link, the .ini files, whatever a test writes) is
# a copy of its own.
clone_prefix() {
    from=$1
    to=$2
    rm -rf "$to"
    cp -al "$from" "$to"
    find "$to" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys' \
        -o -iname '*.nls' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.ax' \
        -o -iname '*.tlb' -o -iname '*.ds' -o -iname '*.msstyles' -o -iname '*16' -o -iname '*.vxd' \
        -o -iname '*.com' -o -iname '*.ttf' -o -iname '*.ttc' -o -iname '*.fon' \) \
        -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f"; done' sh {} +
}

# Every process that still runs with this prefix (Wine's own services, a
# program a failed test left), ended.
kill_prefix_processes() {
    prefix=$1
    for p in /proc/[0-9]*; do
        if tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -Fqx "WINEPREFIX=$prefix"; then
            kill -9 "${p#/proc/}" 2>/dev/null || true
        fi
    done
}

# What a process of the run prints when its environment, not the test,
# broke under it: its line to the wineserver or to its screen is gone, or
# the emulator itself died under a 32-bit process (a fault in the program's
# own code is Wine's "Unhandled page fault" instead, and the x86-64 tree
# runs the same tests without the emulator).
environment_fault='^wine client error:\|^XIO: *fatal IO error\|^qemu: uncaught target signal'

# One attempt of a run in the environment folder $1: prints the test's
# output as it comes, returns the test's exit status, or 200 when the
# environment broke under it (the reason in $1/fault).
attempt() {
    env=$1
    shift
    rm -rf "$env/prefix"
    mkdir -p "$env"
    clone_prefix "$dir/prefix" "$env/prefix"
    export WINEPREFIX="$env/prefix"
    display=$(start_screen "$env")
    export DISPLAY=":$display"
    if [ "$lane" = wine32 ]; then
        sh "$scripts/wine32-lane.sh" start "$env/lane.pid"
        export PANSET_WINE32_SESSION="$env/lane.pid"
        set -- sh "$scripts/wine32-lane.sh" run "$@"
    else
        case "$1" in
        *.exe) set -- "$WINE" "$@" ;;
        esac
    fi
    # The server of this environment alone, in the foreground so that its
    # end is seen; the run starts once it takes clients.
    $WINESERVER -f -p </dev/null >"$env/wineserver.log" 2>&1 &
    server=$!
    # The server works in its own folder, where its socket appears.
    i=0
    while [ ! -S "/proc/$server/cwd/socket" ] && kill -0 "$server" 2>/dev/null && [ $i -lt 600 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    status=0
    rm -f "$env/fault"
    if ! kill -0 "$server" 2>/dev/null; then
        echo "the wineserver did not start" >"$env/fault"
        status=200
    else
        # The program writes to a file that is followed here until it ends:
        # Wine's own processes that a run starts (the services, the desktop)
        # inherit its output and live on until the server stops, and a pipe
        # they held would keep the run from ending.
        out="$env/output.txt"
        : >"$out"
        setsid "$@" >"$out" 2>&1 </dev/null &
        pid=$!
        stopped=0
        # (This shell's kill takes no "--": a group is named as -PID.)
        trap 'kill -TERM "-$pid" 2>/dev/null; kill -TERM "$pid" 2>/dev/null; exit 143' HUP INT TERM
        tail -n +1 -s 0.2 --pid="$pid" -f "$out" &
        follower=$!
        while kill -0 "$pid" 2>/dev/null; do
            if ! kill -0 "$server" 2>/dev/null; then
                stopped=1
            elif grep -q "$environment_fault" "$out"; then
                stopped=1
            fi
            if [ $stopped = 1 ]; then
                kill -9 "-$pid" 2>/dev/null || kill -9 "$pid" 2>/dev/null || true
                break
            fi
            sleep 0.5
        done
        wait "$pid" || status=$?
        wait "$follower" || true
        # What broke, also where a process met its end just as the run did.
        grep "$environment_fault" "$out" | head -n 3 >>"$env/fault" || true
        # A persistent server outlives every run: gone now, it died.
        if ! kill -0 "$server" 2>/dev/null; then
            echo "the wineserver died" >>"$env/fault"
        fi
        # A run stopped here, or one that failed while its environment
        # broke, is the environment's doing.
        if [ $stopped = 1 ] || { [ $status -ne 0 ] && [ -s "$env/fault" ]; }; then
            status=200
        fi
        trap - HUP INT TERM
    fi
    if kill -0 "$server" 2>/dev/null; then
        $WINESERVER -k 2>/dev/null || true
        i=0
        while kill -0 "$server" 2>/dev/null && [ $i -lt 100 ]; do
            sleep 0.1
            i=$((i + 1))
        done
        kill -9 "$server" 2>/dev/null || true
    fi
    wait "$server" 2>/dev/null || true
    kill_prefix_processes "$WINEPREFIX"
    if [ "$lane" = wine32 ]; then
        sh "$scripts/wine32-lane.sh" stop "$env/lane.pid"
        unset PANSET_WINE32_SESSION
    fi
    stop_screen "$env"
    rm -rf "$env/prefix"
    return $status
}

# The template's registry holds what configure_prefix set. Under the
# emulation a set-up has been seen to crash half way (a process of it
# "stack smashing detected", qemu's SIGSEGV) and still end well, leaving a
# prefix that reported another Windows version to every test of its row.
prefix_configured() {
    reg="$dir/prefix/user.reg"
    grep -q '^"Managed"="N"' "$reg" 2>/dev/null &&
        { [ -z "$version" ] || grep -q "^\"Version\"=\"$version\"" "$reg"; }
}

case "$action" in
setup)
    # Made again once when it failed or lacks its settings.
    tries=1
    while :; do
        status=0
        sh "$0" setup-once "$dir_arg" || status=$?
        if [ $status -eq 0 ] && prefix_configured; then
            exit 0
        fi
        echo "########################################################################"
        echo "wine-env: THE PREFIX WAS NOT MADE AS ASKED (set-up exit status $status)"
        if [ $status -eq 0 ]; then
            echo "wine-env: its registry lacks Managed=N${version:+ or Version=$version}"
        fi
        echo "wine-env: the end of its set-up log:"
        tail -n 15 "$dir/wineboot.log" 2>/dev/null | sed 's/^/    /' || true
        if [ $tries -ge 2 ]; then
            echo "wine-env: made again, it failed again"
            echo "########################################################################"
            exit 1
        fi
        echo "wine-env: it is made again"
        echo "########################################################################"
        tries=$((tries + 1))
    done
    ;;
setup-once)
    # Internal: one attempt of the set-up.
    rm -rf "$dir"
    mkdir -p "$dir"
    export WINEPREFIX="$dir/prefix"
    display=$(start_screen "$dir")
    export DISPLAY=":$display"
    if [ "$lane" = wine32 ]; then
        sh "$scripts/wine32-lane.sh" start "$dir/lane.pid"
        export PANSET_WINE32_SESSION="$dir/lane.pid"
        mkdir -p "$WINEPREFIX"
        $WINESERVER -p </dev/null >"$dir/wineserver.log" 2>&1
        timeout 500 $WINE wineboot -i >"$dir/wineboot.log" 2>&1
        configure_prefix
        # The 32-bit side of the prefix answers.
        rc=0
        timeout 120 sh "$scripts/wine32-lane.sh" run wine cmd /c exit 7 >>"$dir/wineboot.log" 2>&1 ||
            rc=$?
        $WINESERVER -k 2>/dev/null || true
        timeout 60 $WINESERVER -w 2>/dev/null || true
        sh "$scripts/wine32-lane.sh" stop "$dir/lane.pid"
        stop_screen "$dir"
        if [ $rc -ne 7 ]; then
            echo "the 32-bit loader does not run in the lane (exit code $rc)" >&2
            exit 1
        fi
        echo "prefix of the 32-bit lane ready in $dir"
        exit 0
    fi
    timeout 300 "$WINE" wineboot -i >"$dir/wineboot.log" 2>&1
    configure_prefix
    timeout 120 "$WINESERVER" -w
    stop_screen "$dir"
    echo "prefix ready in $dir"
    ;;
run)
    [ -d "$dir/prefix" ] || { echo "wine-env: no prefix in $dir (setup first)" >&2; exit 1; }
    mkdir -p "$dir/runs"
    name=${PANSET_WINE_TEST:-$(basename "$1" .exe)}
    env=$(mktemp -d "$dir/runs/$name.XXXXXX")
    tries=1
    while :; do
        status=0
        if [ "$lane" != wine32 ] && [ "$(id -u)" = 0 ]; then
            # A network namespace of the environment's own with only
            # loopback: the servers a test starts meet no other test's.
            # Wine's sockets live in the wineserver, so it runs in there as
            # well. (A lane session is a network namespace of its own.)
            PANSET_WINE_ENV_DIR=$env PANSET_WINE_OWN_NET=1 unshare --net sh -c \
                'ip link set lo up && exec sh "$0" attempt-here "$@"' "$0" "$dir_arg" "$@" ||
                status=$?
        else
            PANSET_WINE_ENV_DIR=$env sh "$0" attempt-here "$dir_arg" "$@" || status=$?
        fi
        [ $status -eq 200 ] || break
        echo "########################################################################"
        echo "wine-env: THE ENVIRONMENT BROKE UNDER THE TEST (not the test's doing):"
        sed 's/^/    /' "$env/fault" 2>/dev/null || true
        echo "wine-env: the wineserver's log ($env/wineserver.log.$tries):"
        sed 's/^/    /' "$env/wineserver.log" 2>/dev/null || true
        mv "$env/wineserver.log" "$env/wineserver.log.$tries" 2>/dev/null || true
        if [ $tries -ge 2 ]; then
            echo "wine-env: it broke again in a fresh environment: the test fails"
            echo "########################################################################"
            exit 1
        fi
        echo "wine-env: the environment is made again and the test runs once more"
        echo "########################################################################"
        tries=$((tries + 1))
    done
    if [ $status -eq 0 ]; then
        rm -rf "$env"
    else
        echo "wine-env: the environment's logs are in $env"
    fi
    exit $status
    ;;
attempt-here)
    # Internal: one attempt in PANSET_WINE_ENV_DIR, inside the namespace.
    attempt "$PANSET_WINE_ENV_DIR" "$@"
    ;;
clone)
    clone_prefix "$dir/prefix" "$1"
    ;;
screen)
    # A screen for a test that runs Wine itself: its log and pid in the
    # folder $1; prints the display number. Made in a network namespace of
    # the test's own, it needs PANSET_WINE_OWN_NET=1 (see start_screen).
    start_screen "$1" 640x480x24
    ;;
screen-stop)
    stop_screen "$1"
    ;;
cleanup)
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 setup|run|clone|screen|screen-stop|cleanup <dir> ..." >&2
    exit 2
    ;;
esac
