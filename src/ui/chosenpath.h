#ifndef TARSENIO_CHOSENPATH_H
#define TARSENIO_CHOSENPATH_H

#include <wx/filedlg.h>
#include <wx/filename.h>

// The file the user confirmed in a file dialog. GTK's GetDirectory() is the
// folder the chooser was showing, not the chosen file's (and empty in its
// Recent and Search views), so only GetPath() can be trusted. A test hook
// answering the dialog fills directory and name but leaves GetPath() empty.
inline wxString ChosenPath(const wxFileDialog& dlg)
{
    const wxString path = dlg.GetPath();
    if (!path.empty())
        return path;
    return wxFileName(dlg.GetDirectory(), dlg.GetFilename()).GetFullPath();
}

#endif
