# Drives PANSETA2 with typed keys and the foreground window; the program takes a
# machine-wide single-instance mutex. Nothing else runs beside it.
add_dependencies(shell_pages_wtest PANSETA2)
set_tests_properties(wine.shell_pages PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
