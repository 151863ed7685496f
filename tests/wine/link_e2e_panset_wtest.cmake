# Needs PANSET and the port monitor stand-in; one real-time run.
add_dependencies(link_e2e_panset_wtest PANSET pxmonitor)
set_tests_properties(wine.link_e2e_panset PROPERTIES TIMEOUT 400)
