#!/usr/bin/env bash
# tarsenio-dat end to end: exit codes, byte-for-byte round trips through CSV
# and JSON, refusal of bad input without touching the output.
set -u
tool=$1
data=$(cd "$2" && pwd) # tests/data
source "$(dirname "$0")/clilib.sh"

# The 142-byte catalogue of one plant (D1, Drosera capensis, 15/04/09).
s() { printf "$(printf '\\%03o' ${#1} 0 0 0)%s" "$1"; }
{ s TRSave; printf '\003\000\000\000'
  s D1; s Drosera; s capensis; s ""; s ""; s ""; s Buona
  s 15/04/09; s 15/04/09; s 15/04/09; s ""; s ""; s ""; s pi.jpg; s pi.jpg; s pi.jpg
} > one.dat
[ "$(stat -c %s one.dat)" = 142 ] || fail "fixture is not 142 bytes"

# A richer catalogue made by the tool itself, with ";" and a line break.
printf 'Genere;Nome;Osserv;DataAcq;DataAgg;DataRinvaso\r\nNepenthes;N1;"riga 1\nriga 2; con ""virgolette"", à è ×";2031-05-06;1925-01-02;2024-02-29\r\n' > in.csv
expect_status 0 "$tool" import in.csv -o many.dat

for cat in one.dat many.dat; do
  for fmt in csv json; do
    expect_status 0 "$tool" export "$cat" --format "$fmt" -o "t.$fmt"
    expect_status 0 "$tool" import "t.$fmt" -o back.dat
    cmp -s "$cat" back.dat || fail "$cat through $fmt is not the same file"
  done
  expect_status 0 "$tool" export "$cat" --separator ';' -o t.csv
  expect_status 0 "$tool" import t.csv -o back.dat
  cmp -s "$cat" back.dat || fail "$cat through CSV with ';' is not the same file"
done

# The tables of the test catalogues, byte for byte as they have always been
# written: formulas, quotes, separators, line breaks, control characters,
# undefined code-page bytes, unset and bad dates, versions 1 and 2.
# Every catalogue has its three tables; the one of formulas has its --raw
# table too. A known table that is missing fails, as a wrong one does.
for cat in "$data"/catalogues/{worked-example,version1,version2,odd-bytes-and-dates}.dat \
           "$data"/tables/exchange-cases.dat; do
  name=$(basename "$cat" .dat)
  variants=(".csv:" ".semicolon.csv:--separator ;" ".json:--format json")
  [ "$name" = exchange-cases ] && variants+=(".raw.csv:--raw")
  for variant in "${variants[@]}"; do
    want="$data/tables/$name${variant%%:*}"
    [ -e "$want" ] || { fail "no known table $want"; continue; }
    "$tool" export "$cat" ${variant#*:} > got 2>/dev/null
    cmp -s got "$want" || fail "export of $name${variant%%:*} differs from the known table"
  done
done
for variant in ".csv:" ".semicolon.csv:" ".json:" ".raw.csv:--raw"; do
  expect_status 0 "$tool" import "$data/tables/exchange-cases${variant%%:*}" ${variant#*:} -o back.dat
  cmp -s back.dat "$data/tables/exchange-cases.dat" || fail "exchange-cases${variant%%:*} imports to another file"
done

# Empty date cells stay unset, as the catalogue holds them: the table comes
# back byte for byte, with no date anybody did not enter.
keys='Nome,Genere,Specie,Sottospecie,Varieta,Dimensioni,Condizione,DataAcq,DataAgg,DataRinvaso,Provenienza,Substrato,Osserv,PathFoto1,PathFoto2,PathFoto3'
printf '%s\r\nA,,,,,,Buona,,2009-04-15,,,,,pi.jpg,pi.jpg,pi.jpg\r\nB,,,,,,,,,,,,,,,\r\n' "$keys" > empty-dates.csv
expect_status 0 "$tool" import empty-dates.csv -o empty-dates.dat
expect_status 0 "$tool" export empty-dates.dat -o back.csv
cmp -s empty-dates.csv back.csv || fail "empty dates did not come back: $(cat back.csv)"
expect_status 0 "$tool" check empty-dates.dat

# A year 0000 is no date: check says so, as for any date text that is none.
{ s TRSave; printf '\003\000\000\000'
  s Z; s ""; s ""; s ""; s ""; s ""; s ""; s 01/01/0000; s ""; s ""; s ""; s ""; s ""; s ""; s ""; s ""
} > year0.dat
expect_status 1 "$tool" check year0.dat
grep -q 'field DataAcq: "01/01/0000"' out.txt || fail "check of a year 0000: $(cat out.txt)"

"$tool" export one.dat > stdout.csv || fail "export to standard output"
grep -q '^D1,Drosera,capensis,,,,Buona,2009-04-15,2009-04-15,2009-04-15,,,,pi.jpg,pi.jpg,pi.jpg' stdout.csv \
  || fail "export to standard output: $(cat stdout.csv)"

expect_status 0 "$tool" check one.dat
grep -q "version: 3" out.txt && grep -q "plants: 1" out.txt || fail "check output: $(cat out.txt)"
head -c 130 one.dat > cut.dat
expect_status 1 "$tool" check cut.dat
grep -q "cut short: yes" out.txt || fail "check of a cut file: $(cat out.txt)"
expect_status 1 "$tool" check in.csv
grep -q "extended data: none" <("$tool" check one.dat) || fail "check of a file without extended data"
# The documented example: its extended data described; the same with its
# record changed behind the trailer's back is set aside, and not sound.
expect_status 0 "$tool" check "$data/catalogues/with-trailer.dat"
grep -q "extended data: version 1" out.txt && grep -q "plants with extended data: 1" out.txt &&
  grep -q "diary events: 1" out.txt || fail "check of extended data: $(cat out.txt)"
sed 's/Drosera/Droserb/' "$data/catalogues/with-trailer.dat" > aside.dat
expect_status 1 "$tool" check aside.dat
grep -q "extended data: not for these plants" out.txt || fail "check of a set-aside trailer: $(cat out.txt)"

# Bad input: a message naming the place, status 1, and the output untouched.
cp one.dat keep.dat
printf 'Nome,DataAcq\nA,2009-02-30\n' > bad.csv
expect_status 1 "$tool" import bad.csv -o keep.dat
grep -q "line 2, field DataAcq" err.txt || fail "bad date message: $(cat err.txt)"
printf '[{"Nome": 7}]' > bad.json
expect_status 1 "$tool" import bad.json -o keep.dat
grep -q "record 1, field Nome" err.txt || fail "wrong kind message: $(cat err.txt)"
cmp -s one.dat keep.dat || fail "a refused import changed the output file"
expect_status 1 "$tool" import bad.csv -o new.dat
[ ! -e new.dat ] || fail "a refused import created the output file"
# The catalogue is written while the table is read: a fault after a few
# megabytes of good plants still leaves the old file, and no temporary one.
note=$(head -c 1000 /dev/zero | tr '\0' x)
{ echo 'Nome,Osserv'; for i in $(seq 3000); do echo "P$i,$note"; done; echo 'Z,"open'; } > late.csv
expect_status 1 "$tool" import late.csv -o keep.dat
grep -q "line 3002: a quoted field is not closed" err.txt || fail "late fault message: $(cat err.txt)"
cmp -s one.dat keep.dat || fail "a late fault changed the output file"
printf 'hello\n' > notcat.dat
expect_status 1 "$tool" export notcat.dat -o never.csv
grep -q "not a catalogue file" err.txt || fail "export of a non-catalogue: $(cat err.txt)"
[ ! -e never.csv ] || fail "export of a non-catalogue created its output"
[ -z "$(ls -A | grep 'tarsenio-save')" ] || fail "temporary files left: $(ls -A | grep 'tarsenio-save')"

printf 'Nome,Vaso\nA,12\n' > extra.csv
expect_status 0 "$tool" import extra.csv -o extra.dat
grep -q 'Vaso' err.txt || fail "no warning for an unknown column"

# A table of something else is refused and leaves the catalogue alone.
cp many.dat keep.dat
printf 'Data,Descrizione,Importo\r\n2024-01-01,pane,3\r\n2024-01-02,latte,1\r\n' > conti.csv
expect_status 1 "$tool" import conti.csv -o keep.dat
grep -q "line 1: no column is one of the plant's" err.txt || fail "foreign table message: $(cat err.txt)"
cmp -s many.dat keep.dat || fail "a foreign table changed the catalogue"
printf 'Nome,a,b,c\r\nX,1,2,3\r\n' > extra3.csv
expect_status 0 "$tool" import extra3.csv -o extra3.dat
[ "$(wc -l < err.txt)" = 1 ] || fail "unknown columns take one line: $(cat err.txt)"

# Formulas: behind a quote unless --raw, and back as they were either way.
printf 'Nome,Osserv\r\n=1+1,"@SUM(A1:A2)"\r\n-x,\x27=y\r\n' > formule.csv
expect_status 0 "$tool" import formule.csv --raw -o formule.dat
expect_status 0 "$tool" export formule.dat -o f.csv
grep -q "^'=1+1,.*,'@SUM(A1:A2)," f.csv && grep -q "^'-x,.*,''=y," f.csv || fail "formulas not neutralised: $(cat f.csv)"
expect_status 0 "$tool" export formule.dat --raw -o fraw.csv
grep -q "^=1+1,.*,@SUM(A1:A2)," fraw.csv && grep -q "^-x,.*,'=y," fraw.csv || fail "--raw export: $(cat fraw.csv)"
for pair in "f.csv:" "fraw.csv:--raw"; do
  expect_status 0 "$tool" import "${pair%%:*}" ${pair#*:} -o back.dat
  cmp -s formule.dat back.dat || fail "formulas through ${pair%%:*} are not the same file"
done
"$tool" export --help | grep -q -- "--raw" || fail "export --help does not name --raw"

# A read-only catalogue or output is not replaced.
cp one.dat ro.dat && chmod 0444 ro.dat
expect_status 1 "$tool" import in.csv -o ro.dat
grep -q "read-only" err.txt || fail "read-only message: $(cat err.txt)"
cmp -s one.dat ro.dat || fail "a read-only catalogue was replaced"
: > ro.csv && chmod 0444 ro.csv
expect_status 1 "$tool" export one.dat -o ro.csv
[ ! -s ro.csv ] || fail "a read-only export target was replaced"

# A FIFO or a device node is not replaced by a plain file, not even through
# a link; "-o -" is the way to standard output. The device is made here,
# never the system's own: only root may, so it is tried only when it can be.
mkfifo fifo && ln -s fifo fifo-link
nodes="fifo fifo-link"
if mknod nulldev c 1 3 2>/dev/null; then nodes="$nodes nulldev"; fi
for node in $nodes; do
  expect_status 1 "$tool" export one.dat -o "$node"
  grep -q "$node: not a regular file" err.txt || fail "export to $node: $(cat err.txt)"
  expect_status 1 "$tool" import in.csv -o "$node"
  grep -q "$node: not a regular file" err.txt || fail "import to $node: $(cat err.txt)"
done
[ -p fifo ] && [ -L fifo-link ] || fail "the FIFO or its link was replaced"
[ ! -e nulldev ] || [ -c nulldev ] || fail "the device node was replaced"

# A failed write to standard output is reported.
if [ -w /dev/full ]; then
  "$tool" export one.dat > /dev/full 2>err.txt && fail "export to a full device succeeded"
  grep -q "standard output" err.txt || fail "no message for a full device: $(cat err.txt)"
else
  fail "no /dev/full to write to: a failed write to standard output is not tried"
fi

# A character the catalogue cannot hold is named with its field.
printf '[{"Nome": "A", "Osserv": "x\\u0000y"}]' > nul.json
expect_status 0 "$tool" import nul.json -o nul.dat
grep -q "record 1, field Osserv" err.txt || fail "the field of a replaced character: $(cat err.txt)"
"$tool" export nul.dat --format json | grep -qF '"Osserv": "x\u0000y"' || fail "the text with a zero character did not come back whole"

# The grower's records: a spreadsheet's table (a byte-order mark, semicolons,
# some of the new columns in another order) goes into a file whose export
# shows them, the diary's events included, and comes back the same file.
printf '\357\273\277Stato;Nome;Luogo;Codice;Diario\r\nmorta;A;Serra;X-1;"2024-03-01 rinvaso: vaso 12\nFioritura"\r\n;B;;;\r\n' > sheet.csv
expect_status 0 "$tool" import sheet.csv -o sheet.dat
expect_status 0 "$tool" export sheet.dat --format json -o sheet.json
for want in '"Codice": "X-1"' '"Luogo": "Serra"' '"Stato": "Morta"' \
  '"Diario": [{"Data": "2024-03-01", "Tipo": "Rinvaso", "Nota": "vaso 12"}, {"Data": null, "Tipo": "Fioritura", "Nota": ""}]'; do
  grep -qF "$want" sheet.json || fail "export of the grower's records lacks $want: $(cat sheet.json)"
done
grep -q '"Nome": "B".*"PathFoto3": "pi.jpg"}' sheet.json || fail "a plant without records got keys: $(cat sheet.json)"
expect_status 0 "$tool" import sheet.json -o sheet2.dat
cmp -s sheet.dat sheet2.dat || fail "the grower's records changed through JSON"
"$tool" export sheet.dat -o sheet2.csv
head -1 sheet2.csv | grep -q ',PathFoto3,Codice,Luogo,Stato,DataStato,Quantita,Prezzo,Propagazione,Sesso,Id,GenitoreSeme,GenitorePolline,Diario' \
  || fail "CSV columns of the grower's records: $(head -1 sheet2.csv)"
expect_status 0 "$tool" import sheet2.csv -o sheet3.dat
cmp -s sheet.dat sheet3.dat || fail "the grower's records changed through CSV"
printf 'Nome,Stato\r\nA,Viva\r\n' > badstate.csv
expect_status 1 "$tool" import badstate.csv -o never.dat
grep -q 'line 2, field Stato: "Viva"' err.txt || fail "an unknown state: $(cat err.txt)"

# Labels: the plants of the rows given, from the fifth place, read back by
# a PDF reader we did not write; bad options refused without a file.
expect_status 0 "$tool" labels many.dat -o labels.pdf --rows 1 --copies 2 --start 5 \
  --fields nome,genere+specie --sheet 3x7-63.5x38.1
grep -q "2 labels on 1 page" err.txt || fail "labels summary: $(cat err.txt)"
if command -v pdftotext >/dev/null; then
  [ "$(pdftotext labels.pdf - | grep -c '^N1$')" = 2 ] || fail "labels text: $(pdftotext labels.pdf -)"
else
  fail "no pdftotext (poppler-utils) to read the labels back"
fi
# Names beyond Windows-1252 print whole, and no warning says otherwise; so
# do the codes and places, and a cross names its parent of the catalogue.
expect_status 0 "$tool" labels "$data/catalogues/whole-names.dat" -o names.pdf \
  --fields nome,codice+luogo,incrocio
grep -q "warning" err.txt && fail "labels of whole names warned: $(cat err.txt)"
if command -v pdftotext >/dev/null; then
  for line in "Sarracenia 'Ōkami'" "Drosera 'Ćwiek'" "SL-Ō1 Serra nord" "Sarracenia 'Ōkami' × D. 'Ćma'"; do
    pdftotext names.pdf - 2>/dev/null | grep -qxF "$line" ||
      fail "labels lost \"$line\": $(pdftotext names.pdf - 2>/dev/null)"
  done
fi
for bad in "--sheet 9x9-1x1" "--copies 0" "--start 22" "--rows 3" "--fields nome,colore"; do
  # shellcheck disable=SC2086
  expect_status 2 "$tool" labels many.dat -o bad.pdf $bad
  [ -e bad.pdf ] && fail "labels $bad wrote a file"
done
expect_status 2 "$tool" labels many.dat

# Usage.
for cmd in export import check labels; do expect_status 0 "$tool" "$cmd" --help; done
expect_status 0 "$tool" --help
expect_status 2 "$tool"
expect_status 2 "$tool" frobnicate
expect_status 2 "$tool" export
expect_status 2 "$tool" import in.csv
expect_status 2 "$tool" export one.dat --format xml

# The user's language, from the catalogues beside the tool: its usage, its
# help, a table's reasons and its counts, in Italian and in English, each
# count with its plural form. The texts need no system locale.
printf 'Nome,Genere\r\n"Uno,Drosera\r\n' > open.csv
printf 'Nome,Colore\r\nUno,rosso\r\n' > one.csv
printf 'Nome,Colore,Vaso\r\nUno,rosso,3\r\n' > two.csv
speaks() { # language, what it says (a line of the output or the errors), then the command
  local lang=$1 want=$2; shift 2
  LANG=$lang "$@" >out.txt 2>err.txt
  grep -qxF -- "$want" out.txt err.txt || fail "under $lang, $* did not say: $want
$(cat out.txt err.txt)"
}
for lang in it_IT.UTF-8 en_US.UTF-8; do
  if [ "$lang" = it_IT.UTF-8 ]; then
    usage="uso: tarsenio-dat export CATALOGO.dat [--format csv|json] [--separator ';'] [--raw] [-o USCITA]"
    help="uso: tarsenio-dat check CATALOGO.dat"
    bad="tarsenio-dat: open.csv: riga 2: un campo tra virgolette non è chiuso"
    one='tarsenio-dat: attenzione: ignorata la colonna sconosciuta "Colore"'
    two='tarsenio-dat: attenzione: ignorate le colonne sconosciute "Colore", "Vaso"'
    labels="1 etichetta su 1 pagina"
    checked="piante: 1"
  else
    usage="usage: tarsenio-dat export CATALOGUE.dat [--format csv|json] [--separator ';'] [--raw] [-o OUT]"
    help="usage: tarsenio-dat check CATALOGUE.dat"
    bad="tarsenio-dat: open.csv: line 2: a quoted field is not closed"
    one='tarsenio-dat: warning: ignoring the unknown column "Colore"'
    two='tarsenio-dat: warning: ignoring the unknown columns "Colore", "Vaso"'
    labels="1 label on 1 page"
    checked="plants: 1"
  fi
  speaks "$lang" "$usage" "$tool" --help
  speaks "$lang" "$help" "$tool" check --help
  speaks "$lang" "$bad" "$tool" import open.csv -o lang.dat
  speaks "$lang" "$one" "$tool" import one.csv -o lang.dat
  speaks "$lang" "$checked" "$tool" check lang.dat
  speaks "$lang" "$two" "$tool" import two.csv -o lang.dat
  speaks "$lang" "$labels" "$tool" labels lang.dat -o lang.pdf
done

[ "$failures" = 0 ] && echo "tarsenio-dat: all checks passed"
[ "$failures" = 0 ]
