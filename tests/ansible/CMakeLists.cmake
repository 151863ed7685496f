# The korvent.panset collection run by ansible-playbook against simprinters:
# 24 simulated printers, a silent one and an absent one on 127.0.17.x. The
# printers' own pauses make each playbook run last tens of seconds.
find_program(ANSIBLE_PLAYBOOK ansible-playbook)
if(ANSIBLE_PLAYBOOK)
    add_test(NAME ansible.fleet_playbook
             COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/ansible/fleet_playbook_test.py
                     --pansetctl $<TARGET_FILE:pansetctl>
                     --simprinters $<TARGET_FILE:simprinters>
                     --collections ${CMAKE_SOURCE_DIR}/ansible/collections
                     --work ${CMAKE_CURRENT_BINARY_DIR}/ansible-fleet)
    set_tests_properties(ansible.fleet_playbook PROPERTIES TIMEOUT 600 LABELS ansible)
endif()

# korvent.panset.panset_discover in network namespaces the test makes (as
# root), on the small LAN of tests/cli/discover_lan.sh: a playbook builds an
# inventory from the search; without an ICMP socket the task fails.
if(ANSIBLE_PLAYBOOK)
    add_test(NAME ansible.discover
             COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/discover_lan.sh $<TARGET_FILE:simprinters>
                     python3 ${CMAKE_CURRENT_SOURCE_DIR}/ansible/discover_test.py
                     --pansetctl $<TARGET_FILE:pansetctl>
                     --collections ${CMAKE_SOURCE_DIR}/ansible/collections
                     --work ${CMAKE_CURRENT_BINARY_DIR}/ansible-discover)
    set_tests_properties(ansible.discover PROPERTIES TIMEOUT 300 LABELS ansible
                                                     SKIP_RETURN_CODE 77)
endif()
