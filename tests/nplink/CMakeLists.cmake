# The library's portable half is a library of its own.
target_link_libraries(test_${name} PRIVATE nplink_portable)
