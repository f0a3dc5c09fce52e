#ifndef TARSENIO_DIALOGBUTTONS_H
#define TARSENIO_DIALOGBUTTONS_H

class wxStdDialogButtonSizer;
class wxWindow;

// "OK" (the default) and "Annulla", in the order the platform puts them.
wxStdDialogButtonSizer* OkCancelButtons(wxWindow* dialog);

#endif
