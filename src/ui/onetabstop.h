#ifndef TARSENIO_ONETABSTOP_H
#define TARSENIO_ONETABSTOP_H

class wxComboBox;

// A read-only choice list takes one stop of the Tab key, its field, as on
// Windows; GTK would give its arrow a stop of its own. The arrow still
// answers the mouse.
void OneTabStop(wxComboBox* list);

#endif
