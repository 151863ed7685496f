# Reads PANSETA1's catalogue to write its working settings file; starts the
# program, which takes a machine-wide single-instance mutex: runs alone.
target_link_libraries(shell_values_wtest PRIVATE
    panset_core profile_panseta1)
add_dependencies(shell_values_wtest PANSETA1)
set_tests_properties(wine.shell_values PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
