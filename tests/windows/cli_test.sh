#!/usr/bin/env bash
# tarsenio-dat.exe under Wine against the Linux tool: the same catalogues and
# tables give the same bytes both ways, with Windows paths holding accents
# and spaces, arguments that only UTF-16 carries, and tables on standard
# output without a carriage return added.
# Arguments: the Windows tool, the Linux tool, tests/data, the Wine loader.
set -u
win=$(realpath "$1")
linux=$(realpath "$2")
data=$(cd "$3" && pwd)
wine=$4
source "$(dirname "$0")/../tools/clilib.sh"
export WINEDEBUG=-all
# Wine reads the arguments it is given as UTF-8 only in a UTF-8 locale.
export LC_ALL=C.UTF-8

# A Linux path as the Windows program sees it: drive Z: is the root.
winpath() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }
w() { "$wine" "$win" "$@"; }

folder="Piante di prova à è"
mkdir -p "$folder/linux" "$folder/windows"
L=$folder/linux
W=$(winpath "$folder/windows")

# A catalogue of accents, quotes, separators and a line break, made by the
# Linux tool; the Windows tool makes its own from the same table.
printf 'Genere;Nome;Osserv;DataAcq;DataAgg;DataRinvaso\r\nNepenthes;N1;"riga 1\nriga 2; con ""virgolette"", à è ×";2031-05-06;1925-01-02;2024-02-29\r\n' > in.csv
expect_status 0 "$linux" import in.csv -o "$L/many è.dat"
expect_status 0 w import "$(winpath in.csv)" -o "$W\\many è.dat"
cmp -s "$L/many è.dat" "$folder/windows/many è.dat" || fail "import of in.csv differs"

cats=("$L/many è.dat")
for cat in "$data"/catalogues/*.dat "$data"/tables/exchange-cases.dat; do
  cats+=("$cat")
done
for cat in "${cats[@]}"; do
  name=$(basename "$cat" .dat)
  for variant in "csv:" "semicolon.csv:--separator ;" "json:--format json" "raw.csv:--raw"; do
    out="$name.${variant%%:*}"
    # shellcheck disable=SC2086
    expect_status 0 "$linux" export "$cat" ${variant#*:} -o "$L/$out"
    # shellcheck disable=SC2086
    expect_status 0 w export "$(winpath "$cat")" ${variant#*:} -o "$W\\$out"
    cmp -s "$L/$out" "$folder/windows/$out" || fail "export to $out differs"
    # shellcheck disable=SC2086
    w export "$(winpath "$cat")" ${variant#*:} > stdout.txt 2>/dev/null
    cmp -s "$L/$out" stdout.txt || fail "export of $out to standard output differs"
    # Each tool reads the other's table into the same catalogue.
    import=(); [ "${variant#*:}" = --raw ] && import=(--raw)
    expect_status 0 "$linux" import "$folder/windows/$out" "${import[@]}" -o "$L/$out.dat"
    expect_status 0 w import "$(winpath "$L/$out")" "${import[@]}" -o "$W\\$out.dat"
    cmp -s "$L/$out.dat" "$folder/windows/$out.dat" || fail "import of $out differs"
  done
  "$linux" check "$cat" > linux-check.txt 2>&1
  w check "$(winpath "$cat")" > windows-check.txt 2>&1
  # Two empty reports would agree too.
  grep -q "plants: " linux-check.txt || fail "check of $name: $(cat linux-check.txt)"
  cmp -s linux-check.txt windows-check.txt || fail "check of $name differs: $(cat windows-check.txt)"
done

# Refusals: the status, and the catalogue untouched.
cp "$L/many è.dat" "$folder/windows/keep.dat"
printf 'Nome,DataAcq\nA,2009-02-30\n' > bad.csv
expect_status 1 w import "$(winpath bad.csv)" -o "$W\\keep.dat"
grep -q "line 2, field DataAcq" err.txt || fail "bad date message: $(cat err.txt)"
cmp -s "$L/many è.dat" "$folder/windows/keep.dat" || fail "a refused import changed the catalogue"
[ -z "$(ls -A "$folder/windows" | grep 'tarsenio-save')" ] || fail "temporary files left"
expect_status 2 w frobnicate

# A title beyond the ANSI code page, a seedling outside the basic plane
# included, reaches the page whole.
title="Serra di Zoë 🌱 日本"
expect_status 0 w report "$W\\many è.dat" --title "$title" -o "$W\\pagina.html"
grep -qF "$title" "$folder/windows/pagina.html" || fail "the page title lost characters"
grep -qF "N1" "$folder/windows/pagina.html" || fail "the page lacks the plant"

# Labels, read back by a PDF reader of Linux.
expect_status 0 w labels "$W\\many è.dat" -o "$W\\etichette.pdf" --copies 2
if command -v pdftotext >/dev/null; then
  [ "$(pdftotext "$folder/windows/etichette.pdf" - | grep -c '^N1$')" = 2 ] ||
    fail "labels text: $(pdftotext "$folder/windows/etichette.pdf" -)"
else
  fail "no pdftotext (poppler-utils) to read the labels back"
fi
# Names beyond Windows-1252, in the font found beside the program.
expect_status 0 w labels "$(winpath "$data/catalogues/whole-names.dat")" -o "$W\\names.pdf"
grep -q "warning" err.txt && fail "labels of whole names warned: $(cat err.txt)"
for name in "Sarracenia 'Ōkami'" "Drosera 'Ćwiek'"; do
  pdftotext "$folder/windows/names.pdf" - 2>/dev/null | grep -qxF "$name" ||
    fail "labels lost \"$name\": $(pdftotext "$folder/windows/names.pdf" - 2>/dev/null)"
done

# Photos written on Windows: found where they are, relinked from an old drive.
mkdir -p "$folder/Foto nuove"
cp "$data"/../../resources/pi.jpg "$folder/Foto nuove/drosera.jpg"
printf 'Nome,PathFoto1\r\nD,C:\\Vecchie Foto\\drosera.jpg\r\n' > foto.csv
expect_status 0 w import "$(winpath foto.csv)" -o "$W\\foto.dat"
expect_status 0 w relink "$W\\foto.dat" --from 'c:\vecchie foto' --to "$(winpath "$folder/Foto nuove")"
expect_status 0 w photos "$W\\foto.dat"
grep -q "found: 1, missing: 0" out.txt || fail "photos after relink: $(cat out.txt)"
expect_status 0 w export "$W\\foto.dat"
grep -qF "$(winpath "$folder/Foto nuove")\\drosera.jpg" out.txt || fail "relinked path: $(cat out.txt)"

[ "$failures" = 0 ] && echo "tarsenio-dat.exe: all checks passed"
[ "$failures" = 0 ]
