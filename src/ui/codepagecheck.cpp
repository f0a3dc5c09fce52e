#include "codepagecheck.h"

#include "cp1252.h"
#include "translate.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <set>

namespace {

// More than this many characters of one field are cut short with "…".
const size_t kMostShown = 12;

// A character as the box shows it; one that would not show (a control
// character, half a surrogate pair) by its number.
wxString Shown(char32_t c)
{
    const wxString text = CharText(c);
    if (c < 0x20 || (c >= 0xD800 && c < 0xE000) || text.empty())
        return wxString::Format("U+%04X", static_cast<unsigned>(c));
    return text;
}

} // namespace

wxString UnstorableCharsList(const std::vector<FieldText>& fields)
{
    wxString list;
    for (const FieldText& field : fields)
    {
        const std::vector<char32_t> missing = Cp1252Missing(field.text);
        if (missing.empty())
            continue;
        list << field.name << ":";
        for (size_t i = 0; i < missing.size() && i < kMostShown; ++i)
            list << " " << Shown(missing[i]);
        if (missing.size() > kMostShown)
            list << " " << wxString::FromUTF8("\xE2\x80\xA6");
        list << "\n";
    }
    return list;
}

void NoteCharsOlderReadersLose(wxWindow* parent, const std::vector<FieldText>& fields)
{
    // Told once a session for each text: a plant opened again to change
    // something else must not bring the same note back.
    static std::set<wxString> noted;
    std::vector<FieldText> fresh;
    for (const FieldText& field : fields)
        if (!noted.count(field.text))
            fresh.push_back(field);
    const wxString list = UnstorableCharsList(fresh);
    if (list.empty())
        return;
    for (const FieldText& field : fresh)
        noted.insert(field.text);
    wxMessageDialog box(parent,
                        _U8("Il catalogo conserva questi caratteri per intero, ma le versioni "
                            "precedenti del programma mostreranno \"?\" al loro posto:") +
                            "\n\n" + list,
                        _("Nota sui caratteri"), wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

wxString FieldName(const wxString& label)
{
    wxString name = label;
    name.Trim();
    if (name.EndsWith(":"))
        name.RemoveLast();
    return name.Trim();
}
