# Drives PANSET through its windows; the program takes a
# machine-wide single-instance mutex. Nothing else runs beside it.
add_dependencies(shell_panset_wtest PANSET)
set_tests_properties(wine.shell_panset PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
