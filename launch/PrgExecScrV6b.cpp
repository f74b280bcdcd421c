#include "PrgExecScrV6b.h"

namespace PrgExecScrV6b {

void Initialize() {}

}  // namespace PrgExecScrV6b
