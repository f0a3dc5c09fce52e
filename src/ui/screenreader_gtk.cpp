// ATK, straight: wx's own accessibility is compiled out of Debian's wxGTK.
#include "screenreader_platform.h"

#ifdef __WXGTK__

#include <wx/listctrl.h>
#include <wx/window.h>

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <vector>

namespace {

// ---- names -----------------------------------------------------------------

void CollectFocusable(GtkWidget* widget, std::vector<GtkWidget*>& found)
{
    if (gtk_widget_get_can_focus(widget))
        found.push_back(widget);
    if (GTK_IS_CONTAINER(widget))
        // forall, not foreach: a combo box's entry is one of its own parts.
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                CollectFocusable(child, *static_cast<std::vector<GtkWidget*>*>(data));
            },
            &found);
}

// The widgets a screen reader lands on for this control: those that take
// the keyboard (a multi-line text's view inside its scrolled window, the
// entry of a date picker, which wx builds of several windows), and a choice
// list itself, which GTK reports as focused when its button is. A control
// that takes no keyboard (a picture) is named as it is.
std::vector<GtkWidget*> SpokenWidgets(wxWindow* control)
{
    GtkWidget* outer = static_cast<GtkWidget*>(control->GetHandle());
    std::vector<GtkWidget*> widgets;
    if (!outer)
        return widgets;
    CollectFocusable(outer, widgets);
    if (widgets.empty() || GTK_IS_COMBO_BOX(outer))
        widgets.insert(widgets.begin(), outer);
    return widgets;
}

AtkObject* AccessibleOf(GtkWidget* widget)
{
    return gtk_widget_get_accessible(widget);
}

void Relate(AtkObject* label, AtkObject* target)
{
    // Adding a relation twice would list the label twice.
    AtkRelationSet* set = atk_object_ref_relation_set(target);
    const bool known = atk_relation_set_contains_target(set, ATK_RELATION_LABELLED_BY, label);
    g_object_unref(set);
    if (known)
        return;
    atk_object_add_relationship(target, ATK_RELATION_LABELLED_BY, label);
    atk_object_add_relationship(label, ATK_RELATION_LABEL_FOR, target);
}

// ---- the row under a list's cursor -----------------------------------------

// One object per cursor position: a screen reader takes a second report of
// the same object for the row it has already read.
struct ListRow
{
    AtkObject parent;
    gint index;
    gint count; // rows in the list, for "3 of 10"
    gboolean selected;
    gboolean current;
};

struct ListRowClass
{
    AtkObjectClass parent_class;
};

GType list_row_get_type();
G_DEFINE_TYPE(ListRow, list_row, ATK_TYPE_OBJECT)

ListRow* AsListRow(AtkObject* obj)
{
    return G_TYPE_CHECK_INSTANCE_CAST(obj, list_row_get_type(), ListRow);
}

gint ListRowIndex(AtkObject* obj)
{
    return AsListRow(obj)->index;
}

AtkStateSet* ListRowStates(AtkObject* obj)
{
    AtkStateSet* states = ATK_OBJECT_CLASS(list_row_parent_class)->ref_state_set(obj);
    const ListRow* row = AsListRow(obj);
    for (AtkStateType s : {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_VISIBLE,
                           ATK_STATE_SHOWING, ATK_STATE_FOCUSABLE, ATK_STATE_SELECTABLE})
        atk_state_set_add_state(states, s);
    if (row->current)
        atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    if (row->selected)
        atk_state_set_add_state(states, ATK_STATE_SELECTED);
    return states;
}

AtkAttribute* NewAttribute(const char* name, gint value)
{
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup(name);
    attribute->value = g_strdup_printf("%d", value);
    return attribute;
}

// The row's place: the list shows the reader no rows to count.
AtkAttributeSet* ListRowAttributes(AtkObject* obj)
{
    const ListRow* row = AsListRow(obj);
    AtkAttributeSet* attributes = nullptr;
    attributes = g_slist_append(attributes, NewAttribute("posinset", row->index + 1));
    attributes = g_slist_append(attributes, NewAttribute("setsize", row->count));
    return attributes;
}

void list_row_class_init(ListRowClass* klass)
{
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_index_in_parent = ListRowIndex;
    atk->ref_state_set = ListRowStates;
    atk->get_attributes = ListRowAttributes;
}

void list_row_init(ListRow* row)
{
    row->index = -1;
    ATK_OBJECT(row)->role = ATK_ROLE_LIST_ITEM;
}

const char kCurrentRow[] = "tarsenio-current-row";

// The list's part that takes the keyboard (wx's main window of the list).
AtkObject* ListAccessible(wxListCtrl* list)
{
    const std::vector<GtkWidget*> widgets = SpokenWidgets(list);
    return widgets.empty() ? nullptr : AccessibleOf(widgets.front());
}

ListRow* CurrentRow(AtkObject* listAcc)
{
    return static_cast<ListRow*>(g_object_get_data(G_OBJECT(listAcc), kCurrentRow));
}

} // namespace

void SetScreenReaderName(wxWindow* control, const wxString& name, wxWindow* label)
{
    const wxScopedCharBuffer utf8 = name.utf8_str();
    AtkObject* labelAcc = nullptr;
    if (label && label->GetHandle())
        labelAcc = AccessibleOf(static_cast<GtkWidget*>(label->GetHandle()));
    for (GtkWidget* widget : SpokenWidgets(control))
    {
        AtkObject* acc = AccessibleOf(widget);
        atk_object_set_name(acc, utf8.data());
        if (labelAcc)
            Relate(labelAcc, acc);
    }
}

void PrepareListForRows(wxListCtrl* list)
{
    if (AtkObject* acc = ListAccessible(list))
        atk_object_set_role(acc, ATK_ROLE_LIST);
}

void AnnounceFocusedRow(wxListCtrl* list, long row, const RowSpeech& speech, bool selected)
{
    AtkObject* listAcc = ListAccessible(list);
    if (!listAcc)
        return;
    if (ListRow* old = CurrentRow(listAcc))
    {
        old->current = FALSE;
        atk_object_notify_state_change(ATK_OBJECT(old), ATK_STATE_FOCUSED, FALSE);
    }
    auto* fresh = static_cast<ListRow*>(g_object_new(list_row_get_type(), nullptr));
    fresh->index = static_cast<gint>(row);
    fresh->count = list->GetItemCount();
    fresh->selected = selected;
    fresh->current = TRUE;
    AtkObject* acc = ATK_OBJECT(fresh);
    atk_object_set_name(acc, speech.name.utf8_str().data());
    atk_object_set_description(acc, speech.description.utf8_str().data());
    atk_object_set_parent(acc, listAcc);
    // The list keeps the row it reported, and lets go of the one before.
    g_object_set_data_full(G_OBJECT(listAcc), kCurrentRow, fresh, g_object_unref);
    g_signal_emit_by_name(listAcc, "active-descendant-changed", acc);
}

void AnnounceRowSelection(wxListCtrl* list, long row, bool selected)
{
    AtkObject* listAcc = ListAccessible(list);
    ListRow* current = listAcc ? CurrentRow(listAcc) : nullptr;
    if (!current || current->index != row || bool(current->selected) == selected)
        return;
    current->selected = selected;
    atk_object_notify_state_change(ATK_OBJECT(current), ATK_STATE_SELECTED, selected);
}

#endif
