# pansetctl.exe's device search runs only inside network namespaces the
# test makes (cli_discover_netns.sh), with the native build's simprinters as
# the print servers.
add_test(NAME wine.cli_discover
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli_discover_netns.sh ${WINE_ENV_DIR}
                 ${CMAKE_BINARY_DIR}/bin
                 ${CMAKE_SOURCE_DIR}/build/native/tools/simprinters/simprinters)
set_tests_properties(wine.cli_discover PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300
                                                  SKIP_RETURN_CODE 77 LABELS wine)
