# The help generator's model is not part of the programs' core.
target_sources(test_help PRIVATE ${CMAKE_SOURCE_DIR}/help/help_model.cpp)
