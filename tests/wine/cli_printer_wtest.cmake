# pansetctl.exe, the port monitor stand-in and the print server stand-in in
# the test's process. The monitor's mailbox is the one the GUI link tests
# use, so it takes the desktop lock with them.
target_link_libraries(${name} PRIVATE ${PRINTSERVER_LINK})
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(${name} pansetctl pxmonitor)
set_tests_properties(wine.${short} PROPERTIES TIMEOUT 400)
