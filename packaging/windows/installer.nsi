; The Windows installer: per user (no administrator rights) into the user's
; programs folder, a Start menu entry with the icon, an uninstaller, German
; texts. No file association: encrypted files keep the plain file's
; extension, so there is no type of their own to open.
;
; Built by scripts/package-windows.sh, which defines VERSION, APP_ID, DIST
; (the runnable folder), FILES (the uninstaller's list of what DIST holds),
; ICON and OUTFILE.
; A 64-bit installer for a 64-bit program (it also runs where Windows has
; no 32-bit layer).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"
!define UNINSTALLER "Deinstallieren.exe"

Name "Zweifisch"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Zweifisch"
BrandingText "Zweifisch ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\zweifisch.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "Zweifisch"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "Zweifisch ${VERSION} einrichten"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "CompanyName" "Zweifisch-Team"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "© 2026 Zweifisch-Team"

Section
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File /r "${DIST}\*.*"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\Zweifisch.lnk" "$INSTDIR\zweifisch.exe" "" "$INSTDIR\zweifisch.exe" 0 \
        SW_SHOWNORMAL "" "Eine Datei mit einem Kennwort verschlüsseln und entschlüsseln"
    ; The entry under "Apps" in the settings, for this user only.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zweifisch"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zweifisch.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Zweifisch-Team"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there, file by file: a folder the user
; chose may hold other files, which stay.
Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Zweifisch.lnk"
    !include "${FILES}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
