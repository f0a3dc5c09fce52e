/*
 * On GTK, walks down the widgets inside a combo box and makes its buttons unable to take the
 * focus; elsewhere the call does nothing.
 */
#include "onetabstop.h"

#include <wx/combobox.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

namespace {

void NoTabStop(GtkWidget* widget, gpointer)
{
    if (GTK_IS_BUTTON(widget))
        gtk_widget_set_can_focus(widget, FALSE);
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), NoTabStop, nullptr);
}

} // namespace

void OneTabStop(wxComboBox* list)
{
    // Unlike foreach, forall also visits a container's internal children.
    GtkWidget* combo = list->GetHandle();
    if (combo && GTK_IS_CONTAINER(combo))
        gtk_container_forall(GTK_CONTAINER(combo), NoTabStop, nullptr);
}

#else

void OneTabStop(wxComboBox*)
{
}

#endif
