# Takes the PANSETA1 printers of the shared prefix away while it runs, and
# the program takes a machine-wide single-instance mutex: nothing else runs
# beside it.
add_dependencies(printers_nomodel_wtest PANSETA1)
set_tests_properties(wine.printers_nomodel PROPERTIES RUN_SERIAL TRUE)
