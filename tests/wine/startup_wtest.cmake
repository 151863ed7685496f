# Five programs started one after the other, each through the printer
# selection and the failed first read, plus the Retry and Abort paths. The
# programs take a machine-wide single-instance mutex, so nothing else runs
# beside it.
add_dependencies(startup_wtest PANSETA2 PANSETB2 PANSET PANSETB1 PANSETA1)
set_tests_properties(wine.startup PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
