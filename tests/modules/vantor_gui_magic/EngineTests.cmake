vrx50_add_test(vantor_engine_tests
    TESTS
        modules/vantor_gui_magic/Builder/MagicGUIBuilderTest.cpp asan
        modules/vantor_gui_magic/Builder/FactoryFormsTest.cpp asan
        modules/vantor_gui_magic/Builder/RegistrationTablesTest.cpp asan
        modules/vantor_gui_magic/Layout/ContainerLayoutTest.cpp asan
        modules/vantor_gui_magic/Layout/GuiItemTest.cpp asan
        modules/vantor_gui_magic/Layout/EmbeddedLayoutsTest.cpp asan
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic vrx50_resources)

# Edit mode through mouse events delivered to a window, as JUCE delivers them.
vrx50_add_test(vantor_edit_mode_tests
    TESTS
        modules/vantor_gui_magic/Layout/EditModeMouseTest.cpp
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABEL display)

vrx50_add_test(vantor_render_tests
    TESTS
        modules/vantor_gui_magic/Items/EmbeddedLayoutsRenderTest.cpp
    LIBRARIES vantor_gui_magic vrx50_platform vrx50_resources)
