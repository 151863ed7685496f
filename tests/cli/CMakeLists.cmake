# pansetctl runs in-process against simulated printers served over loopback TCP.
target_link_libraries(test_cli PRIVATE panset_cli panset_simulator panset_tcp_print_server)
target_sources(test_cli PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/files/support/memory_host.cpp)
# Signals, closed pipes and full devices need the program in a process of its own.
add_dependencies(test_cli pansetctl)
target_compile_definitions(test_cli PRIVATE PANSETCTL_PATH="$<TARGET_FILE:pansetctl>")

# The manual page and the completion follow the program's own help.
if(HELP2MAN)
    add_test(NAME cli.manual_and_completion
             COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/check_manual_and_completion.sh
                     $<TARGET_FILE:pansetctl> ${CMAKE_BINARY_DIR}/cli/pansetctl.1
                     ${CMAKE_SOURCE_DIR}/cli/completion/pansetctl.bash)
endif()

# The audit page is rendered by headless Chromium; its screenshot goes to
# the build tree for the docs.
find_program(CHROMIUM chromium REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)
target_compile_definitions(test_cli PRIVATE CHROMIUM_PATH="${CHROMIUM}"
                                            SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# pansetctl discover in network namespaces the tests make (as root): the
# search on a small LAN of simulated print servers, and the message of a
# user who may open no ICMP socket.
add_test(NAME discover.lan
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/discover_lan.sh $<TARGET_FILE:simprinters>
                 python3 ${CMAKE_CURRENT_SOURCE_DIR}/cli/discover_test.py $<TARGET_FILE:pansetctl>)
set_tests_properties(discover.lan PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
add_test(NAME discover.no_icmp
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/discover_no_icmp.sh $<TARGET_FILE:pansetctl>)
set_tests_properties(discover.no_icmp PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77)
