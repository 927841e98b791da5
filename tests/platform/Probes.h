// The two probe programs, in the program table's terms: their mains build
// their shell from these lines and the end-to-end tests look for them.
#pragma once

#include "demos/Programs.h"

inline constexpr ProgramInfo kDeltaProbeLine{"ProbeDelta", "VELKOR \xe2\x80\x93 Probe (delta)", 800, 600, "",
                                             "the probe scene under delta routing"};
inline constexpr ProgramInfo kAbsoluteProbeLine{"ProbeAbsolute", "VELKOR \xe2\x80\x93 Probe (absolute)", 1024, 768, "",
                                                "the probe scene under absolute routing"};
