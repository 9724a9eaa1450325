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
!ifdef DECAY_SIGNED
  ; The uninstaller as it is packed, and the installer once it is written.
  !uninstfinalize '${DECAY_SIGN_UNINSTALLER}' = 0
  !finalize '${DECAY_SIGN_SETUP}' = 0
!endif
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinVer.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\decay-calc"
!define PROGRAM_EXE "decay-calc.exe"
!define LICENSE_FILE "LICENSE.txt"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${DECAY_TITLE}.lnk"
; The exit code of setup and of the uninstaller when they stop because the
; program is running (Windows' ERROR_SHARING_VIOLATION): they changed nothing.
!define EXIT_PROGRAM_RUNNING 32
; The exit code of setup on a Windows older than the program needs (Windows'
; ERROR_OLD_WIN_VERSION): it changed nothing.
!define EXIT_OLD_WINDOWS 1150
; The program calls AdjustWindowRectExForDpi, GetDpiForSystem, GetDpiForWindow
; and GetSystemMetricsForDpi: Windows 10 version 1607 (build 14393) or later.
!define MINIMUM_WINDOWS_BUILD 14393
; The exit code of setup when it cannot make the Start-menu shortcut
; (Windows' ERROR_CANNOT_MAKE): the program is installed and can be removed
; from the list of installed programs.
!define EXIT_NO_SHORTCUT 82

Name "${DECAY_TITLE}"
OutFile "${DECAY_SETUP_FILE}"
InstallDir "$PROGRAMFILES64\decay-calc"
; Installing again offers the folder of the copy already there.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
; No "Nullsoft Install System" line above the buttons.
BrandingText " "
; A file that cannot be written stops the installer: retry or cancel, never
; skip it and report success.
AllowSkipFiles off

VIProductVersion "${DECAY_VERSION_NUMBER}"
VIFileVersion "${DECAY_VERSION_NUMBER}"

; Texts that fit their buttons and labels in a substitute font where
; "ＭＳ Ｐゴシック" is missing (as under Wine): NSIS's Japanese ones are cut
; off there. The buttons are the default ones, so Enter presses them.
InstallButtonText "インストール"
UninstallButtonText "削除"
!define MUI_UNCONFIRMPAGE_TEXT_TOP "${DECAY_TITLE} を次のフォルダから削除します。「削除」を押すと始まります。"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "場所:"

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

LangString OLD_WINDOWS ${LANG_JAPANESE} "${DECAY_TITLE} には Windows 10 バージョン 1607 以降が必要です。$\r$\n$\r$\n\
  この Windows では動かないため、何もインストールせずに終わります。"
LangString NO_SHORTCUT ${LANG_JAPANESE} "スタートメニューのショートカットを作れませんでした。$\r$\n$\r$\n\
  $SHORTCUT_PATH$\r$\n$\r$\n\
  ${DECAY_TITLE} は $INSTDIR にインストールされ、インストールされているアプリの一覧から削除できます。"

; The shortcut's path, for the message that it could not be made.
Var SHORTCUT_PATH

Function .onInit
  SetShellVarContext all
  ; Before anything is asked or changed: on an older Windows the program
  ; would stop at its start with an entry point error.
  ${IfNot} ${AtLeastBuild} ${MINIMUM_WINDOWS_BUILD}
    MessageBox MB_OK|MB_ICONSTOP "$(OLD_WINDOWS)" /SD IDOK
    SetErrorLevel ${EXIT_OLD_WINDOWS}
    Quit
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

LangString PROGRAM_RUNNING ${LANG_JAPANESE} "${DECAY_TITLE} が実行中です（$R0）。$\r$\n$\r$\n\
  そのウィンドウを閉じてから［再試行］を押してください。$\r$\n\
  ［キャンセル］を押すと、何も変えずに終わります。"
LangString PROGRAM_NOT_REMOVED ${LANG_JAPANESE} "$INSTDIR\${PROGRAM_EXE} を削除できませんでした。"
LangString PROGRAM_RUNNING_DETAIL ${LANG_JAPANESE} "${DECAY_TITLE} が実行中のため、何も変えずに終わりました。"

; Returns when the program in the folder on the stack is not running (or not
; there). While it runs, asks to close it and retry; on cancel, or at once in
; silent mode, stops with EXIT_PROGRAM_RUNNING, having changed nothing. The
; program is never ended: what the user typed into it would be lost.
; A running program's file cannot be opened for writing on Windows: the test
; sees any copy started from that folder, in any session, and none elsewhere.
!macro WAIT_FOR_PROGRAM_TO_CLOSE UN
Function ${UN}WaitForProgramToClose
  Exch $R0
  Push $R1
  StrCpy $R0 "$R0\${PROGRAM_EXE}"
  ${DoWhile} ${FileExists} $R0
    ClearErrors
    ; "a" opens the file as it is, to append, and writes nothing.
    FileOpen $R1 $R0 a
    ${IfNot} ${Errors}
      FileClose $R1
      ${Break}
    ${EndIf}
    ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(PROGRAM_RUNNING)" /SD IDCANCEL IDCANCEL`
      SetErrorLevel ${EXIT_PROGRAM_RUNNING}
      Abort "$(PROGRAM_RUNNING_DETAIL)"
    ${EndIf}
  ${Loop}
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro WAIT_FOR_PROGRAM_TO_CLOSE ""
!insertmacro WAIT_FOR_PROGRAM_TO_CLOSE "un."

Section
  ; Nothing changes while the program runs, here or in the earlier copy's folder.
  Push $INSTDIR
  Call WaitForProgramToClose
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
    Push $0
    Call WaitForProgramToClose
  ${EndIf}

  ; A copy installed in another folder is removed first, so that one install
  ; remains. Its uninstaller runs in place (_?=) so that ExecWait waits for it
  ; and its exit code is known; it cannot delete itself then, so that is done
  ; here. Should it fail (the program started in the meantime), nothing more
  ; is done.
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
  ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
    ExecWait '"$0\${UNINSTALLER}" /S _?=$0' $1
    ${If} $1 != 0
      SetErrorLevel $1
      Abort
    ${EndIf}
    Delete "$0\${UNINSTALLER}"
    RMDir "$0"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "/oname=${PROGRAM_EXE}" "${DECAY_EXE}"
  File "/oname=${LICENSE_FILE}" "${DECAY_LICENSE}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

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

  ; Last, once the program can be removed from the list of installed
  ; programs: a shortcut that cannot be made is a failure, not a success.
  ClearErrors
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM_EXE}"
  ${If} ${Errors}
  ${OrIfNot} ${FileExists} "${SHORTCUT}"
    StrCpy $SHORTCUT_PATH "${SHORTCUT}"
    MessageBox MB_OK|MB_ICONSTOP "$(NO_SHORTCUT)" /SD IDOK
    SetErrorLevel ${EXIT_NO_SHORTCUT}
    Abort "$(NO_SHORTCUT)"
  ${EndIf}
SectionEnd

Section Uninstall
  Push $INSTDIR
  Call un.WaitForProgramToClose
  ; Only the files that the installer put there: the folder itself goes only
  ; if nothing else is left in it. The program first: should it have been
  ; started since the check, it is asked for again, and should it still not
  ; go, nothing else is removed.
  Delete "$INSTDIR\${PROGRAM_EXE}"
  ${If} ${FileExists} "$INSTDIR\${PROGRAM_EXE}"
    Push $INSTDIR
    Call un.WaitForProgramToClose
    Delete "$INSTDIR\${PROGRAM_EXE}"
    ${If} ${FileExists} "$INSTDIR\${PROGRAM_EXE}"
      SetErrorLevel 2
      Abort "$(PROGRAM_NOT_REMOVED)"
    ${EndIf}
  ${EndIf}
  Delete "$INSTDIR\${LICENSE_FILE}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
