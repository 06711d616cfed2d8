// The web view item with JUCE's WebKitGTK back end: a page from a local file, never the network.
// Needs a display (tools/run-tests.sh starts Xvfb).

#include "DesktopSession.h"

#include <support/ChildProcesses.h>
#include <support/TemporaryFolder.h>
#include <vantor_gui_magic/Editor/vantor_PropertiesEditor.h>
#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Items/vantor_WebBrowserItem.h>

namespace
{
    vantor::WebBrowserItem* browserItem (EngineHarness& harness)
    {
        return dynamic_cast<vantor::WebBrowserItem*> (harness.builder->findGuiItemWithId ("web"));
    }
}

TEST (WebBrowserItem, LoadsTheLocalPageItsUrlNames)
{
    if (! DesktopSession::hasDisplay())
        GTEST_SKIP() << "needs a display";

    TemporaryFolder folder;
    const auto page = folder.getFolder().getChildFile ("page.html");
    ASSERT_TRUE (page.replaceWithText ("<html><body><p>local page</p></body></html>"));
    const auto address = juce::URL (page).toString (false);

    DesktopSession session;
    session.show ((R"(<magic><View><WebBrowserComponent id="web" url=")" + address + R"("/></View></magic>)").toRawUTF8(), 320, 240);
    ASSERT_TRUE (session.isOpen());

    auto* item = browserItem (session);
    ASSERT_NE (item, nullptr);
    ASSERT_NE (item->getBrowser(), nullptr);
    EXPECT_EQ (item->getWrappedComponent(), item->getBrowser());

    juce::StringArray finished;
    item->getBrowser()->onPageFinished = [&] (const juce::String& url) { finished.add (url); };

    // The page loads in WebKit's own processes; the limit only stops a broken back end from hanging the test.
    EXPECT_TRUE (session.waitFor ([&] { return finished.contains (address); }, 30000)) << finished.joinIntoString (", ");
}

TEST (WebBrowserItem, WithoutADisplayTheItemHoldsNoWebView)
{
    if (DesktopSession::hasDisplay())
        GTEST_SKIP() << "runs without a display only";

    EngineHarness harness;
    harness.builder->registerJUCEFactories();
    harness.build (R"(<magic><View><WebBrowserComponent id="web" url="file:///nowhere.html"/></View></magic>)");

    auto* item = browserItem (harness);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getBrowser(), nullptr);
    EXPECT_NE (item->getWrappedComponent(), nullptr);
}

TEST (WebBrowserItem, ItemsThatAreNeverShownStartNoWebView)
{
    // Only with a display could a web view start its child at all.
    if (! DesktopSession::hasDisplay())
        GTEST_SKIP() << "needs a display";

    const auto childrenBefore = findChildProcesses().size();

    EngineHarness harness;
    harness.builder->registerJUCEFactories();
    harness.build (R"(<magic><View><WebBrowserComponent id="web" url="about:blank"/></View></magic>)");

    auto* item = browserItem (harness);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getBrowser(), nullptr) << "a layout built off-screen";

    // The properties editor lists the type's rows from a throw-away item of it.
    const auto throwAway = harness.builder->createGuiItem (juce::ValueTree (vantor::IDs::webBrowserComponent));
    ASSERT_NE (dynamic_cast<vantor::WebBrowserItem*> (throwAway.get()), nullptr);
    EXPECT_EQ (dynamic_cast<vantor::WebBrowserItem*> (throwAway.get())->getBrowser(), nullptr) << "a throw-away item";

    vantor::PropertiesEditor editor (*harness.builder);
    editor.setNodeToEdit (item->getConfigNode());
    EXPECT_TRUE (editor.getPropertyPanel().getSectionNames().contains (vantor::IDs::webBrowserComponent.toString()));

    EXPECT_EQ (findChildProcesses().size(), childrenBefore);
}
