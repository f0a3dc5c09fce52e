#!/usr/bin/env bash
# tarsenio-dat photos and relink end to end, on a catalogue whose photo
# paths were written on Windows. A relinked file must be byte for byte the
# catalogue that holds the new paths and nothing else changed.
set -u
tool=$1
fixtures=$2
source "$(dirname "$0")/clilib.sh"

mkdir -p photos/Drosere photos/Nepenthes photos/a photos/b
touch photos/Drosere/capensis.jpg photos/Nepenthes/ALATA.JPG photos/a/dup.jpg photos/b/dup.jpg photos/sarracenia.jpg
here=$(pwd)
win='C:\Documents and Settings\Anna\Foto'

# The same plants twice: as written on Windows, and as relink should leave them.
catalogue() { # path of photo 1 of each of the four plants
  printf 'Nome;Genere;Condizione;DataAcq;DataAgg;DataRinvaso;Osserv;PathFoto1;PathFoto2;PathFoto3\r\n'
  printf 'Capensis;Drosera;Buona;2009-04-15;2010-01-02;2011-03-04;"riga 1\nriga 2";%s;pi.jpg;pi.jpg\r\n' "$1"
  printf 'Alata;Nepenthes;Ottima;2003-02-01;2009-03-05;2030-12-31;;pi.jpg;%s;pi.jpg\r\n' "$2"
  printf 'Doppia;Drosera;Buona;2001-01-01;2002-02-02;2003-03-03;;%s;pi.jpg;pi.jpg\r\n' "$3"
  printf 'Persa;Pinguicula;Scarsa;2001-01-01;2002-02-02;2003-03-03;;%s;pi.jpg;%s\r\n' "$4" "$5"
}
catalogue "$win\\Drosere\\capensis.jpg" "$win\\alata.jpg" "$win\\dup.jpg" "$win\\persa.jpg" "$win\\sarracenia.jpg" > win.csv
"$tool" import win.csv -o win.dat || fail "import of the Windows catalogue"
cp win.dat orig.dat

# photos: every path with its state, totals, status 1 when one is missing.
expect_status 1 "$tool" photos win.dat
[ "$(grep -c $'\tmissing$' out.txt)" = 5 ] || fail "photos: $(cat out.txt)"
grep -qx 'photos: 5, found: 0, missing: 5' out.txt || fail "photos totals: $(tail -1 out.txt)"
grep -q $'^Alata\t2\tC:\\\\Documents and Settings\\\\Anna\\\\Foto\\\\alata.jpg\tmissing$' out.txt \
  || fail "photos line: $(cat out.txt)"

# --search --dry-run shows the changes and writes nothing.
expect_status 0 "$tool" relink win.dat --search photos --dry-run
cmp -s win.dat orig.dat || fail "a dry run wrote the catalogue"
grep -q 'changed: 3 paths, 3 of them now resolve' out.txt || fail "dry run: $(cat out.txt)"
grep -q 'ambiguous: "Doppia", photo 1: .*(2 files named "dup.jpg")' out.txt || fail "ambiguous: $(cat out.txt)"
grep -q 'not found: "Persa", photo 1' out.txt || fail "not found: $(cat out.txt)"

# --search: unique names relinked (ALATA.JPG in any case, the path was
# written on Windows), the rest of the file exactly as it was.
expect_status 0 "$tool" relink win.dat --search photos
catalogue "$here/photos/Drosere/capensis.jpg" "$here/photos/Nepenthes/ALATA.JPG" "$win\\dup.jpg" \
  "$win\\persa.jpg" "$here/photos/sarracenia.jpg" > want.csv
"$tool" import want.csv -o want.dat
cmp -s win.dat want.dat || fail "relink --search changed more than the paths"
expect_status 1 "$tool" photos win.dat --missing
[ "$(grep -c . out.txt)" = 3 ] && grep -qx 'photos: 5, found: 3, missing: 2' out.txt \
  || fail "photos --missing: $(cat out.txt)"

# --from/--to: the Windows prefix in other letter case, to a new file.
cp orig.dat before.dat
expect_status 0 "$tool" relink orig.dat --from 'c:\documents and settings\ANNA\foto\' --to "$here/photos" -o moved.dat
cmp -s orig.dat before.dat || fail "-o touched the input"
catalogue "$here/photos/Drosere/capensis.jpg" "$here/photos/alata.jpg" "$here/photos/dup.jpg" \
  "$here/photos/persa.jpg" "$here/photos/sarracenia.jpg" > want2.csv
"$tool" import want2.csv -o want2.dat
cmp -s moved.dat want2.dat || fail "relink --from/--to: $(cat out.txt)"
grep -q 'changed: 5 paths, 2 of them now resolve' out.txt || fail "from/to summary: $(cat out.txt)"

# A path Windows-1252 cannot hold is refused, naming plant and path.
cp orig.dat refuse.dat
expect_status 1 "$tool" relink refuse.dat --from "$win" --to "/home/anna/写真"
grep -q '"Capensis", photo 1: "/home/anna/写真/Drosere/capensis.jpg"' err.txt || fail "refusal: $(cat err.txt)"
cmp -s refuse.dat orig.dat || fail "a refused relink wrote the catalogue"

# A version-2 file comes out as version 3, as the window would save it.
mkdir -p v2photos/deep && touch v2photos/deep/a.jpg
expect_status 0 "$tool" relink "$fixtures/version2.dat" --search v2photos -o v2.dat
"$tool" export "$fixtures/version2.dat" -o v2.csv
sed "s#,a\.jpg,b\.jpg,#,$here/v2photos/deep/a.jpg,b.jpg,#" v2.csv > v2want.csv
"$tool" import v2want.csv -o v2want.dat
cmp -s v2.dat v2want.dat || fail "version 2 relinked is not the version-3 save"
"$tool" check v2.dat | grep -q 'version: 3' || fail "relinked version-2 file is not version 3"

# Bytes no table or date reader understands (a date that does not exist, a
# byte Windows-1252 leaves undefined) come out as they went in.
s() { printf "$(printf '\\%03o' ${#1} 0 0 0)%s" "$1"; }
odd() { # photo path
  s TRSave; printf '\003\000\000\000'
  s O1; s Drosera; s ""; s ""; s ""; s ""; s Buona
  s 15/04/09; s 31/04/09; s "ieri"; s ""; s ""; printf '\003\000\000\000a\201b'
  s "$1"; s pi.jpg; s pi.jpg
}
odd 'C:\Foto\a.jpg' > odd.dat
odd '/srv/foto/a.jpg' > oddwant.dat
expect_status 0 "$tool" relink odd.dat --from 'c:\foto' --to /srv/foto
cmp -s odd.dat oddwant.dat || fail "relink changed bytes other than the path: $(cat err.txt)"

# Usage.
expect_status 2 "$tool" relink win.dat
expect_status 2 "$tool" relink win.dat --from 'C:\'
expect_status 2 "$tool" photos
expect_status 0 "$tool" relink --help
expect_status 1 "$tool" relink win.dat --search no-such-folder

[ "$failures" = 0 ] && echo "tarsenio-dat photos and relink: all checks passed"
[ "$failures" = 0 ]
