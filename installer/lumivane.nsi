; Lumivane's per-user setup and uninstaller. Built by scripts/build, which
; passes the values below from the sources that own them:
;   makensis -DVERSION=... -DSTAT_SERVER=... -DUPDATE_SERVER=... -DSITE=...
;            -DEXIT_MESSAGE=... -DMUTEX=... -DPROFILE_ROOT=...
;            -DSIDE_BITMAP=<164 x 314 BMP> -DEXE=<Lumivane.exe> -DOUTFILE=<Lumivane-setup.exe>
;            [-DSIGN=<scripts/sign>] lumivane.nsi
; With SIGN the uninstaller is signed as it is built (the setup itself is
; signed by scripts/build afterwards).
; Options besides NSIS's own /S and /D=: the setup takes /RUN (start the
; program after a silent install), the uninstaller /purge (also remove the
; per-user profile).

Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!macro Require NAME
  !ifndef ${NAME}
    !error "${NAME} is not defined: build the setup with scripts/build"
  !endif
!macroend
!insertmacro Require VERSION
!insertmacro Require STAT_SERVER
!insertmacro Require UPDATE_SERVER
!insertmacro Require SITE
!insertmacro Require EXIT_MESSAGE
!insertmacro Require MUTEX
!insertmacro Require PROFILE_ROOT
!insertmacro Require SIDE_BITMAP
!insertmacro Require EXE
!insertmacro Require OUTFILE

!define PRODUCT "Lumivane"
!define EXE_ICON "${__FILEDIR__}/../res/lumivane.ico"
!define PUBLISHER "Lumivane"
!define EXE_NAME "Lumivane.exe"
!define UNINSTALLER "Uninstall.exe"
!define CONF "conf.ini"
!define CONF_SECTION "conf"
!define CHANNEL "setup"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "lumivane"
; The profile lives under the application name, the exe's base name.
!define PROFILE_KEY "Software\${PROFILE_ROOT}\${PRODUCT}"

; How long a running copy gets to end after it was asked to: without a
; window manager Wine may wait up to 2 s for each window it hides.
!define EXIT_WAIT_STEP_MS 100
!define EXIT_WAIT_STEPS 200
!define EXIT_ASK_EVERY_STEPS 10

!define SYNCHRONIZE 0x00100000
!define SMTO_ABORTIFHUNG 0x0002
!define BROADCAST_TIMEOUT_MS 5000

Name "${PRODUCT}"
OutFile "${OUTFILE}"
!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"' = 0
!endif
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An upgrade goes where the last install went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

!define MUI_ICON "${EXE_ICON}"
!define MUI_UNICON "${EXE_ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_BITMAP}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE_NAME}"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunProgram)"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The setup and the uninstaller speak the user's UI language: Chinese for
; every Chinese (NSIS matches the primary language too), English, the first
; language and so the default, for everyone else.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString StillRunning ${LANG_SIMPCHINESE} \
  "${PRODUCT} 仍在运行，无法继续。$\r$\n请从托盘菜单退出 ${PRODUCT}，然后点击“重试”。"
LangString StillRunning ${LANG_ENGLISH} \
  "${PRODUCT} is still running and the setup cannot go on.$\r$\nExit ${PRODUCT} from its tray menu, then click Retry."
LangString RunProgram ${LANG_SIMPCHINESE} "启动 ${PRODUCT}"
LangString RunProgram ${LANG_ENGLISH} "Start ${PRODUCT}"

; Asks a running copy to end as its Exit command does (the display gets its
; own ramp back), then waits until the process is gone and the exe can be
; written. Aborts when it does not end in time and the user gives up.
!macro DEFINE_CLOSE_RUNNING_COPY PREFIX
Function ${PREFIX}CloseRunningCopy
  Push $0
  Push $1
  Push $2
  Push $R0
  System::Call 'user32::RegisterWindowMessageW(w "${EXIT_MESSAGE}") i .R0'
  retry:
  StrCpy $1 0
  ${Do}
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${MUTEX}") p .r0'
    ${If} $0 P= 0
      ; The process is gone once no one holds the mutex; its exe may still
      ; be mapped for a moment, so the file must open for writing too.
      ClearErrors
      ${IfNot} ${FileExists} "$INSTDIR\${EXE_NAME}"
        ${Break}
      ${EndIf}
      FileOpen $2 "$INSTDIR\${EXE_NAME}" a
      ${IfNot} ${Errors}
        FileClose $2
        ${Break}
      ${EndIf}
    ${Else}
      System::Call 'kernel32::CloseHandle(p r0)'
      ; Asked again now and then: a copy that is still starting has no
      ; window yet to receive the first request.
      IntOp $2 $1 % ${EXIT_ASK_EVERY_STEPS}
      ${If} $2 = 0
        System::Call 'user32::SendMessageTimeoutW(p ${HWND_BROADCAST}, i R0, p 0, p 0, \
                      i ${SMTO_ABORTIFHUNG}, i ${BROADCAST_TIMEOUT_MS}, *p .r2)'
      ${EndIf}
    ${EndIf}
    IntOp $1 $1 + 1
    ${If} $1 >= ${EXIT_WAIT_STEPS}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
      Abort
    ${EndIf}
    Sleep ${EXIT_WAIT_STEP_MS}
  ${Loop}
  Pop $R0
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro DEFINE_CLOSE_RUNNING_COPY ""
!insertmacro DEFINE_CLOSE_RUNNING_COPY "un."

; Writes a conf.ini key only when the file lacks it: an upgrade keeps what
; the user or an earlier install set.
!macro WriteConfDefault KEY VALUE
  ClearErrors
  ReadINIStr $0 "$INSTDIR\${CONF}" "${CONF_SECTION}" "${KEY}"
  ${If} ${Errors}
    WriteINIStr "$INSTDIR\${CONF}" "${CONF_SECTION}" "${KEY}" "${VALUE}"
  ${EndIf}
!macroend

Function .onInit
  SetShellVarContext current
FunctionEnd

; A folder of our own: a chosen folder that already holds files, none of
; them an earlier Lumivane, gets "\Lumivane" appended, so that our conf.ini
; and uninstaller never mix with another product's (whose files the
; uninstaller would then delete).
Function UseAFolderOfOurOwn
  Push $0
  Push $1
  ${If} ${FileExists} "$INSTDIR\*.*"
  ${AndIfNot} ${FileExists} "$INSTDIR\${EXE_NAME}"
    FindFirst $0 $1 "$INSTDIR\*.*"
    skip_dots:
    ${If} $1 == "."
    ${OrIf} $1 == ".."
      FindNext $0 $1
      Goto skip_dots
    ${EndIf}
    FindClose $0
    ${If} $1 != ""
      StrCpy $1 "$INSTDIR" 1 -1
      ${If} $1 == "\"
        StrCpy $INSTDIR "$INSTDIR${PRODUCT}"
      ${Else}
        StrCpy $INSTDIR "$INSTDIR\${PRODUCT}"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

Section "${PRODUCT}"
  SetShellVarContext current
  Call UseAFolderOfOurOwn
  SetOutPath "$INSTDIR"
  Call CloseRunningCopy

  SetOverwrite on
  File "/oname=${EXE_NAME}" "${EXE}"

  ; The version describes the exe just installed, so it is always written.
  WriteINIStr "$INSTDIR\${CONF}" "${CONF_SECTION}" "version" "${VERSION}"
  !insertmacro WriteConfDefault "channel" "${CHANNEL}"
  !insertmacro WriteConfDefault "statServer" "${STAT_SERVER}"
  !insertmacro WriteConfDefault "updateServer" "${UPDATE_SERVER}"
  !insertmacro WriteConfDefault "site" "${SITE}"

  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${EXE_NAME}" "" "$INSTDIR\${EXE_NAME}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE_NAME},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${SITE}"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The finish page's checkbox starts the program; a silent install does so
; only when asked with /RUN.
Function .onInstSuccess
  ${If} ${Silent}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/RUN" $1
    ${IfNot} ${Errors}
      Exec '"$INSTDIR\${EXE_NAME}"'
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.CloseRunningCopy

  ; Only our own files: anything else the user put there stays, and with
  ; it the folder.
  Delete "$INSTDIR\${EXE_NAME}"
  Delete "$INSTDIR\${CONF}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ; A machine-wide value an earlier version wrote goes only when it starts
  ; this copy, and only where this user may write; a refusal is no failure.
  ReadRegStr $0 HKLM "${RUN_KEY}" "${RUN_VALUE}"
  ${If} $0 == "$INSTDIR\${EXE_NAME}"
  ${OrIf} $0 == '"$INSTDIR\${EXE_NAME}"'
    DeleteRegValue HKLM "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}

  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/purge" $1
  ${IfNot} ${Errors}
    DeleteRegKey HKCU "${PROFILE_KEY}"
    DeleteRegKey /ifempty HKCU "Software\${PROFILE_ROOT}"
  ${EndIf}
  ClearErrors
SectionEnd
