#!/usr/bin/env bash
# The installer under Wine: a silent install for the machine, the installed
# program opening a catalogue named on its command line, "Open with" offered
# for .dat without taking it from the program that has it, and a silent
# uninstall that leaves nothing of ours behind.
# Arguments: the Linux build, the Windows build, the Wine loader.
source "$(dirname "$0")/winelib.sh" "$@"
NAME=wine_installer

reg() { "$WINE" reg "$@" 2>/dev/null | tr -d '\r'; }
setup=$(ls "$WIN_BUILD"/TarsenioSetup-*.exe)
programs="$WINEPREFIX/drive_c/Program Files/Tarsenio"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tarsenio.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarsenio'

# Another program owns .dat before us.
reg add 'HKLM\Software\Classes\.dat' /ve /d Other.Data /f >/dev/null
reg add 'HKLM\Software\Classes\.dat\OpenWithProgids' /v Other.Data /d '' /f >/dev/null

"$WINE" "$setup" /S || fail "the silent install exited $?"
for f in tarsenio.exe tarsenio-dat.exe pi.jpg COPYING.txt DejaVuSans.ttf DejaVuSans-LICENSE.txt locale/en/LC_MESSAGES/LunerbaFrmApp.mo \
         locale/it/LC_MESSAGES/wxstd-3.2.mo locale/it/LC_MESSAGES/LunerbaFrmApp.mo uninstall.exe; do
  [ -f "$programs/$f" ] || fail "not installed: $f"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"
reg query "$uninstall_key" /v UninstallString | grep -q 'uninstall.exe' || fail "no entry in Apps"
reg query 'HKLM\Software\Classes\.dat\OpenWithProgids' | grep -q 'Tarsenio.Catalogue' || fail "not offered for .dat"
reg query 'HKLM\Software\Classes\.dat' /ve | grep -q 'Other.Data' || fail ".dat taken from its program"
reg query 'HKLM\Software\Classes\Tarsenio.Catalogue\shell\open\command' /ve | grep -qF '"%1"' ||
  fail "no command to open a catalogue"
reg query 'HKLM\Software\RegisteredApplications' /v Tarsenio | grep -q Capabilities || fail "no capabilities"

# The installed program opens a catalogue given to it, and saves it as it was.
folder="$WORK/Catalogo di prova"
mkdir -p "$folder"
cp "$(dirname "$0")/../data/catalogues/worked-example.dat" "$folder/serra.dat"
WIN_APP=$programs/tarsenio.exe
start_wine "$(winpath "$folder/serra.dat")"
save_as_wine "$(winpath "$folder")\\copia.dat"
wait_file "$folder/copia.dat"
quit_wine
cmp "$folder/serra.dat" "$folder/copia.dat" || fail "the installed program did not keep the catalogue"

# The uninstaller runs on from a copy of itself: wait for it.
"$WINE" "$programs/uninstall.exe" /S || fail "the silent uninstall exited $?"
poll "$WAIT_LIMIT" test ! -e "$programs" || fail "left in Program Files: $(cd "$programs" && find . | tr '\n' ' ')"
# The entry in Apps goes last (the folder first): once it is gone, so must
# the rest be.
no_entry() { ! reg query "$uninstall_key" >/dev/null; }
poll "$WAIT_LIMIT" no_entry || fail "the entry in Apps is left"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is left"
reg query 'HKLM\Software\Classes\Tarsenio.Catalogue' >/dev/null && fail "the catalogue type is left"
reg query 'HKLM\Software\Classes\.dat\OpenWithProgids' | grep -q 'Tarsenio' && fail "still offered for .dat"
reg query 'HKLM\Software\Classes\.dat' /ve | grep -q 'Other.Data' || fail "the other program lost .dat"
reg query 'HKLM\Software\Classes\.dat\OpenWithProgids' | grep -q 'Other.Data' || fail "the other program's Open with is gone"
pass
