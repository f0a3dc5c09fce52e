#ifndef TARSENIO_LABELMNEMONICS_H
#define TARSENIO_LABELMNEMONICS_H

#include <utility>
#include <vector>

class wxStaticText;
class wxWindow;

// Alt and a label's underlined letter take the keyboard to the label's
// field, as Windows does by itself; GTK ties a label's letter to no field.
void FollowLabelMnemonics(wxWindow* dialog,
                          const std::vector<std::pair<wxStaticText*, wxWindow*>>& fields);

#endif
