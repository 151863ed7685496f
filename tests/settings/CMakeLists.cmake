# The profile test reads the program table as CMake wrote it.
target_include_directories(test_${name} PRIVATE ${CMAKE_BINARY_DIR}/programs)
