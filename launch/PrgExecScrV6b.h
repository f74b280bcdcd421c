// PrgExecScrV6b: the program-launch screen.
#pragma once

namespace PrgExecScrV6b {

/// Unit initialisation: registers TFMPrgExecV6B with the class registry.
void Initialize();

}  // namespace PrgExecScrV6b
