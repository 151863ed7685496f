# Needs PANSETA2 and the port monitor stand-in.
add_dependencies(shell_quit_wtest PANSETA2 pxmonitor)
