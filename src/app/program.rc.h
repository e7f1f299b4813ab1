// The manifest and the version resource that both Windows programs carry. The file that includes
// this names the program (PROGRAM_NAME, PROGRAM_FILE_NAME, PROGRAM_DESCRIPTION); the version is
// the project's own.
#include <winver.h>

#include "version.h"

1 24 "quintrel.exe.manifest"

1 VERSIONINFO
FILEVERSION QUINTREL_VERSION_MAJOR, QUINTREL_VERSION_MINOR, 0, 0
PRODUCTVERSION QUINTREL_VERSION_MAJOR, QUINTREL_VERSION_MINOR, 0, 0
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
FILESUBTYPE VFT2_UNKNOWN
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "CompanyName", "The Quintrel developers"
      VALUE "FileDescription", PROGRAM_DESCRIPTION
      VALUE "FileVersion", QUINTREL_VERSION
      VALUE "InternalName", PROGRAM_NAME
      VALUE "LegalCopyright", "Copyright (c) 2026 The Quintrel developers. MIT licence."
      VALUE "OriginalFilename", PROGRAM_FILE_NAME
      VALUE "ProductName", "Quintrel"
      VALUE "ProductVersion", QUINTREL_VERSION
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
