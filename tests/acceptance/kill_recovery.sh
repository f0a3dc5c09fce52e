#!/usr/bin/env bash
# The program killed (kill -9) at random moments while plants are added and
# renamed; started again, "Recupera" and "Salva" give back every change the
# recovery copy says it holds (made before the time it gives), and every
# change older than the promised two seconds, give or take a busy machine;
# no file is ever left broken: not the catalogue, not the recovery copy.
source "$(dirname "$0")/lib.sh"

RUNS=20
# A copy goes at most two seconds after a change; a loaded machine may
# delay the program's timer by this much more.
PROMISE=2 LOAD_MARGIN=3
rec() { echo "$1|Drosera|capensis||||Buona|15/04/09|15/04/09|15/04/09||||pi.jpg|pi.jpg|pi.jpg"; }
cat="$WORK/piante.dat"
write_catalogue "$cat" "$(rec P1)" "$(rec P2)" "$(rec P3)"
recovery="$XDG_DATA_HOME/tarsenio/recovery"
broken=0 required=0 kept=0

checked() {
  "$DAT" check "$1" >/dev/null 2>&1 && return 0
  echo "broken: $1 ($2)" >&2
  broken=$((broken + 1))
}

# Quicker than the shared steps, so that changes pile up within a run.
now() { date +%s.%N; }
appear() {
  local id
  for _ in $(seq 60); do
    id=$(xdotool search --onlyvisible --all --pid "$APP_PID" --name "^$1\$" 2>/dev/null | tail -n 1 || true)
    [ -n "$id" ] && { sleep 0.25; echo "$id"; return 0; }
    kill -0 "$APP_PID" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
vanish() {
  for _ in $(seq 60); do
    xdotool search --onlyvisible --all --pid "$APP_PID" --name "^$1\$" >/dev/null 2>&1 || return 0
    kill -0 "$APP_PID" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
fill_name() { # DIALOG NAME [KEYS]: the name typed, the keys, OK
  xdotool mousemove --window "$1" $DLG_NOME click 1 key ctrl+a type --delay 8 "$2"
  [ -z "${3:-}" ] || xdotool key --delay 15 $3
  xdotool mousemove --window "$1" $DLG_OK click 1
  vanish "Dettaglio Pianta" || return 1
  # The main window takes input again a moment after the dialog is gone:
  # a click sent sooner is dropped.
  sleep 0.15
}
quick_new() {
  local dlg
  xdotool windowfocus --sync "$MAIN" key ctrl+n
  dlg=$(appear "Dettaglio Pianta") || return 1
  fill_name "$dlg" "$1" "Tab Down Down Down Down Down"
}
# A double click opens the row it falls on, or nothing: a row click and
# "Modifica" would edit the plant selected before when the row click is
# lost on a busy machine, and the log would name the wrong plant.
quick_rename() {
  local dlg
  xdotool mousemove --window "$MAIN" $ROW_X $(($(row_y "$1") + MENU_BAR)) click --repeat 2 --delay 80 1
  dlg=$(appear "Dettaglio Pianta") || return 1
  fill_name "$dlg" "$2"
}

# work RUN: changes until told to stop, each logged once tried, with the
# time it was over and whether its dialog was seen to close: "TIME add - NAME
# OK" or "TIME rename OLD NEW OK", OK 1 or 0. At most nine plants, so every
# row stays in view.
work() {
  local k=0 row ok
  local -a plants
  mapfile -t plants < <(names "$cat")
  while [ ! -e "$WORK/stop" ]; do
    k=$((k + 1))
    local name="R$1c$k"
    ok=0
    if [ ${#plants[@]} -lt 9 ] && [ $((k % 2)) = 1 ]; then
      quick_new "$name" && ok=1
      echo "$(now) add - $name $ok"
      plants+=("$name")
    else
      row=$((RANDOM % ${#plants[@]}))
      quick_rename "$row" "$name" && ok=1
      echo "$(now) rename ${plants[row]} $name $ok"
      plants[row]=$name
    fi
    [ $ok = 1 ] || break
  done
}

# copy_time PID: the time, in seconds since 1970, that the recovery copy of
# the process PID gives for itself (whole seconds, as it writes them); 0 when
# that process left no copy.
copy_time() {
  local description when
  description=$(grep -lx "pid=$1" "$recovery"/*.txt 2>/dev/null | head -n 1 || true)
  [ -n "$description" ] || { echo 0; return; }
  when=$(sed -n 's/^time=//p' "$description")
  date -d "$when" +%s || fail "no time in $description: $(cat "$description")"
}

# count_kept NAMES LOG KILLTIME COPYTIME: how many of the run's changes had
# to be kept, and how many of those the saved catalogue (its names in the
# file NAMES) holds: the name a change gave, or one a later rename of it
# gave, and not the name a rename took away. A change had to be kept when it
# was over a second before the copy's own time (a second for the copy's
# whole seconds and for a dialog's closing seen late), or older at the kill
# than the promise and its margin; never one whose dialog was not seen to
# close. Times have a decimal point, which awk reads only in the C locale.
count_kept() {
  LC_ALL=C awk -v kill="$3" -v copy="$4" -v limit="$((PROMISE + LOAD_MARGIN))" '
    FILENAME == ARGV[1] { have[$0] = 1; next }
    { time[FNR] = $1; kind[FNR] = $2; old[FNR] = $3; new[FNR] = $4; done[FNR] = $5; n = FNR
      if ($2 == "rename") next_name[$3] = $4 }
    END {
      for (i = 1; i <= n; i++) {
        if (done[i] != 1 || !(time[i] < copy - 1 || kill - time[i] > limit)) continue
        req++
        x = new[i]
        while (!(x in have) && (x in next_name)) x = next_name[x]
        if ((x in have) && !(kind[i] == "rename" && (old[i] in have))) ok++
        else printf "lost: %s %s %s %s (copy %s, kill %s)\n", time[i], kind[i], old[i], new[i], copy, kill > "/dev/stderr"
      }
      print req + 0, ok + 0
    }' "$1" "$2"
}

# tally LOG: the changes of that run that had to be kept, and those kept,
# added to the totals.
tally() {
  local counts
  names "$cat" >"$WORK/names.txt" || fail "no plants read from $cat"
  counts=$(count_kept "$WORK/names.txt" "$1" "$kill_time" "$copy_at")
  # What a run that lost changes did, to tell the program's fault from the
  # test's.
  if [[ $counts =~ ^([0-9]+)\ ([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" != "${BASH_REMATCH[2]}" ]; then
    sed 's/^/  log: /' "$1" >&2
    sed 's/^/  kept: /' "$WORK/names.txt" >&2
  fi
  [[ $counts =~ ^[0-9]+\ [0-9]+$ ]] || fail "the changes of $1 were not counted: $counts"
  required=$((required + ${counts% *})) kept=$((kept + ${counts#* }))
}

# start_recovered: the program started again; a copy left by the one killed
# is taken back and saved over the catalogue it came from.
start_recovered() {
  local copy
  copy=$(ls "$recovery"/*.txt 2>/dev/null | head -n 1 || true)
  start_app "$cat"
  if [ -n "$copy" ]; then
    local box
    box=$(wait_window "Recupero" "$APP_PID")
    [ -e "$ARTIFACTS/$NAME-box.png" ] || import -window "$box" "$ARTIFACTS/$NAME-box.png" 2>/dev/null || true
    focus "$box"
    keys Return # "Recupera"
    wait_gone "Recupero"
    focus "$MAIN"
    written "$cat" keys ctrl+s
    checked "$cat" "saved after recovery"
  fi
  sleep 0.3
}

for run in $(seq "$RUNS"); do
  start_recovered
  if [ "$run" -gt 1 ]; then tally "$WORK/run$((run - 1)).log"; fi
  rm -f "$WORK/stop"
  work "$run" >"$WORK/run$run.log" 2>/dev/null &
  worker=$!
  # 0 to 7 s of work: the moments before the first copy, and changes well
  # older than the promise and its margin.
  sleep "$((RANDOM % 7)).$((RANDOM % 10))"
  kill_time=$(now)
  kill -9 "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  copy_at=$(copy_time "$APP_PID")
  APP_PID=""
  touch "$WORK/stop"
  wait "$worker" || true
  xdotool keyup ctrl shift alt 2>/dev/null || true
  checked "$cat" "after kill $run"
  for description in "$recovery"/*.txt; do
    [ -e "$description" ] || continue
    data=$(sed -n 's/^data=//p' "$description")
    case "$data" in /*) ;; *) data="$recovery/$data" ;; esac
    checked "$data" "recovery copy after kill $run"
  done
done
start_recovered
tally "$WORK/run$RUNS.log"
focus "$MAIN"
keys ctrl+w
wait_exit

echo "$NAME: $RUNS runs, $required changes required, $kept kept, $broken broken files"
[ "$broken" = 0 ] || fail "$broken broken files"
[ "$kept" = "$required" ] || fail "$((required - kept)) of $required changes lost"
[ "$required" -gt 0 ] || fail "no change was old enough at a kill to prove anything"
# Every copy was taken back and saved, and the last session closed saved.
left=$(ls -A "$recovery" 2>/dev/null || true)
[ -z "$left" ] || fail "the recovery folder is not empty: $left"
pass
