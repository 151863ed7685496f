# PANSET with the lxlink32 stand-in, the print server stand-in in the test's
# process.
target_link_libraries(${name} PRIVATE ${PRINTSERVER_LINK})
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(${name} PANSET lxlink32)
set_tests_properties(wine.${short} PROPERTIES TIMEOUT 400)
