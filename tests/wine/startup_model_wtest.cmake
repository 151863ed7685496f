# Needs PANSETA2 and the port monitor stand-in.
add_dependencies(startup_model_wtest PANSETA2 pxmonitor)
