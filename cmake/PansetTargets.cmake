# The layers of the programs, bottom to top. Each folder's portable sources
# (every *.cpp but *_win.cpp, and *_posix.cpp only where there is POSIX) form
# one library that links only the layers below it; the Win32 front end (every
# *_win.cpp of the folders) is one library on top of them all. tests/layering
# checks the includes the same way.

function(panset_layer_library name folder)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
    endif()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# The front end: the windows, dialogs and Win32 bindings of every folder;
# the programs' entry point goes into each program itself.
function(panset_front_end_library name)
    set(sources "")
    foreach(folder ${ARGN})
        file(GLOB win CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*_win.cpp)
        list(FILTER win EXCLUDE REGEX "program_main_win\\.cpp$")
        list(APPEND sources ${win})
    endforeach()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC panset_core)
endfunction()

