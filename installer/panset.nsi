; Installer of one program of the family. Built by CMake with makensis:
;   makensis -DPROGRAM_NSH=<names> -DBIN_DIR=<bin> -DOUT_FILE=<setup.exe>
;            -DTARGET=x86-unicode|amd64-unicode installer/panset.nsi
; <names> comes from the program's profile (panset_helpgen nsis <STEM>):
; STEM, STEM_LOWER, PRODUCT, SHORTCUT (the product as a file name),
; VERSION, FILE_VERSION, HELP_FILE, EXECUTION_LEVEL (admin or user) and, for
; the programs that use it, LAN_LIBRARY.
;
; The programs that ask for administrator rights are installed for all
; users (Program Files, HKLM); the others for the current user
; (%LOCALAPPDATA%\Programs, HKCU). Uninstalling removes what was installed and
; keeps the user's files: the working settings files in the application-data
; folder and setting files saved anywhere, the install folder included.
;
; Every program brings the command-line front end pansetctl.exe, one copy in
; the Korvent folder of its scope (Program Files or the user's programs); it
; goes with the last program of ours that is uninstalled there.

!include "${PROGRAM_NSH}"
!include "FileFunc.nsh"

Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
RequestExecutionLevel ${EXECUTION_LEVEL}

!define PUBLISHER "Korvent"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvent ${STEM}"
!define MENU_FOLDER "$SMPROGRAMS\Korvent Dot Matrix Printer utility"
!define UNINSTALL_PARENT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!if "${EXECUTION_LEVEL}" == "admin"
  !define REG_ROOT HKLM
  !if "${TARGET}" == "amd64-unicode"
    !define SHARED_DIR "$PROGRAMFILES64\Korvent"
  !else
    !define SHARED_DIR "$PROGRAMFILES\Korvent"
  !endif
!else
  !define REG_ROOT HKCU
  !define SHARED_DIR "$LOCALAPPDATA\Programs\Korvent"
!endif

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
OutFile "${OUT_FILE}"
BrandingText "${PUBLISHER}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "${STEM}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!macro REFUSE_WHILE_RUNNING
  ; The main window's class is the lower-case program name.
  FindWindow $0 "${STEM_LOWER}"
  StrCmp $0 0 +3
    MessageBox MB_OK|MB_ICONSTOP "${STEM} is running.$\n$\nFinish ${STEM} (File, Finish), then start this setup again." /SD IDOK
    Abort
!macroend

!macro SET_CONTEXT
  !if "${EXECUTION_LEVEL}" == "admin"
    SetShellVarContext all
  !else
    SetShellVarContext current
  !endif
!macroend

Function .onInit
  !insertmacro SET_CONTEXT
  !insertmacro REFUSE_WHILE_RUNNING
  StrCmp $INSTDIR "" 0 done
  ReadRegStr $INSTDIR ${REG_ROOT} "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $INSTDIR "" 0 done
  StrCpy $INSTDIR "${SHARED_DIR}\${STEM}"
  done:
FunctionEnd

Function un.onInit
  !insertmacro SET_CONTEXT
  !insertmacro REFUSE_WHILE_RUNNING
FunctionEnd

Section "${STEM}" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${BIN_DIR}\${STEM}.exe"
  File "${BIN_DIR}\${HELP_FILE}"
  !ifdef LAN_LIBRARY
    File "${BIN_DIR}\${LAN_LIBRARY}"
  !endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetOutPath "${SHARED_DIR}"
  File "${BIN_DIR}\pansetctl.exe"
  SetOutPath "$INSTDIR"

  ; The shortcut starts the program in its own folder, where it finds its
  ; help file.
  CreateDirectory "${MENU_FOLDER}"
  CreateShortCut "${MENU_FOLDER}\${SHORTCUT}.lnk" "$INSTDIR\${STEM}.exe" "" "$INSTDIR\${STEM}.exe" 0
  CreateShortCut "${MENU_FOLDER}\${SHORTCUT} Help.lnk" "$INSTDIR\${HELP_FILE}"

  WriteRegStr ${REG_ROOT} "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr ${REG_ROOT} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr ${REG_ROOT} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr ${REG_ROOT} "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${STEM}.exe"
  WriteRegStr ${REG_ROOT} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr ${REG_ROOT} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr ${REG_ROOT} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD ${REG_ROOT} "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD ${REG_ROOT} "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "${MENU_FOLDER}\${SHORTCUT}.lnk"
  Delete "${MENU_FOLDER}\${SHORTCUT} Help.lnk"
  RMDir "${MENU_FOLDER}"

  Delete "$INSTDIR\${STEM}.exe"
  Delete "$INSTDIR\${HELP_FILE}"
  !ifdef LAN_LIBRARY
    Delete "$INSTDIR\${LAN_LIBRARY}"
  !endif
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: setting files the user saved here stay.
  RMDir "$INSTDIR"
  ${GetParent} "$INSTDIR" $0
  ${GetFileName} $0 $1
  StrCmp $1 "Korvent" 0 +2
    RMDir $0

  ; pansetctl.exe stays while another program of ours is installed here.
  StrCpy $2 0
  next_key:
    EnumRegKey $1 ${REG_ROOT} "${UNINSTALL_PARENT}" $2
    StrCmp $1 "" last_program
    IntOp $2 $2 + 1
    StrCmp $1 "Korvent ${STEM}" next_key
    StrCpy $3 $1 8
    StrCmp $3 "Korvent " 0 next_key
    Goto other_programs
  last_program:
    Delete "${SHARED_DIR}\pansetctl.exe"
    RMDir "${SHARED_DIR}"
  other_programs:

  ; Last, so that its absence means the uninstall is complete.
  DeleteRegKey ${REG_ROOT} "${UNINSTALL_KEY}"
SectionEnd
