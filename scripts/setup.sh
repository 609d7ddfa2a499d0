#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and run Memoral.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n
  libxml2-dev libxml2-utils
  # The imports: Anki's packages are zip archives of SQLite collections (libsqlite3-dev
  # below), some zstd-compressed.
  libzip-dev libzstd-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core desktop-file-utils
  # The quiz asks the X server about the active window and the user's idle time.
  libx11-dev libxss-dev
  # The tests and the run check that drive the real windows on a private X server: real
  # input and the server's state, a window manager, a tray host and a private session bus.
  xvfb xauth openbox trayer xdotool x11-utils imagemagick dbus dbus-x11 dbus-daemon
  libxcb1-dev libxcb-xtest0-dev
  # The tray and window-manager tests on a real Xfce desktop: xfce4-panel (a StatusNotifier
  # host, its settings in xfconf) and xfwm4 (a second window manager, with its own rules for
  # focus); gdbus waits for the panel's name on the bus.
  xfce4-panel xfconf xfwm4 libglib2.0-bin
  # The print tests read the printed PDF files back (pdftotext, pdfimages).
  poppler-utils
  # Printing asks CUPS for a printer's resolution and what became of a job; the print
  # tests run a private CUPS server of their own (cupsd, lpadmin, cupsreject, cupsdisable).
  libcups2-dev cups-daemon cups-client
  # The learning history.
  libsqlite3-dev
  # The partner checks: KWordQuiz loads our KVTML export (its editor's cells read back
  # through the clipboard).
  kwordquiz xclip
)
# The scheduler's check against the reference FSRS (tests/fsrs/) runs it on Node.js and
# installs it with npm, and so do the partner checks of the Anki imports (tests/partners/).
# A Node.js from elsewhere brings its own npm and must not be replaced.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi
# The fuzzers (scripts/fuzz.sh): clang and the runtime libFuzzer links with. CI always
# fuzzes, so it always installs them.
if [[ "${MEMORAL_WITH_CLANG:-0}" == 1 || "${CI:-}" == true ]]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
