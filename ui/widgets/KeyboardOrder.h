#pragma once

#include <vector>

class QWidget;

// Tab goes through `parts` one after another, through each part's controls in the part's
// own order: from a part's last control to the next part's first, whatever order the parts
// were created in.
void LeadKeyboardThrough(const std::vector<QWidget*>& parts);
