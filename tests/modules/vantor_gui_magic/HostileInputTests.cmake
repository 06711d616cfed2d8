# Layout text, dropped text and style numbers that no layout should hold, and the writer that saves
# over whatever stands at a path: run under the sanitizers too.
vrx50_add_test(vantor_hostile_input_tests
    TESTS
        modules/vantor_gui_magic/Core/HostileLayoutTextTest.cpp asan
        modules/vantor_gui_magic/Core/LayoutLimitsTest.cpp asan
        modules/vantor_gui_magic/Core/SafeFileWriterTest.cpp asan
        modules/vantor_gui_magic/Layout/HostileNumbersTest.cpp asan
        modules/vantor_gui_magic/Layout/HostileGeometryTest.cpp asan
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic)
