# What the compiler's runtime libraries take from Windows beyond XP, given by
# runtime/ instead (see runtime/tick_count64_win.cpp), in every image of the
# i686 tree: the programs, the DLLs, the stand-ins and the test programs.
# The objects go into each image itself, not through a static library: the
# runtime's reference comes after every library of ours on the link line,
# and the linker would take the import library's definition by then.

add_library(panset_runtime OBJECT ${CMAKE_SOURCE_DIR}/runtime/tick_count64_win.cpp)

function(panset_collect_images dir out)
    set(images "")
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY")
            list(APPEND images ${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        panset_collect_images(${subdir} more)
        list(APPEND images ${more})
    endforeach()
    set(${out} ${images} PARENT_SCOPE)
endfunction()

# Called at the end of the top-level CMakeLists.txt, when every image exists.
function(panset_link_runtime_into_images)
    panset_collect_images(${CMAKE_SOURCE_DIR} images)
    foreach(image ${images})
        target_sources(${image} PRIVATE $<TARGET_OBJECTS:panset_runtime>)
    endforeach()
endfunction()
