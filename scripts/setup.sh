#!/bin/sh
# Installs what the build, the tests and the try-it-out run need, from
# Debian's packages. Quick when everything is already there.
set -eu

packages="cmake make g++ clang libclang-rt-14-dev g++-mingw-w64-i686 binutils-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 \
libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev libboost-context1.81-dev clang-format xvfb imagemagick \
wine wine32:i386 wine64 iproute2 procps python3 file \
fp-utils nsis python3-chm help2man chromium cups libcups2-dev ansible-core"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "setup: installing$missing"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq $missing >/dev/null
