# The per-program values of the resources, the manifest and the profile, in
# one table. For every program CMake writes, under programs/<stem>/ of the
# build tree, program_values.h (included by the profile source and by the
# resource scripts) and <stem>.manifest.
#
#   VERSION         file and product version, four numbers
#   VERSION_TEXT    FileVersion/ProductVersion string of the version block
#   ELEVATION       execution level requested by the manifest
#   DIALOG_CAPTION  caption of the fixed dialogs
#   COMMENTS        Comments and InternalName of the version block
#   INIT_BUTTON     text of the third command button under the tabs
#   PAGE_SIZE       width and height of the setting pages (dialog units)
#   FEATURES        resource variants, each defined as PANSET_<feature>:
#                   PAGES_ACE, PAGES_TR5X00, PAGES_TR2950 (tab container),
#                   MENU_OLDER (menu letters and accelerators),
#                   NO_FACTORY_INITIALIZING, PANEL_BUTTONS_TR5X00
#
# The table's order is the programs' order (PANSET_STEMS). CMake also writes
# programs/program_stems.cmake for the builds beside this one, and
# programs/program_table.h, the stems and their FEATURES, which the profile
# test holds against the profiles' traits.

set(PANSET_NOTICE_LINE "Copyright (C) 2026 Korvent Corporation")
set(PANSET_COMPANY "Korvent Corporation")
# The manifest names the processor of the tree: x86 for the i686
# deliverables, amd64 for the x86-64 test build (which would otherwise be
# handed the 32-bit common controls where a 32-bit Wine is installed).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(MANIFEST_ARCH amd64)
else()
    set(MANIFEST_ARCH x86)
endif()

# Starts empty at every configure, whatever an older cache holds.
unset(PANSET_STEMS CACHE)
set(PANSET_STEMS "")
set(PANSET_PROGRAM_ROWS "")
set(PANSET_FEATURE_NAMES PAGES_ACE PAGES_TR5X00 PAGES_TR2950 MENU_OLDER NO_FACTORY_INITIALIZING
    PANEL_BUTTONS_TR5X00)

function(panset_program stem)
    cmake_parse_arguments(P "" "VERSION;VERSION_TEXT;ELEVATION;DIALOG_CAPTION;COMMENTS;INIT_BUTTON"
                          "PAGE_SIZE;FEATURES" ${ARGN})
    string(TOUPPER ${stem} PROGRAM)
    string(REPLACE "." "," VERSION_COMMAS ${P_VERSION})
    list(GET P_PAGE_SIZE 0 PAGE_WIDTH)
    list(GET P_PAGE_SIZE 1 PAGE_HEIGHT)
    set(FEATURE_LINES "")
    set(row "    {\"${stem}\"")
    foreach(feature ${P_FEATURES})
        if(NOT feature IN_LIST PANSET_FEATURE_NAMES)
            message(FATAL_ERROR "${stem}: unknown feature ${feature}")
        endif()
        string(APPEND FEATURE_LINES "#define PANSET_${feature} 1\n")
    endforeach()
    foreach(feature ${PANSET_FEATURE_NAMES})
        if(feature IN_LIST P_FEATURES)
            string(APPEND row ", true")
        else()
            string(APPEND row ", false")
        endif()
    endforeach()
    set(PANSET_STEMS ${PANSET_STEMS} ${stem} PARENT_SCOPE)
    set(PANSET_PROGRAM_ROWS "${PANSET_PROGRAM_ROWS}${row}},\n" PARENT_SCOPE)
    set(dir ${CMAKE_BINARY_DIR}/programs/${stem})
    set(MANIFEST_FILE ${dir}/${stem}.manifest)
    set(VERSION ${P_VERSION})
    set(VERSION_TEXT ${P_VERSION_TEXT})
    set(ELEVATION ${P_ELEVATION})
    set(DIALOG_CAPTION ${P_DIALOG_CAPTION})
    set(COMMENTS ${P_COMMENTS})
    set(INIT_BUTTON ${P_INIT_BUTTON})
    configure_file(${CMAKE_SOURCE_DIR}/profiles/common/program_values.h.in
                   ${dir}/program_values.h @ONLY)
    configure_file(${CMAKE_SOURCE_DIR}/profiles/common/program.manifest.in ${MANIFEST_FILE} @ONLY)
endfunction()

# The folder of a program's generated files, for its include path.
function(panset_program_dir stem out)
    set(${out} ${CMAKE_BINARY_DIR}/programs/${stem} PARENT_SCOPE)
endfunction()

panset_program(panseta2 VERSION 1.0.1.0 VERSION_TEXT "1.0.1.0" ELEVATION requireAdministrator
    DIALOG_CAPTION "PANSET for TR5100Ace" COMMENTS "PANSET for TR5100Ace"
    INIT_BUTTON "Defaulting (&D)" PAGE_SIZE 420 204 FEATURES PAGES_ACE)
panset_program(pansetb2 VERSION 1.0.1.0 VERSION_TEXT "1.0.1.0" ELEVATION requireAdministrator
    DIALOG_CAPTION "PANSET for TR5300Ace" COMMENTS "PANSET for TR5300Ace"
    INIT_BUTTON "Defaulting (&D)" PAGE_SIZE 420 204 FEATURES PAGES_ACE)
panset_program(panset VERSION 2.0.3.0 VERSION_TEXT "2.0.3.0" ELEVATION requireAdministrator
    DIALOG_CAPTION "PANSET" COMMENTS "PANSET for TR2950+/TR2850+"
    INIT_BUTTON "Initializing (&I)" PAGE_SIZE 278 168
    FEATURES PAGES_TR2950 MENU_OLDER NO_FACTORY_INITIALIZING)
panset_program(pansetb1 VERSION 1.0.3.0 VERSION_TEXT "1.03" ELEVATION asInvoker
    DIALOG_CAPTION "PANSET" COMMENTS "PANSET for TR5300"
    INIT_BUTTON "Initializing (&I)" PAGE_SIZE 420 178
    FEATURES PAGES_TR5X00 MENU_OLDER PANEL_BUTTONS_TR5X00)
panset_program(panseta1 VERSION 2.0.2.0 VERSION_TEXT "2.02" ELEVATION asInvoker
    DIALOG_CAPTION "PANSET" COMMENTS "PANSET for TR5100"
    INIT_BUTTON "Initializing (&I)" PAGE_SIZE 420 178
    FEATURES PAGES_TR5X00 MENU_OLDER PANEL_BUTTONS_TR5X00)

# The stems for the builds beside this one (the host tools, the fuzzers),
# which take them from the programs folder.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/programs/program_stems.cmake
     CONTENT "set(PANSET_STEMS @PANSET_STEMS@)\n" @ONLY)

# The table as data for the tests: one row per program, in table order.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/programs/program_table.h CONTENT "\
// Written by CMake from cmake/PansetProgramTable.cmake.
#pragma once

struct ProgramTableRow {
    const char* stem;
    bool pagesAce, pagesTr5x00, pagesTr2950, menuOlder, noFactoryInitializing,
        panelButtonsTr5x00;
};

inline constexpr ProgramTableRow kProgramTable[] = {
${PANSET_PROGRAM_ROWS}};
" @ONLY)

# A program's resources: the shared resource script, built with its values.
function(panset_program_resources target stem)
    panset_program_dir(${stem} dir)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/profiles/common/program.rc)
    target_include_directories(${target} PRIVATE ${dir})
endfunction()
