# The five programs: each links the shared Win32 and portable code, exactly
# one profile, the line that binds it (current_profile.cpp) and its resources.
set(PANSET_SYSTEM_LIBS comctl32 comdlg32 winspool gdi32 user32 kernel32 shell32 advapi32 ole32
    ws2_32 iphlpapi CACHE INTERNAL "")

foreach(stem ${PANSET_STEMS})
    string(TOUPPER ${stem} program)
    set(pdir ${CMAKE_SOURCE_DIR}/profiles/${stem})
    add_executable(${program} WIN32 ${CMAKE_SOURCE_DIR}/shell/program_main_win.cpp
        ${pdir}/current_profile.cpp ${pdir}/${stem}.rc)
    target_link_libraries(${program} PRIVATE
        "$<LINK_GROUP:RESCAN,panset_core_win,profile_${stem},profile_common,panset_core>"
        ${PANSET_SYSTEM_LIBS})
    set_target_properties(${program} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
        OUTPUT_NAME ${program})
    set_property(SOURCE ${pdir}/${stem}.rc APPEND PROPERTY OBJECT_DEPENDS
        ${pdir}/${stem}.manifest)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        # The x86-64 test build asks for the common controls of its own
        # architecture: with the 32-bit half of Wine installed, an x86
        # assembly is found and cannot be loaded into a 64-bit process.
        # windres takes the first manifest of that name on its include path.
        set(mdir ${CMAKE_BINARY_DIR}/manifest64)
        file(READ ${pdir}/${stem}.manifest manifest)
        string(REPLACE "processorArchitecture=\"x86\"" "processorArchitecture=\"amd64\""
               manifest "${manifest}")
        file(CONFIGURE OUTPUT ${mdir}/profiles/${stem}/${stem}.manifest CONTENT "${manifest}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pdir}/${stem}.manifest)
        target_include_directories(${program} BEFORE PRIVATE ${mdir})
        set_property(SOURCE ${pdir}/${stem}.rc APPEND PROPERTY OBJECT_DEPENDS
            ${mdir}/profiles/${stem}/${stem}.manifest)
    endif()
endforeach()
