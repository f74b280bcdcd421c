// The class registry and GetParentForm.
#pragma once
