// The target that owns the test programs' shared precompiled header.
