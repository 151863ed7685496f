# Three programs in turn, each with the print server stand-in in the test's
# process. nplink's tuning key goes back to the defaults first.
target_link_libraries(${name} PRIVATE ${PRINTSERVER_LINK})
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(${name} PANSETB2 PANSETB1 PANSETA1 nplink lxlink32)
set_tests_properties(wine.${short} PROPERTIES TIMEOUT 500
                     RESOURCE_LOCK "wine_desktop;nplink_tuning")
