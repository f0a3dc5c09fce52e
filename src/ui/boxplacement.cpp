#include "boxplacement.h"

#include <wx/app.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <utility>

#ifdef __WXGTK__

#include <gtk/gtk.h>

#include <algorithm>

namespace {

// GTK builds a message box as a window of its own. Without a window
// manager it opens where GTK centres it; window managers put it where they
// like (the screen's corner, often), since GTK only suggests the centre. A
// place the program asks for is kept: the box is moved, before it shows, to
// the centre of the window it belongs to, inside the screen's work area.
gboolean CentreOnParent(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count == 0 || !G_VALUE_HOLDS_OBJECT(&values[0]))
        return TRUE;
    GObject* object = G_OBJECT(g_value_get_object(&values[0]));
    if (!GTK_IS_MESSAGE_DIALOG(object))
        return TRUE;
    GtkWindow* box = GTK_WINDOW(object);
    GtkWindow* parent = gtk_window_get_transient_for(box);
    GdkWindow* parentWindow = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
    if (!parentWindow)
        return TRUE;
    GdkRectangle frame;
    gdk_window_get_frame_extents(parentWindow, &frame);
    GtkRequisition size;
    gtk_widget_get_preferred_size(GTK_WIDGET(box), nullptr, &size);
    int x = frame.x + (frame.width - size.width) / 2;
    int y = frame.y + (frame.height - size.height) / 2;
    GdkMonitor* monitor =
        gdk_display_get_monitor_at_window(gdk_window_get_display(parentWindow), parentWindow);
    if (monitor)
    {
        GdkRectangle area;
        gdk_monitor_get_workarea(monitor, &area);
        x = std::max(area.x, std::min(x, area.x + area.width - size.width));
        y = std::max(area.y, std::min(y, area.y + area.height - size.height));
    }
    gtk_window_set_position(box, GTK_WIN_POS_NONE);
    gtk_window_move(box, x, y);
    return TRUE; // for every box
}

// A window waited for: whichever comes first, its map or the time limit,
// runs the work and ends the other.
struct Waiting
{
    wxWeakRef<wxWindow> window;
    std::function<void()> then;
    GtkWidget* widget = nullptr;
    gulong mapped = 0;
    guint limit = 0;
};

void RunWaiting(Waiting* waiting)
{
    g_signal_handler_disconnect(waiting->widget, waiting->mapped);
    if (waiting->limit)
        g_source_remove(waiting->limit);
    g_object_unref(waiting->widget);
    wxWeakRef<wxWindow> window = waiting->window;
    std::function<void()> then = std::move(waiting->then);
    delete waiting;
    // Not from inside GTK's handler: the work may show a modal box.
    wxTheApp->CallAfter([window, then] {
        if (window)
            then();
    });
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer data)
{
    RunWaiting(static_cast<Waiting*>(data));
    return FALSE;
}

gboolean OnLimit(gpointer data)
{
    auto* waiting = static_cast<Waiting*>(data);
    waiting->limit = 0;
    RunWaiting(waiting);
    return G_SOURCE_REMOVE;
}

} // namespace

void WhenPlaced(wxWindow* window, std::function<void()> then)
{
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    GdkWindow* shown = widget ? gtk_widget_get_window(widget) : nullptr;
    // The map event comes once the manager has placed and mapped it.
    if (!shown || !(gdk_window_get_state(shown) & GDK_WINDOW_STATE_WITHDRAWN))
    {
        window->CallAfter(std::move(then));
        return;
    }
    auto* waiting = new Waiting;
    waiting->window = window;
    waiting->then = std::move(then);
    waiting->widget = GTK_WIDGET(g_object_ref(widget));
    waiting->mapped = g_signal_connect(widget, "map-event", G_CALLBACK(OnMapped), waiting);
    waiting->limit = g_timeout_add(2000, OnLimit, waiting);
}

void CentreBoxesOnTheirWindows()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // "realize" comes while the box is being shown, once it has its parent
    // and before it asks for its place.
    gpointer widgets = g_type_class_ref(GTK_TYPE_WIDGET); // its signals exist from here on
    g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, CentreOnParent,
                               nullptr, nullptr);
    g_type_class_unref(widgets);
}

#else

// Windows centres a message box on its owner by itself, and places a
// window when it is shown.
void CentreBoxesOnTheirWindows()
{
}

void WhenPlaced(wxWindow* window, std::function<void()> then)
{
    window->CallAfter(std::move(then));
}

#endif
