# Reads PANSETA1's catalogue to write its working settings file; starts the
# program, which takes a machine-wide single-instance mutex: runs alone.
target_link_libraries(shell_values_wtest PRIVATE
    "$<LINK_GROUP:RESCAN,profile_panseta1,profile_common,panset_core>")
add_dependencies(shell_values_wtest PANSETA1)
set_tests_properties(wine.shell_values PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
