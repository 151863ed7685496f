# The test reads the TR5100Ace catalogue (control identifiers, defaults) and
# finds the application-data folder as the program does.
target_link_libraries(files_gui_wtest PRIVATE
    panset_core profile_panseta2 shell32)
add_dependencies(files_gui_wtest PANSETA2)
# Two start-up reads that wait out a printer that never answers.
set_tests_properties(wine.files_gui PROPERTIES TIMEOUT 600)
