#!/usr/bin/env bash
# Installs what the browser build and its tests need, when missing: Debian's
# emscripten, chromium, tcl (SQLite's amalgamation is made with it) and
# fonttools (the CJK font is cut down to the characters the game shows); then
# SQLite's source from Debian's source package, pinned, unpacked once into
# build-web/cache/; then the tests' pinned npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."
CACHE=build-web/cache
SQLITE_SRC_VERSION=3.40.1-2+deb12u2
WEB_PACKAGES=(emscripten chromium tcl fonttools dpkg-dev nodejs npm xz-utils)

missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm may come from elsewhere than Debian; a working pair will do.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs/}")
  missing=("${missing[@]/npm/}")
fi
read -ra missing <<<"${missing[*]}"

as_root() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing for the browser build. Run as root: $*" >&2
    exit 1
  fi
  "$@"
}

# apt-get waits out another install holding the lock instead of failing.
APT=(apt-get -o DPkg::Lock::Timeout=600)

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root "${APT[@]}" update -qq
  as_root "${APT[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$CACHE"
if [[ ! -f $CACHE/sqlite3/sqlite3.c ]]; then
  # The source package comes from the same archive the machine installs from.
  SRC_LIST=/etc/apt/sources.list.d/quorvane-deb-src.sources
  if ! apt-cache showsrc sqlite3 2>/dev/null | grep -q "^Version: $SQLITE_SRC_VERSION$"; then
    if [[ ! -f $SRC_LIST ]]; then
      uri=$(grep -h -m1 '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | awk '{print $2}')
      [[ -n $uri ]] || uri=http://deb.debian.org/debian
      as_root tee "$SRC_LIST" >/dev/null <<SRC
Types: deb-src
URIs: $uri
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    fi
    as_root "${APT[@]}" update -qq
  fi
  rm -rf "$CACHE/sqlite-src" && mkdir -p "$CACHE/sqlite-src"
  (cd "$CACHE/sqlite-src" && apt-get source -qq "sqlite3=$SQLITE_SRC_VERSION" >/dev/null)
  dir=$(find "$CACHE/sqlite-src" -maxdepth 1 -mindepth 1 -type d -name 'sqlite3-*' | head -1)
  # The single-file source; configure only has to find tclsh for it.
  (cd "$dir" && ./configure -q >/dev/null && make -s sqlite3.c >/dev/null)
  mkdir -p "$CACHE/sqlite3"
  cp "$dir/sqlite3.c" "$dir/sqlite3.h" "$CACHE/sqlite3/"
  rm -rf "$CACHE/sqlite-src"
fi

if [[ ! -d tests/web/node_modules/puppeteer-core ]]; then
  # The browser is Debian's chromium: nothing is downloaded besides the package.
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
