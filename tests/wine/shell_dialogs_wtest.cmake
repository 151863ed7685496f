# Runs the shared dialogs of the shell inside the test program itself: it is
# built as PANSETA2 is, with that program's profile and resources.
target_sources(shell_dialogs_wtest PRIVATE
    ${CMAKE_SOURCE_DIR}/profiles/panseta2/current_profile.cpp)
panset_program_resources(shell_dialogs_wtest panseta2)
target_link_libraries(shell_dialogs_wtest PRIVATE
    panset_win profile_panseta2
    ${PANSET_SYSTEM_LIBS})
