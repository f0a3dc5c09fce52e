#include "codepagecheck.h"

#include "cp1252.h"
#include "translate.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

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

bool AcceptUnstorableChars(wxWindow* parent, const std::vector<FieldText>& fields)
{
    const wxString list = UnstorableCharsList(fields);
    if (list.empty())
        return true;
    wxMessageDialog box(parent,
                        _U8("Il catalogo non può contenere questi caratteri, che saranno "
                            "salvati come \"?\":") +
                            "\n\n" + list,
                        _("Caratteri non ammessi"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    box.SetYesNoLabels(_("Continua"), _("Correggi"));
    return box.ShowModal() == wxID_YES;
}

wxString FieldName(const wxString& label)
{
    wxString name = label;
    name.Trim();
    if (name.EndsWith(":"))
        name.RemoveLast();
    return name.Trim();
}
