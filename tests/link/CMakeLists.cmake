# The link tests run conversations against the printer simulator.
target_link_libraries(test_link PRIVATE panset_simulator)

# The recorded transfer streams and the tool that records them.
target_compile_definitions(test_link PRIVATE
    PANSET_STREAM_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/link/fixtures/transfer_streams.txt")
add_executable(capture_streams ${CMAKE_CURRENT_SOURCE_DIR}/link/capture/capture_streams.cpp
                               ${CMAKE_CURRENT_SOURCE_DIR}/link/support/stream_cases.cpp)
target_link_libraries(capture_streams PRIVATE
    panset_core profile_all)
