# PANSETA2 with nplink.dll, the print server stand-in in the test's process.
# It takes the nplink tuning key back to the defaults, so it does not run
# beside the nplink tests; it drives the desktop like the other GUI tests.
target_link_libraries(${name} PRIVATE ${PRINTSERVER_LINK})
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(${name} PANSETA2 nplink)
set_tests_properties(wine.${short} PROPERTIES TIMEOUT 400
                     RESOURCE_LOCK "wine_desktop;nplink_tuning")
