# Loads nplink.dll and runs the print server stand-in in its own process.
target_link_libraries(${name} PRIVATE ${PRINTSERVER_LINK} psapi)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(${name} nplink)
set_tests_properties(wine.${short} PROPERTIES RESOURCE_LOCK nplink_tuning)
