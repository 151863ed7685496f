# Needs the program and the port monitor stand-in; one long real-time run.
add_dependencies(link_e2e_wtest PANSETA2 pxmonitor)
set_tests_properties(wine.link_e2e PROPERTIES TIMEOUT 400)
target_link_libraries(link_e2e_wtest PRIVATE shell32)
