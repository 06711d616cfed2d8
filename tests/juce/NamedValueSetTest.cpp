#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <random>
#include <vector>

// JUCE's named value set as we patch it (see patches/): large sets find a name through an index
// instead of a search of the list. Whatever the size, the set must answer exactly as the plain list
// did: the first value of a name is the one found, and positions follow removals.
namespace
{
    /** The unpatched set's behaviour: a list searched from the start. */
    struct ListModel
    {
        std::vector<juce::NamedValueSet::NamedValue> values;

        int indexOf (const juce::Identifier& name) const
        {
            for (size_t i = 0; i < values.size(); ++i)
                if (values[i].name == name)
                    return static_cast<int> (i);

            return -1;
        }

        void set (const juce::Identifier& name, const juce::var& value)
        {
            if (const auto i = indexOf (name); i >= 0)
                values[static_cast<size_t> (i)].value = value;
            else
                values.push_back ({ name, value });
        }

        void remove (const juce::Identifier& name)
        {
            if (const auto i = indexOf (name); i >= 0)
                values.erase (values.begin() + i);
        }
    };

    juce::Identifier nameOf (int number)
    {
        return juce::Identifier ("name" + juce::String (number));
    }

    /** Every name the test may use, present or not, is found where the model finds it. */
    void expectSame (const juce::NamedValueSet& set, const ListModel& model, int namesInUse, const char* step)
    {
        ASSERT_EQ (set.size(), static_cast<int> (model.values.size())) << step;

        for (int i = 0; i < set.size(); ++i)
        {
            ASSERT_EQ (set.getName (i), model.values[static_cast<size_t> (i)].name) << step << ", position " << i;
            ASSERT_EQ (set.getValueAt (i), model.values[static_cast<size_t> (i)].value) << step << ", position " << i;
        }

        for (int number = 0; number < namesInUse; ++number)
        {
            const auto name = nameOf (number);
            const auto expected = model.indexOf (name);
            ASSERT_EQ (set.indexOf (name), expected) << step << ", " << name.toString();
            ASSERT_EQ (set.contains (name), expected >= 0) << step << ", " << name.toString();

            const auto* pointer = set.getVarPointer (name);
            ASSERT_EQ (pointer, expected >= 0 ? set.getVarPointerAt (expected) : nullptr) << step << ", " << name.toString();
        }
    }
}

// Random sets, removals and copies across the size at which the index starts, in both directions.
TEST (JuceNamedValueSet, LargeAndSmallSetsFindEveryNameWhereTheListWould)
{
    constexpr int namesInUse = 120;
    std::mt19937 random (20261217);
    std::uniform_int_distribution<int> anyName (0, namesInUse - 1), anyStep (0, 9);

    juce::NamedValueSet set;
    ListModel model;

    for (int step = 0; step < 6000; ++step)
    {
        const auto name = nameOf (anyName (random));
        const auto kind = anyStep (random);

        // Growing for the first half, shrinking for the second, so the size crosses the index's
        // threshold many times.
        const auto growing = (step / 1000) % 2 == 0;

        if (kind < (growing ? 7 : 3))
        {
            set.set (name, step);
            model.set (name, step);
        }
        else if (kind < 9)
        {
            set.remove (name);
            model.remove (name);
        }
        else if (step % 2 == 0)
        {
            const juce::NamedValueSet copy (set);
            set = copy;
        }
        else
        {
            juce::NamedValueSet moved (std::move (set));
            set = std::move (moved);
        }

        expectSame (set, model, namesInUse, "after a random step");

        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A list or an XML element may name a value twice: the first is found, and once it is removed the
// second.
TEST (JuceNamedValueSet, ANameGivenTwiceIsFoundFirstWhereItStandsFirst)
{
    const auto makeXml = []
    {
        juce::String text ("<e");

        for (int i = 0; i < 40; ++i)
            text << " name" << i << "=\"" << i << "\"";

        // Two attributes of one name: JUCE's parser keeps both.
        text << " name5=\"second\"/>";
        return juce::parseXML (text);
    };

    const auto xml = makeXml();
    ASSERT_NE (xml, nullptr);

    juce::NamedValueSet fromXml;
    fromXml.setFromXmlAttributes (*xml);

    ListModel model;

    for (int i = 0; i < fromXml.size(); ++i)
        model.values.push_back ({ fromXml.getName (i), fromXml.getValueAt (i) });

    ASSERT_EQ (fromXml.size(), 41);
    expectSame (fromXml, model, 45, "read from XML");
    EXPECT_EQ (fromXml[nameOf (5)], juce::var ("5"));

    fromXml.remove (nameOf (5));
    model.remove (nameOf (5));
    expectSame (fromXml, model, 45, "the first of the two removed");
    EXPECT_EQ (fromXml[nameOf (5)], juce::var ("second"));

    fromXml.remove (nameOf (0));
    model.remove (nameOf (0));
    expectSame (fromXml, model, 45, "the first value removed");

    fromXml.set (nameOf (5), "third");
    model.set (nameOf (5), "third");
    expectSame (fromXml, model, 45, "the second set again");
}

// The sets of value trees: a node of many properties reads, copies and compares as before.
TEST (JuceNamedValueSet, AValueTreeOfManyPropertiesKeepsItsOrderAndCompares)
{
    juce::ValueTree node ("node"), reversed ("node");
    constexpr int count = 5000;

    for (int i = 0; i < count; ++i)
    {
        node.setProperty (nameOf (i), i, nullptr);
        reversed.setProperty (nameOf (count - 1 - i), count - 1 - i, nullptr);
    }

    ASSERT_EQ (node.getNumProperties(), count);

    for (int i = 0; i < count; ++i)
    {
        ASSERT_EQ (node.getPropertyName (i), nameOf (i));
        ASSERT_EQ (node[nameOf (i)], juce::var (i));
    }

    EXPECT_TRUE (node.isEquivalentTo (reversed));
    EXPECT_TRUE (node.createCopy().isEquivalentTo (node));

    reversed.setProperty (nameOf (0), -1, nullptr);
    EXPECT_FALSE (node.isEquivalentTo (reversed));
}
