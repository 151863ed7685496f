# Installs, starts, uninstalls: the installers of this tree, the programs
# (single-instance) and the prefix's Start menu and registry. Nothing else
# runs beside it.
add_dependencies(installer_wtest installers)
set_tests_properties(wine.installer PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
