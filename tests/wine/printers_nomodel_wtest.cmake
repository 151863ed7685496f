# Takes the PANSETA1 printers of the shared prefix away while it runs.
set_tests_properties(wine.printers_nomodel PROPERTIES RUN_SERIAL TRUE)
