# Drives PANSETA2 past a start-up read that waits out a printer that never
# answers; the program takes a machine-wide single-instance mutex, so
# nothing else runs beside it.
add_dependencies(printers_ready_wtest PANSETA2)
set_tests_properties(wine.printers_ready PROPERTIES TIMEOUT 400 RUN_SERIAL TRUE)
