# Uses the real mailbox code of the programs and the monitor stand-in.
target_link_libraries(link_mailbox_wtest PRIVATE
    panset_win profile_all
    winspool)
add_dependencies(link_mailbox_wtest pxmonitor)
