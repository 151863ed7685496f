# The library's portable half is not part of panset_core.
target_link_libraries(test_${name} PRIVATE nplink_portable)
