# Drives PANSETA2's printer selection; the program takes a machine-wide
# single-instance mutex, so nothing else runs beside it.
add_dependencies(printers_selection_wtest PANSETA2)
set_tests_properties(wine.printers_selection PROPERTIES RUN_SERIAL TRUE)
