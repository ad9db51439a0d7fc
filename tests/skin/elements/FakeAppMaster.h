#pragma once
// Kept for the tests that still include it by this path; the stand-in lives
// in the element kit.
#include "support/kit/elements/FakeAppMaster.h"
