# The five programs: each links the shared Win32 and portable code, exactly
# one profile, the line that binds it (current_profile.cpp) and its resources.
set(PANSET_SYSTEM_LIBS comctl32 comdlg32 winspool gdi32 user32 kernel32 shell32 advapi32 ole32
    ws2_32 iphlpapi CACHE INTERNAL "")

foreach(stem ${PANSET_STEMS})
    string(TOUPPER ${stem} program)
    set(pdir ${CMAKE_SOURCE_DIR}/profiles/${stem})
    add_executable(${program} WIN32 ${CMAKE_SOURCE_DIR}/shell/program_main_win.cpp
        ${pdir}/current_profile.cpp)
    panset_program_resources(${program} ${stem})
    target_link_libraries(${program} PRIVATE
        panset_win profile_${stem} ${PANSET_SYSTEM_LIBS})
    set_target_properties(${program} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
        OUTPUT_NAME ${program})
endforeach()
