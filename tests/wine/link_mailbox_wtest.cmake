# Uses the real mailbox code of the programs and the monitor stand-in.
target_link_libraries(link_mailbox_wtest PRIVATE
    "$<LINK_GROUP:RESCAN,panset_core_win,panset_core,profile_all,profile_panseta2,profile_pansetb2,profile_panset,profile_pansetb1,profile_panseta1,profile_common>"
    winspool)
add_dependencies(link_mailbox_wtest pxmonitor)
