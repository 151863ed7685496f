# The link tests run conversations against the printer simulator.
target_link_libraries(test_link PRIVATE panset_simulator)
