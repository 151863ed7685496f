# The command flows run whole conversations against the printer simulator,
# with the recording fixtures of the link and file tests.
target_sources(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/link/support/conversation_fixture.cpp
               ${CMAKE_SOURCE_DIR}/tests/files/support/memory_host.cpp)
target_link_libraries(test_${name} PRIVATE panset_simulator)
