/*
 * Moves the focus to a field when Alt is pressed with its label's mnemonic. The dialog's key hook
 * sees the key before the focused control does and reads the labels at each press, so a changed
 * label counts at once.
 */
#include "labelmnemonics.h"

#include <wx/event.h>
#include <wx/stattext.h>

namespace {

// The letter after a single "&", upper case; empty for none.
wxString MnemonicOf(const wxString& label)
{
    for (size_t i = 0; i + 1 < label.length(); ++i)
        if (label[i] == '&')
        {
            if (label[i + 1] != '&')
                return wxString(label[i + 1]).Upper();
            // "&&" is a literal ampersand, so both characters are passed over: "A && &B" yields B.
            ++i;
        }
    return wxString();
}

} // namespace

void FollowLabelMnemonics(wxWindow* dialog,
                          const std::vector<std::pair<wxStaticText*, wxWindow*>>& fields)
{
    dialog->Bind(wxEVT_CHAR_HOOK, [fields](wxKeyEvent& event) {
        const wxChar key = event.GetUnicodeKey();
        if (event.GetModifiers() == wxMOD_ALT && key != WXK_NONE)
        {
            const wxString letter = wxString(key).Upper();
            // A disabled or hidden field is skipped, leaving the letter to a later label that
            // shares it.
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
