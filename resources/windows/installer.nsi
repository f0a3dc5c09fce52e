; The Windows installer: Tarsenio for every user of the machine, under
; Program Files, with a Start-menu entry, an entry in "Apps" to remove it, and
; "Open with" for catalogue files that leaves ".dat" to whichever program
; already opens it.
;
; makensis -DVERSION=0.5.0 -DSTAGE=<folder of the files> -DICON=<.ico>
;          -DSIZE_KB=<size of the files> -DOUTFILE=<setup.exe>
; (scripts/windows-package.sh does this).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define APP "Tarsenio"
!define PROGID "Tarsenio.Catalogue"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define CAPABILITIES_KEY "Software\${APP}\Capabilities"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${APP}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP} ${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; Started by Explorer, so as the user who is logged in and not as the
; administrator whose password the installation may have asked for.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsUser

!insertmacro MUI_PAGE_LICENSE "${STAGE}\COPYING.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The installer speaks the language of Windows; English on a Windows in
; neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Italian"

LangString OpenWith ${LANG_ENGLISH} "Open with ${APP}"
LangString OpenWith ${LANG_ITALIAN} "Apri con ${APP}"
LangString CatalogueType ${LANG_ENGLISH} "${APP} catalogue"
LangString CatalogueType ${LANG_ITALIAN} "Catalogo di ${APP}"
LangString Description ${LANG_ENGLISH} "Catalogue of a collection of carnivorous plants"
LangString Description ${LANG_ITALIAN} "Catalogo di una collezione di piante carnivore"
LangString Needs64 ${LANG_ENGLISH} "${APP} needs a 64-bit Windows."
LangString Needs64 ${LANG_ITALIAN} "${APP} richiede Windows a 64 bit."

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "$(Needs64)" /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function StartAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\tarsenio.exe"'
FunctionEnd

; Explorer's "Open with" lists follow the change without a restart.
!macro AssociationsChanged
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Tarsenio"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}\tarsenio.exe"
  File "${STAGE}\tarsenio-dat.exe"
  File "${STAGE}\pi.jpg"
  File "${STAGE}\COPYING.txt"
  File "${STAGE}\DejaVuSans.ttf"
  File "${STAGE}\DejaVuSans-LICENSE.txt"
  SetOutPath "$INSTDIR\locale\en\LC_MESSAGES"
  File "${STAGE}\locale\en\LC_MESSAGES\LunerbaFrmApp.mo"
  SetOutPath "$INSTDIR\locale\it\LC_MESSAGES"
  File "${STAGE}\locale\it\LC_MESSAGES\wxstd-3.2.mo"
  File "${STAGE}\locale\it\LC_MESSAGES\LunerbaFrmApp.mo"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\tarsenio.exe" "" "$INSTDIR\tarsenio.exe" 0

  ; "Open with": a ProgID of ours offered for .dat, and the program's
  ; capabilities; the default program of .dat stays what it was.
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "$(CatalogueType)"
  WriteRegStr HKLM "Software\Classes\${PROGID}" "FriendlyTypeName" "$(CatalogueType)"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\tarsenio.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open" "" "$(OpenWith)"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\tarsenio.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\.dat\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKLM "Software\Classes\Applications\tarsenio.exe" "FriendlyAppName" "${APP}"
  WriteRegStr HKLM "Software\Classes\Applications\tarsenio.exe\SupportedTypes" ".dat" ""
  WriteRegStr HKLM "Software\Classes\Applications\tarsenio.exe\shell\open\command" "" '"$INSTDIR\tarsenio.exe" "%1"'
  WriteRegStr HKLM "${CAPABILITIES_KEY}" "ApplicationName" "${APP}"
  WriteRegStr HKLM "${CAPABILITIES_KEY}" "ApplicationDescription" "$(Description)"
  WriteRegStr HKLM "${CAPABILITIES_KEY}\FileAssociations" ".dat" "${PROGID}"
  WriteRegStr HKLM "Software\RegisteredApplications" "${APP}" "${CAPABILITIES_KEY}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarsenio.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  !insertmacro AssociationsChanged
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; Only what the installer put there: a folder chosen by the user may hold
  ; other files, and they stay. The user's catalogues and settings are not
  ; in it.
  ; A program still running goes at the next start of Windows.
  Delete /REBOOTOK "$INSTDIR\tarsenio.exe"
  Delete /REBOOTOK "$INSTDIR\tarsenio-dat.exe"
  Delete "$INSTDIR\pi.jpg"
  Delete "$INSTDIR\COPYING.txt"
  Delete "$INSTDIR\DejaVuSans.ttf"
  Delete "$INSTDIR\DejaVuSans-LICENSE.txt"
  Delete "$INSTDIR\locale\en\LC_MESSAGES\LunerbaFrmApp.mo"
  RMDir "$INSTDIR\locale\en\LC_MESSAGES"
  RMDir "$INSTDIR\locale\en"
  Delete "$INSTDIR\locale\it\LC_MESSAGES\wxstd-3.2.mo"
  Delete "$INSTDIR\locale\it\LC_MESSAGES\LunerbaFrmApp.mo"
  RMDir "$INSTDIR\locale\it\LC_MESSAGES"
  RMDir "$INSTDIR\locale\it"
  RMDir "$INSTDIR\locale"
  Delete "$INSTDIR\uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"

  Delete "$SMPROGRAMS\${APP}.lnk"

  ; Only our value: the key and its other values belong to other programs.
  DeleteRegValue HKLM "Software\Classes\.dat\OpenWithProgids" "${PROGID}"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "Software\Classes\Applications\tarsenio.exe"
  DeleteRegValue HKLM "Software\RegisteredApplications" "${APP}"
  DeleteRegKey HKLM "Software\${APP}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  !insertmacro AssociationsChanged
SectionEnd
