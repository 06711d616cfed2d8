#pragma once

namespace vantor
{

/** A widget whose picture follows data that arrives on its own, such as a plot of a running source.
    A container holding one repaints at its refresh rate while the widget has data newer than its
    picture, and not at all when none of its widgets is one.
*/
class ContinuousRedraw
{
public:
    virtual ~ContinuousRedraw() = default;

    /** True when there is data newer than the picture shows. */
    virtual bool hasNewData() const = 0;
};

} // namespace vantor
