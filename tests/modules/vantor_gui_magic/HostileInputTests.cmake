# Layout text, dropped text and style numbers that no layout should hold: run under the sanitizers too.
vrx50_add_test(vantor_hostile_input_tests
    SOURCES
        modules/vantor_gui_magic/General/HostileLayoutTextTest.cpp
        modules/vantor_gui_magic/General/LayoutLimitsTest.cpp
        modules/vantor_gui_magic/Layout/HostileNumbersTest.cpp
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS})
