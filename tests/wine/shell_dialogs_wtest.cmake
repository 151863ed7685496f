# Runs the shared dialogs of the shell inside the test program itself: it is
# built as PANSETA2 is, with that program's profile and resources.
target_sources(shell_dialogs_wtest PRIVATE
    ${CMAKE_SOURCE_DIR}/profiles/panseta2/current_profile.cpp)
panset_program_resources(shell_dialogs_wtest panseta2)
target_link_libraries(shell_dialogs_wtest PRIVATE
    "$<LINK_GROUP:RESCAN,panset_core_win,profile_panseta2,profile_common,panset_core>"
    ${PANSET_SYSTEM_LIBS})
