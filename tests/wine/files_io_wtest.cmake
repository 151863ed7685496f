# The file functions are tested on their own, without a program around them.
target_sources(files_io_wtest PRIVATE ${CMAKE_SOURCE_DIR}/files/file_io_win.cpp)
