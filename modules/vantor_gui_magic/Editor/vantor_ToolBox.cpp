#include "vantor_ToolBox.h"

namespace vantor
{

namespace
{
    ToolBox::Factory& factoryStorage()
    {
        static ToolBox::Factory factory;
        return factory;
    }
}

void ToolBox::setFactory (Factory newFactory)
{
    factoryStorage() = std::move (newFactory);
}

const ToolBox::Factory& ToolBox::getFactory()
{
    return factoryStorage();
}

} // namespace vantor
