#!/usr/bin/env bash
# The program's command line: --help and --version answer without a display,
# usage errors exit with status 2, and a file that is no catalogue, named at
# start, brings the read error box once the window shows.
# Usage: cmdline_test.sh PROGRAM
set -u
prog=$(readlink -f "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
display="$(cd "$(dirname "$0")/.." && pwd)/display.sh"
cd "$dir"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Runs the program with no display at all; sets status, out.txt, err.txt.
# It speaks English unless LANG says otherwise.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=${LANG_RUN:-C.UTF-8} \
  "$prog" "$@" >out.txt 2>err.txt; status=$?; }

for help in --help -h; do
  run "$help"
  [ "$status" = 0 ] || fail "$help exited $status: $(cat err.txt)"
  grep -q '^Usage: tarsenio .*--version.*\[CATALOGUE.dat\]' out.txt || fail "$help printed: $(cat out.txt)"
  [ -s err.txt ] && fail "$help wrote to standard error: $(cat err.txt)"
done

run --version
[ "$status" = 0 ] || fail "--version exited $status"
[ "$(cat out.txt)" = "Tarsenio 0.5.0" ] || fail "--version printed: $(cat out.txt)"

run --help
usage=$(cat out.txt)
check_usage_error() { # expected text in the error line, then the arguments
  local want=$1; shift
  run "$@"
  [ "$status" = 2 ] || fail "$* exited $status, expected 2"
  [ -s out.txt ] && fail "$* wrote to standard output: $(cat out.txt)"
  local first; first=$(head -n 1 err.txt)
  case "$first" in
    "tarsenio: "*"$want"*) ;;
    *) fail "$*: the error line is: $first" ;;
  esac
  # One line, then the usage and nothing else.
  [ "$(tail -n +2 err.txt)" = "$usage" ] || fail "$*: after the error line: $(tail -n +2 err.txt)"
}
check_usage_error "bogus" --bogus
check_usage_error "b.dat" a.dat b.dat
check_usage_error "bogus" --bogus a.dat b.dat -x   # several faults, one line

# In Italian: the program's texts from its catalogue, the parser's from the
# toolkit's (wx3.2-i18n).
LANG_RUN=it_IT.UTF-8 run --help
[ "$(head -n 1 out.txt)" = "Tarsenio: un catalogo di piante carnivore. Apre CATALOGO.dat, se indicato, appena si mostra la finestra." ] &&
  grep -q '^Utilizzo: tarsenio .*--version.*\[CATALOGO.dat\]' out.txt &&
  grep -qx $'  -h, --help\tmostra questo aiuto ed esce' out.txt || fail "--help in Italian printed: $(cat out.txt)"
LANG_RUN=it_IT.UTF-8 run --bogus
[ "$(head -n 1 err.txt)" = "tarsenio: Opzione lunga 'bogus' sconosciuta" ] || fail "--bogus in Italian: $(cat err.txt)"

# Without a display a catalogue to open is not a usage error: the toolkit
# says it cannot start, as it does with no argument.
run a.dat
[ "$status" != 0 ] && [ "$status" != 2 ] || fail "a.dat without display exited $status"

# Under Xvfb: a file that is no catalogue, named relative to the working
# folder, brings the box "Apri..." shows for it (in Italian or, on an
# English system, in English); the window stays.
echo "not a catalogue" > notes.txt
cat > gui.sh <<'INNER'
#!/usr/bin/env bash
set -u
"$1" notes.txt 2>app.log & pid=$!
found=
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -qE '"(Errore di lettura|Read error)"'; then found=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
xwininfo -root -tree 2>/dev/null | grep -q '"Lunerba"' || { echo "no main window"; found=; }
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
[ -n "$found" ] || { echo "no box \"Errore di lettura\""; cat app.log; exit 1; }
INNER
bash "$display" env GDK_BACKEND=x11 bash gui.sh "$prog" || fail "box for a file that is no catalogue"

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "command line: all checks passed"
