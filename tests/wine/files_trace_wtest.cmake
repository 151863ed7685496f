# The printer answers through the port monitor stand-in.
add_dependencies(files_trace_wtest PANSETA2 pxmonitor)
