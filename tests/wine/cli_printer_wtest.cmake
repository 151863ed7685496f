# pansetctl.exe, the port monitor stand-in and the print server stand-in in
# the test's process. The monitor's mailbox is the one the GUI link tests
# use, so it takes the desktop lock with them.
target_link_libraries(${name} PRIVATE ${PRINTSERVER_LINK})
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(${name} pansetctl pxmonitor)
set_tests_properties(wine.${short} PROPERTIES TIMEOUT 400)
# The device search of pansetctl.exe, in network namespaces of its own with
# the 64-bit loader.
if(NOT PANSET_WINE32_LANE)
    include(${CMAKE_CURRENT_SOURCE_DIR}/cli_discover_netns.cmake)
endif()
