# Helpers shared by the folders.
#
# Every subsystem folder compiles its portable sources (every *.cpp but
# *_win.cpp) into the one library panset_core and, in the cross build, its
# Win32 sources (*_win.cpp) into panset_core_win. The folders call one
# another, so one library each side keeps the link order out of the way.

set_property(GLOBAL PROPERTY PANSET_PORTABLE_SOURCES "")
set_property(GLOBAL PROPERTY PANSET_WIN_SOURCES "")

function(panset_folder_library folder)
    set(dir ${CMAKE_SOURCE_DIR}/${folder})
    file(GLOB all_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    foreach(src ${all_sources})
        if(src MATCHES "program_main_win\\.cpp$")
            # the entry point goes into each program itself
        elseif(src MATCHES "_win\\.cpp$")
            set_property(GLOBAL APPEND PROPERTY PANSET_WIN_SOURCES ${src})
        else()
            set_property(GLOBAL APPEND PROPERTY PANSET_PORTABLE_SOURCES ${src})
        endif()
    endforeach()
endfunction()

function(panset_core_libraries)
    get_property(portable GLOBAL PROPERTY PANSET_PORTABLE_SOURCES)
    add_library(panset_core STATIC ${portable})
    if(WIN32)
        get_property(win GLOBAL PROPERTY PANSET_WIN_SOURCES)
        if(win)
            add_library(panset_core_win STATIC ${win})
        else()
            add_library(panset_core_win STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
        endif()
        target_link_libraries(panset_core_win PUBLIC panset_core)
    endif()
endfunction()

set(PANSET_STEMS panseta2 pansetb2 panset pansetb1 panseta1 CACHE INTERNAL "")
set(PANSET_PROGRAMS PANSETA2 PANSETB2 PANSET PANSETB1 PANSETA1 CACHE INTERNAL "")
