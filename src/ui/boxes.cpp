#include "boxes.h"

#include "translate.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

int ShowBox(const wxString& message, const wxString& caption, long style, const wxString& details,
            wxWindow* parent)
{
    wxMessageDialog box(parent, message, caption, style);
    if (!details.empty())
        box.SetExtendedMessage(details);
    return box.ShowModal();
}

wxString SystemReason(const wxString& error)
{
    const size_t colon = error.rfind(": ");
    return colon == wxString::npos ? error : error.Mid(colon + 2);
}

wxString ReadFailure(CatalogueStatus status, int32_t version, const wxString& ioError)
{
    if (status == CatalogueStatus::BadVersion)
        return wxString::Format(_("il catalogo ha una versione (%d) che questo programma non "
                                  "conosce"),
                                static_cast<int>(version));
    if (!ioError.empty())
        return SystemReason(ioError);
    return _U8("non è un catalogo");
}

wxString PlantLines(const std::vector<wxString>& lines)
{
    const size_t shown = 15;
    wxString text;
    for (size_t i = 0; i < lines.size() && i < shown; ++i)
        text << "\n- " << lines[i];
    if (lines.size() > shown)
        text << "\n" << wxString::Format(_("e altre %u"), unsigned(lines.size() - shown));
    return text;
}

wxString PlantName(const PianteArrayPtr& plants, size_t i)
{
    const wxString name = plants[i]->GetNome();
    return name.empty() ? wxString::Format(_("pianta n. %u"), unsigned(i + 1)) : name;
}

void TellChangedPlants(const PianteArrayPtr& plants, const std::vector<size_t>& changed)
{
    std::vector<wxString> lines;
    for (size_t i : changed)
        lines.push_back(PlantName(plants, i));
    ShowBox(_("Alcuni caratteri non si possono scrivere in un file di catalogo e sono stati "
              "salvati come \"?\" nelle schede di queste piante:") +
                PlantLines(lines),
            _("Salvataggio"), wxOK | wxICON_WARNING);
}

void TellUnreadDates(const PianteArrayPtr& plants, const std::vector<BadDateText>& dates)
{
    std::vector<wxString> lines;
    for (size_t i = 0; i < dates.size();)
    {
        wxString line = PlantName(plants, dates[i].record) + ":";
        const size_t record = dates[i].record;
        for (const char* sep = " "; i < dates.size() && dates[i].record == record; ++i, sep = ", ")
        {
            const wxString& field = dates[i].field;
            const wxString what = field == "dtDataAcq" ? _("data di acquisto")
                                  : field == "dtDataAgg" ? _("data dell'ultimo aggiornamento")
                                                         : _("data di rinvaso");
            line << sep << what << " \"" << dates[i].text << "\"";
        }
        lines.push_back(line);
    }
    ShowBox(_U8("Alcune date di queste piante non si possono leggere: restano come sono nel "
                "file finché non le imposti nella scheda della pianta.") +
                PlantLines(lines),
            _("Date illeggibili"), wxOK | wxICON_WARNING);
}

int AskCatalogueInUse(const wxString& path, const LockFileInfo& holder, wxWindow* parent)
{
    wxMessageDialog box(parent,
                        wxString::Format(_U8("Il catalogo %s è già aperto: %s. Se lo apri "
                                             "anche qui, un salvataggio può cancellare le "
                                             "modifiche fatte dall'altra parte."),
                                         path, DescribeLockHolder(holder)),
                        _("Catalogo in uso"), wxYES_NO | wxCANCEL | wxICON_WARNING);
    box.SetYesNoCancelLabels(_("Apri in sola lettura"), _("Apri comunque"), _("Annulla"));
    return box.ShowModal();
}

int AskOverwrite(const wxString& message, wxWindow* parent)
{
    wxMessageDialog box(parent, message, _("Salvataggio"),
                        wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    box.SetYesNoCancelLabels(_("Sovrascrivi"), _("Salva con nome..."), _("Annulla"));
    return box.ShowModal();
}
