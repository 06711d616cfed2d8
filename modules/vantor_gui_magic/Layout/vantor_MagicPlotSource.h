#pragma once

#include "../General/vantor_MagicGUIState.h"

namespace vantor
{

/** The base of every data source that a "Plot" draws; sources live in the GUI state's object map
    under the name that a layout gives as "source".
*/
class MagicPlotSource : public MagicGUIState::ObjectBase
{
public:
    ~MagicPlotSource() override = default;
};

} // namespace vantor
