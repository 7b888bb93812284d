// The window's tooltip as the input methods see it: one for the whole
// process at a time.
#pragma once

namespace cz {

// Ends the tooltip shown, if any, and forgets it (its owner stays); answers
// whether there was one.
bool endToolTip();

}  // namespace cz
