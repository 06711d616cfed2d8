# Core: identifiers, text helpers, bounded XML and its text, layout text that no layout should hold,
# the safe file writer, the application-data folder, the embedded resources and the state bytes
# (outside input that hosts save and restore from their own threads: also under ThreadSanitizer).
vrx50_add_test(vantor_core_tests
    TESTS
        modules/vantor_gui_magic/Core/ApplicationDataFolderTest.cpp asan
        modules/vantor_gui_magic/Core/HostileLayoutTextTest.cpp asan
        modules/vantor_gui_magic/Core/IdentifiersTest.cpp asan
        modules/vantor_gui_magic/Core/LayoutLimitsTest.cpp asan
        modules/vantor_gui_magic/Core/ResourcesTest.cpp asan
        modules/vantor_gui_magic/Core/SafeFileWriterTest.cpp asan
        modules/vantor_gui_magic/Core/StateBytesTest.cpp asan tsan
        modules/vantor_gui_magic/Core/TextHelpersTest.cpp asan
        modules/vantor_gui_magic/Core/XmlTreeTextTest.cpp asan
    LIBRARIES vantor_test_support vrx50_resources)
