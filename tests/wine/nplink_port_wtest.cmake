# The nplink test programs load nplink.dll from the bin folder and run the
# print server stand-in in their own process; the port-channel test starts
# printserver.exe instead. They share the tuning key of the test prefix, so
# they do not run at the same time.
target_link_libraries(${name} PRIVATE ${PRINTSERVER_LINK})
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(${name} nplink printserver)
set_tests_properties(wine.${short} PROPERTIES RESOURCE_LOCK nplink_tuning)
# The search runs in network namespaces of its own with the 64-bit loader.
if(NOT PANSET_WINE32_LANE)
    include(${CMAKE_CURRENT_SOURCE_DIR}/nplink_search_netns.cmake)
endif()
