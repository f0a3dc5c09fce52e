#ifndef TARSENIO_ENTRYDLG_SCREENREADER_H
#define TARSENIO_ENTRYDLG_SCREENREADER_H

class EntryDlg;

// Each control of the detail dialog takes the name its label gives it on
// screen, and each photo slot says which it is and what it holds. Runs once
// the controls exist; the slots then follow every picture shown.
void NameControlsForScreenReaders(EntryDlg& dlg);

#endif
