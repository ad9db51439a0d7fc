#pragma once
// Kept for the tests that still include it by this path; the canvas lives in
// the element kit.
#include "support/kit/elements/FakeCanvas.h"
