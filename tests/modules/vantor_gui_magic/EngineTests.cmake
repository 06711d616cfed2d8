vrx50_add_test(vantor_engine_tests
    SOURCES
        modules/vantor_gui_magic/General/MagicGUIBuilderTest.cpp
        modules/vantor_gui_magic/General/RegistrationTablesTest.cpp
        modules/vantor_gui_magic/Layout/ContainerLayoutTest.cpp
        modules/vantor_gui_magic/Layout/GuiItemTest.cpp
        modules/vantor_gui_magic/Layout/EmbeddedLayoutsTest.cpp
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS})

# Edit mode through mouse events delivered to a window, as JUCE delivers them.
vrx50_add_test(vantor_edit_mode_tests
    SOURCES
        modules/vantor_gui_magic/Layout/EditModeMouseTest.cpp
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABELS display)

vrx50_add_test(vantor_render_tests
    SOURCES modules/vantor_gui_magic/Items/EmbeddedLayoutsRenderTest.cpp
    LIBRARIES vantor_gui_magic vrx50_platform)
