#!/usr/bin/env bash
# display.sh COMMAND...: runs COMMAND on a virtual X display of its own
# (1280x1024, 24 bits). The server picks a free display number itself and
# tells it, so tests started together never meet on one display, as two
# `xvfb-run -a` started at once can (one then lacks the other's cookie).
set -u
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
stop() { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"; }
for _ in $(seq 300); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$dir/log" >&2; stop; echo "display.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$dir/display" ] || { stop; echo "display.sh: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$dir/display")"
unset XAUTHORITY
"$@"
status=$?
stop
exit "$status"
