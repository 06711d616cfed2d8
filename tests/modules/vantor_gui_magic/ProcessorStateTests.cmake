# The processor state: parameters, MIDI mapping, saving and restoring (state bytes are outside input,
# and hosts save and restore from their own threads: the binary runs in both sanitizer builds).
vrx50_add_test(vantor_processor_state_tests
    TESTS
        modules/vantor_gui_magic/Core/StateBytesTest.cpp asan tsan
        modules/vantor_gui_magic/State/MagicProcessorStateTest.cpp asan tsan
        modules/vantor_gui_magic/Items/MidiLearnItemTest.cpp asan tsan
    LIBRARIES vantor_gui_magic)
