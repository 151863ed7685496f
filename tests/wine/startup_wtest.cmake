# Five programs started one after the other, each through the printer
# selection and the failed first read, plus the Retry and Abort paths.
set_tests_properties(wine.startup PROPERTIES TIMEOUT 600)
