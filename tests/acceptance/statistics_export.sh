#!/usr/bin/env bash
# "Statistiche..." from the File menu: a statistic picked from its list,
# its table saved as CSV and its chart as PNG through GTK's own chooser; a
# plant added in the main window while it stays open shows in its counts;
# the program ends with its main window while the statistics are open.
source "$(dirname "$0")/lib.sh"

cat >"$WORK/t.csv" <<'CSV'
Nome,Genere,Condizione,DataAcq,Provenienza,Luogo,Stato,Prezzo
Uno,Drosera,Buona,2024-05-01,Vivaio A,Serra,In collezione,12.50
Due,Drosera,Ottima,2022-03-10,,Serra,Morta,8.00
Tre,Nepenthes,Buona,2024-07-07,Vivaio A,"Serra, bancale 2",Venduta,30.00
Quattro,Nepenthes,Buona,2026-01-01,Vivaio B,Terrario,Desiderata,50.00
Cinque,Sarracenia,Discreta,2023-01-02,Mercatino,Serra,In collezione,4.00
CSV
"$DAT" import "$WORK/t.csv" -o "$WORK/piante.dat" >/dev/null 2>&1 || fail "fixture not imported"

start_app "$WORK/piante.dat"
file_menu 11
stats=$(wait_window "Statistiche" "$APP_PID")
# The choice of statistic, top left: its menu opens with the current one
# under the pointer, so two Downs take the third, "Piante per luogo".
click "$stats" 150 22
keys Down Down Return
sleep 0.5
import -window "$stats" "$ARTIFACTS/$NAME.png" 2>/dev/null || true

csv="$WORK/luoghi.csv"
focus "$stats"
keys alt+c
written "$csv" choose_file "Esporta la tabella" "$WORK/luoghi"
want=$'Luogo,Piante\r\nSerra,3\r\n"Serra, bancale 2",1\r\nTerrario,1\r'
[ "$(cat "$csv")" = "$want" ] || fail "the CSV holds:
$(cat -A "$csv")"

png="$WORK/luoghi.png"
focus "$stats"
keys alt+p
written "$png" choose_file "Esporta il grafico" "$WORK/luoghi"
cp "$png" "$ARTIFACTS/$NAME-chart.png"
# Three bars: 40 above them, 24 each and 34 below.
size=$(identify -format '%m %wx%h' "$png" 2>/dev/null) || fail "the PNG is not a picture"
[ "$size" = "PNG 560x146" ] || fail "the picture is $size"
# Its pixels are the chart's: the bars' colour is there.
colours=$(convert "$png" -format %c histogram:info:- | grep -c -i '2F6F8F' || true)
[ "$colours" -ge 1 ] || fail "no bar in the picture"

# A plant added in the main window, which has no location: the open
# statistic counts it at once.
focus "$MAIN"
keys ctrl+n
dlg=$(wait_window "Dettaglio Pianta")
click "$dlg" $DLG_NOME
type_text "Sette"
keys Tab Down Down Down Down Down
click "$dlg" $DLG_OK
wait_gone "Dettaglio Pianta"
sleep 0.5
import -window "$stats" "$ARTIFACTS/$NAME-after.png" 2>/dev/null || true
csv="$WORK/luoghi-dopo.csv"
focus "$stats"
keys alt+c
written "$csv" choose_file "Esporta la tabella" "$csv"
want=$'Luogo,Piante\r\nSerra,3\r\n(nessuno),1\r\n"Serra, bancale 2",1\r\nTerrario,1\r'
[ "$(cat "$csv")" = "$want" ] || fail "after the new plant the CSV holds:
$(cat -A "$csv")"

# Escape closes it; opened again, it goes with the main window.
focus "$stats"
keys Escape
wait_gone "Statistiche"
file_menu 11
wait_window "Statistiche" "$APP_PID" >/dev/null
focus "$MAIN"
keys ctrl+w
box=$(wait_window "Salvataggio" "$APP_PID")
focus "$box"
keys alt+n space # "No": the mnemonic only moves the focus there
wait_exit
pass
