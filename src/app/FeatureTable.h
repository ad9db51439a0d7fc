#pragma once
// The program's features, one row each (control/FeatureRow.h), in the order
// the start-up makes them and runs their first initialisation. Every place
// that needs to know the features reads this table; adding a feature is its
// folder and one row here.
#include <span>

#include "control/FeatureRow.h"

std::span<const FeatureRow> featureTable();
