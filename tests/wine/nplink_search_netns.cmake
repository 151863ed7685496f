# The broadcast search runs only inside network namespaces the test makes
# (nplink_search_netns.sh); its program is not a plain *_wtest.
add_executable(nplink_search_netns ${CMAKE_CURRENT_SOURCE_DIR}/nplink_search_netns.cpp)
target_link_libraries(nplink_search_netns PRIVATE wine_test_support ws2_32 iphlpapi)
target_include_directories(nplink_search_netns PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(nplink_search_netns PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(nplink_search_netns nplink)
add_test(NAME wine.nplink_search
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/nplink_search_netns.sh ${WINE_ENV_DIR}
                 ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(wine.nplink_search PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
