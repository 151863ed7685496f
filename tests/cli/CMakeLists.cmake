# pansetctl runs in-process against simulated printers served over loopback TCP.
target_link_libraries(test_cli PRIVATE panset_cli panset_simulator)
target_sources(test_cli PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/files/support/memory_host.cpp)
# The program itself, for the runs whose standard output is a device.
add_dependencies(test_cli pansetctl)
target_compile_definitions(test_cli PRIVATE PANSETCTL_PATH="$<TARGET_FILE:pansetctl>")
