#pragma once
// How the engine makes an element of one class (see EngineClasses).
#include <functional>
#include <memory>

#include "skin/elements/ElementContract.h"
#include "skin/engine/ElementSubtypes.h"

using ElementCreator = std::function<std::unique_ptr<ElementControl>()>;
