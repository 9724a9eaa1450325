; The installer of the Windows program: per machine under Program Files, a
; Start-menu shortcut named with the window's title, an entry in the list of
; installed programs, and an uninstaller that removes exactly what was
; installed. Nothing else: the program has no settings, service or runtime.
;
; makensis -DPACKAGE_DEFINES=FILE decay-calc.nsi, where FILE (written by
; CMake from package-defines.nsh.in) gives the version, the title, the
; publisher and the paths of the files to pack.

Unicode true
; 64-bit stubs: the program is 64-bit, and the x86 stubs would need a 32-bit
; Wine to be tested.
Target amd64-unicode

!include "${PACKAGE_DEFINES}"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\decay-calc"
!define PROGRAM_EXE "decay-calc.exe"
!define LICENSE_FILE "LICENSE.txt"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${DECAY_TITLE}.lnk"

Name "${DECAY_TITLE}"
OutFile "${DECAY_SETUP_FILE}"
InstallDir "$PROGRAMFILES64\decay-calc"
; Installing again offers the folder of the copy already there.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma

VIProductVersion "${DECAY_VERSION_NUMBER}"
VIFileVersion "${DECAY_VERSION_NUMBER}"

!define MUI_ICON "${DECAY_ICON}"
!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_WELCOME
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "Japanese"

VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "${DECAY_TITLE_VERSION_INFO}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "${DECAY_TITLE_VERSION_INFO} セットアップ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "CompanyName" "${DECAY_PUBLISHER_VERSION_INFO}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "${DECAY_COPYRIGHT_VERSION_INFO}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${DECAY_VERSION_TEXT}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${DECAY_VERSION_TEXT}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "OriginalFilename" "${DECAY_SETUP_NAME}"

Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section
  ; A copy installed in another folder is removed first, so that one install
  ; remains. Its uninstaller runs in place (_?=) so that ExecWait waits for it;
  ; it cannot delete itself then, so that is done here.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
  ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
    ExecWait '"$0\${UNINSTALLER}" /S _?=$0'
    Delete "$0\${UNINSTALLER}"
    RMDir "$0"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "/oname=${PROGRAM_EXE}" "${DECAY_EXE}"
  File "/oname=${LICENSE_FILE}" "${DECAY_LICENSE}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM_EXE}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${DECAY_TITLE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${DECAY_VERSION_TEXT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${DECAY_PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${PROGRAM_EXE}",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KB, as the list of programs expects it.
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section Uninstall
  ; Only the files that the installer put there: the folder itself goes only
  ; if nothing else is left in it.
  Delete "$INSTDIR\${PROGRAM_EXE}"
  Delete "$INSTDIR\${LICENSE_FILE}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
