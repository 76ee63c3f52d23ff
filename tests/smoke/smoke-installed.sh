#!/usr/bin/env bash
# Installs the built program into a temporary prefix, starts it under Xvfb
# with a Chinese label file, waits for its window, takes a screenshot,
# checks the screenshot shows the sheets, and quits through File > Exit.
# Usage: smoke-installed.sh BUILD_DIR LABEL_FILE PROFILE [SCREENSHOT.png]
# PROFILE is a settings file that places the label text inside the labels.
set -euo pipefail
build="$1"
labels="$2"
profile_seed="$3"
screenshot="${4:-$build/smoke-screenshot.png}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "smoke: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
binary="$work/prefix/bin/etikor"
[ -x "$binary" ] || fail "the installed binary is missing"
[ -f "$work/prefix/share/applications/org.etikor.Etikor.desktop" ] || fail "the desktop entry was not installed"

# A fresh profile, never the user's.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
profile="$XDG_CONFIG_HOME/应用程序向导生成的本地应用程序/Etikor.conf"
mkdir -p "$(dirname "$profile")"
cp "$profile_seed" "$profile"

# Xvfb picks a free display and writes its number to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 display <&3 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

cp "$labels" "$work/价签.etk"
"$binary" "$work/价签.etk" >"$work/etikor.log" 2>&1 &
app_pid=$!

window="$(timeout 30 xdotool search --sync --onlyvisible --name '价签.etk - Etikor' | head -n 1)" \
  || fail "no window titled '价签.etk - Etikor' within 30 s: $(cat "$work/etikor.log")"
# Let the first paint finish.
sleep 2
xwd -silent -id "$window" >"$work/window.xwd" || fail "xwd could not capture the window"
python3 "$here/check-screenshot.py" "$work/window.xwd" "$screenshot" || fail "the window looks blank (see $screenshot)"

# Quit the way a user does: File (Alt+F), Exit (X).
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x
for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$app_pid" 2>/dev/null; then
  fail "the program did not quit through File > Exit"
fi
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program exited with status $status: $(cat "$work/etikor.log")"

# A clean close saves the workspace.
grep -q '^ApplicationLook=210' "$profile" || fail "ApplicationLook was not stored"
grep -q '^MainWindowGeometry=' "$profile" || fail "the workspace was not saved at exit"
echo "smoke: window shown, screenshot $screenshot, quit cleanly"
