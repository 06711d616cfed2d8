# The processor state: parameters, MIDI mapping, saving and restoring (state bytes are outside input,
# and hosts save and restore from their own threads: the binary runs in both sanitizer builds).
set(VRX50_THREAD_TEST_LABELS "")
if(VRX50_SANITIZE STREQUAL "thread")
    set(VRX50_THREAD_TEST_LABELS tsan)
endif()
vrx50_add_test(vantor_processor_state_tests
    SOURCES
        modules/vantor_gui_magic/General/StateBytesTest.cpp
        modules/vantor_gui_magic/General/MagicProcessorStateTest.cpp
        modules/vantor_gui_magic/Items/MidiLearnItemTest.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS} ${VRX50_THREAD_TEST_LABELS})
