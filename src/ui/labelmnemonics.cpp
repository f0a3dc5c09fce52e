#include "labelmnemonics.h"

#include <wx/event.h>
#include <wx/stattext.h>

namespace {

// The letter after a single "&", upper case; 0 for none.
wxChar MnemonicOf(const wxString& label)
{
    for (size_t i = 0; i + 1 < label.length(); ++i)
        if (label[i] == '&')
        {
            if (label[i + 1] != '&')
                return static_cast<wxChar>(wxToupper(label[i + 1]));
            ++i;
        }
    return 0;
}

} // namespace

void FollowLabelMnemonics(wxWindow* dialog,
                          const std::vector<std::pair<wxStaticText*, wxWindow*>>& fields)
{
    dialog->Bind(wxEVT_CHAR_HOOK, [fields](wxKeyEvent& event) {
        const int key = event.GetUnicodeKey();
        if (event.GetModifiers() == wxMOD_ALT && key != WXK_NONE)
        {
            const wxChar letter = static_cast<wxChar>(wxToupper(key));
            for (const auto& field : fields)
                if (MnemonicOf(field.first->GetLabel()) == letter &&
                    field.second->IsEnabled() && field.second->IsShownOnScreen())
                {
                    field.second->SetFocus();
                    return;
                }
        }
        event.Skip();
    });
}
