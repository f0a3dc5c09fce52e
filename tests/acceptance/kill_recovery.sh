#!/usr/bin/env bash
# The program killed (kill -9) at random moments while plants are added and
# renamed; started again, "Recupera" and "Salva" give back every change made
# more than two seconds before the kill, and no file is ever left broken:
# not the catalogue, not the recovery copy.
source "$(dirname "$0")/lib.sh"

RUNS=20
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
  vanish "Dettaglio Pianta"
}
quick_new() {
  local dlg
  xdotool windowfocus --sync "$MAIN" key ctrl+n
  dlg=$(appear "Dettaglio Pianta") || return 1
  fill_name "$dlg" "$1" "Tab Down Down Down Down Down"
}
quick_rename() {
  local dlg
  xdotool mousemove --window "$MAIN" $ROW_X $(($(row_y "$1") + MENU_BAR)) click 1
  xdotool mousemove --window "$MAIN" ${BTN_MOD% *} $((${BTN_MOD#* } + MENU_BAR)) click 1
  dlg=$(appear "Dettaglio Pianta") || return 1
  fill_name "$dlg" "$2"
}

# work RUN: changes until told to stop, each logged once tried, with the
# time it was over: "TIME add - NAME" or "TIME rename OLD NEW". At most nine
# plants, so every row stays in view.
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
      echo "$(now) add - $name"
      plants+=("$name")
    else
      row=$((RANDOM % ${#plants[@]}))
      quick_rename "$row" "$name" && ok=1
      echo "$(now) rename ${plants[row]} $name"
      plants[row]=$name
    fi
    [ $ok = 1 ] || break
  done
}

# count_kept LOG KILLTIME: how many of the run's changes were older than two
# seconds at the kill, and how many of those the saved catalogue holds: the
# name a change gave, or one a later rename of it gave, and not the name a
# rename took away.
count_kept() {
  names "$cat" | awk -v kill="$2" '
    FNR == NR { have[$0] = 1; next }
    { time[FNR] = $1; kind[FNR] = $2; old[FNR] = $3; new[FNR] = $4; n = FNR
      if ($2 == "rename") next_name[$3] = $4 }
    END {
      for (i = 1; i <= n; i++) {
        if (kill - time[i] <= 2) continue
        req++
        x = new[i]
        while (!(x in have) && (x in next_name)) x = next_name[x]
        if ((x in have) && !(kind[i] == "rename" && (old[i] in have))) ok++
        else printf "lost: %s %s %s %s\n", time[i], kind[i], old[i], new[i] > "/dev/stderr"
      }
      print req + 0, ok + 0
    }' - "$1"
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
    keys ctrl+s
    checked "$cat" "saved after recovery"
  fi
  sleep 0.3
}

for run in $(seq "$RUNS"); do
  start_recovered
  if [ "$run" -gt 1 ]; then
    read -r req ok < <(count_kept "$WORK/run$((run - 1)).log" "$kill_time")
    required=$((required + req)) kept=$((kept + ok))
  fi
  rm -f "$WORK/stop"
  work "$run" >"$WORK/run$run.log" 2>/dev/null &
  worker=$!
  # 0 to 5 s of work: the moments before the first copy, and changes well
  # older than two seconds.
  sleep "$((RANDOM % 5)).$((RANDOM % 10))"
  kill_time=$(now)
  kill -9 "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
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
read -r req ok < <(count_kept "$WORK/run$RUNS.log" "$kill_time")
required=$((required + req)) kept=$((kept + ok))
focus "$MAIN"
keys ctrl+w
wait_exit

echo "$NAME: $RUNS runs, $required changes required, $kept kept, $broken broken files"
[ "$broken" = 0 ] || fail "$broken broken files"
[ "$kept" = "$required" ] || fail "$((required - kept)) of $required changes lost"
[ "$required" -gt 0 ] || fail "no change was old enough at a kill to prove anything"
pass
