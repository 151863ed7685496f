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
