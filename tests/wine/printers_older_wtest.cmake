# Drives PANSET's printer selection; the program takes a machine-wide
# single-instance mutex, so nothing else runs beside it.
add_dependencies(printers_older_wtest PANSET)
set_tests_properties(wine.printers_older PROPERTIES RUN_SERIAL TRUE)
