/*
 * Puts together the Italian texts of the program's modal boxes and shows them. Boxes with stock
 * buttons go through ShowBox; those that rename their buttons make their own wxMessageDialog,
 * because the labels have to be set before it is shown. Small helpers turn file errors, plants and
 * counts into the phrases and lists that the messages contain. The questions only hand back the
 * button pressed, and acting on it is left to the caller. The one thing remembered between calls
 * is which plants TellChangedPlants has already named.
 */
#include "boxes.h"

#include "translate.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <set>

// The result is what ShowModal gives, a code such as wxID_YES or wxID_OK. It must not be compared
// with wxYES or wxOK, which are style flags.
int ShowBox(const wxString& message, const wxString& caption, long style, const wxString& details,
            wxWindow* parent)
{
    wxMessageDialog box(parent, message, caption, style);
    if (!details.empty())
        box.SetExtendedMessage(details);
    return box.ShowModal();
}

// Cuts after the last ": ", so "write: No space left on device" gives "No space left on device"
// and "a: b: c" gives "c". A text without that separator comes back whole.
wxString SystemReason(const wxString& error)
{
    const size_t colon = error.rfind(": ");
    return colon == wxString::npos ? error : error.Mid(colon + 2);
}

// The order of the tests matters: a bad version is reported even if there is an I/O error too, and
// only when neither applies is the file said to be no catalogue. The version is used in the first
// case alone.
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

// Each line begins with its own line break, so callers append the result straight to their
// message. Fifteen lines are all shown with no tail; 17 give 15 and "e altre 2". An empty list
// gives an empty text.
wxString PlantLines(const std::vector<wxString>& lines)
{
    const size_t shown = 15;
    wxString text;
    for (size_t i = 0; i < lines.size() && i < shown; ++i)
        text << "\n- " << lines[i];
    if (lines.size() > shown)
    {
        // Cannot wrap below zero: this is reached only with more lines than are shown.
        const size_t more = lines.size() - shown;
        text << "\n" << wxString::Format(wxPLURAL("e %u altra", "e altre %u", more), unsigned(more));
    }
    return text;
}

// The index counts from zero and must be within the array, while the number shown counts from one:
// a nameless plant at index 0 is "pianta n. 1".
wxString PlantName(const PianteArrayPtr& plants, size_t i)
{
    const wxString name = plants[i]->GetNome();
    return name.empty() ? wxString::Format(_("pianta n. %u"), unsigned(i + 1)) : name;
}

void TellChangedPlants(const PianteArrayPtr& plants, const std::vector<size_t>& changed)
{
    // Nothing is lost: a note, given once a session for each plant, not at
    // every save.
    static std::set<wxString> told;
    std::vector<wxString> lines;
    // The line break between the two parts keeps "ab" + "c" apart from "a" + "bc". Plants equal in
    // both parts count as one, so only the first of them is listed. The set lasts as long as the
    // program and is shared by all the catalogues opened in it.
    for (size_t i : changed)
        if (told.insert(plants[i]->GetNome() + '\n' + plants[i]->GetGenere()).second)
            lines.push_back(PlantName(plants, i));
    // Every plant was named before, or none was passed: no box.
    if (lines.empty())
        return;
    ShowBox(_U8("Il catalogo conserva per intero i nomi e i testi di queste piante, ma le versioni "
                "precedenti del programma mostreranno \"?\" al posto di alcuni caratteri:") +
                PlantLines(lines),
            _("Salvataggio"), wxOK | wxICON_INFORMATION);
}

// Makes one line for each plant, with all its unreadable dates on it. The box appears even if the
// list is empty, so call this only when there are dates to tell of.
void TellUnreadDates(const PianteArrayPtr& plants, const std::vector<BadDateText>& dates)
{
    std::vector<wxString> lines;
    // The inner loop is what advances i. It takes at least one date each time, since the record it
    // compares with was read from the same entry. Only neighbouring entries are joined: records 2,
    // 2, 5 give two lines, but 2, 5, 2 would give three, so the dates must come grouped by plant.
    for (size_t i = 0; i < dates.size();)
    {
        wxString line = PlantName(plants, dates[i].record) + ":";
        const size_t record = dates[i].record;
        for (const char* sep = " "; i < dates.size() && dates[i].record == record; ++i, sep = ", ")
        {
            const wxString& field = dates[i].field;
            // Any field other than the first two is called the repotting date; a new date field
            // needs its own case here.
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

// wxID_NO is no refusal here: it opens the catalogue for writing despite the other holder. Only
// wxID_CANCEL leaves it unopened.
int AskCatalogueInUse(const wxString& path, const LockFileInfo& holder, wxWindow* parent)
{
    wxMessageDialog box(parent,
                        wxString::Format(_U8("Il catalogo %s è già aperto: %s. Se lo apri "
                                             "anche qui, un salvataggio può cancellare le "
                                             "modifiche fatte dall'altra parte."),
                                         path, DescribeLockHolder(holder)),
                        _("Catalogo in uso"), wxYES_NO | wxCANCEL | wxICON_WARNING);
    // Labels change only the words. The codes returned stay those of yes, no and cancel, in this
    // order, so swapping two labels would swap what the user's choice does.
    box.SetYesNoCancelLabels(_("Apri in sola lettura"), _("Apri comunque"), _("Annulla"));
    return box.ShowModal();
}

// The holder is read only when changedOnDisk is false; otherwise the message speaks just of the
// file.
int AskOverwrite(const wxString& path, bool changedOnDisk, const LockFileInfo& holder)
{
    const wxString message =
        changedOnDisk ? wxString::Format(_U8("Il file %s è stato cambiato da un altro programma dopo "
                                             "che l'hai aperto o salvato. Salvando ora si perdono "
                                             "quelle modifiche."),
                                         path)
                      : wxString::Format(_U8("Il catalogo %s è stato aperto anche da %s dopo di te. "
                                             "Salvando ora si possono perdere le modifiche fatte "
                                             "dall'altra parte."),
                                         path, DescribeLockHolder(holder));
    // Cancel is the default, so pressing Enter without reading overwrites nothing.
    wxMessageDialog box(nullptr, message, _("Salvataggio"),
                        wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    box.SetYesNoCancelLabels(_("Sovrascrivi"), _("Salva con nome..."), _("Annulla"));
    return box.ShowModal();
}

// "No" is the default, so Enter leaves the other program's catalogue alone.
int AskReplaceHeldCatalogue(const wxString& path, const LockFileInfo& holder)
{
    return ShowBox(wxString::Format(_U8("Il catalogo %s è aperto: %s. Se lo sostituisci, "
                                        "l'altro programma può perdere le sue modifiche. "
                                        "Vuoi sostituirlo?"),
                                    path, DescribeLockHolder(holder)),
                   _("Catalogo in uso"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
}

// Replacing the open catalogue's own file gets a different warning, because the plants on screen
// would then no longer be stored in it.
int AskReplaceFile(const wxString& path, bool ontoCatalogue)
{
    const wxString question =
        ontoCatalogue ? wxString::Format(_U8("Il file %s è il catalogo aperto. Vuoi sostituirlo? Le "
                                             "piante resteranno nella finestra, non salvate."),
                                         path)
                      : wxString::Format(_U8("Il file %s esiste già. Vuoi sostituirlo?"), path);
    return ShowBox(question, _("Salvataggio"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
}

// Unlike the questions about replacing a file, this one keeps "yes" as its default: with nothing
// unsaved, a reload costs the user no work. The empty string only fills the place of the details,
// to reach the parent.
int AskReload(const wxString& path, wxWindow* parent)
{
    return ShowBox(wxString::Format(_U8("Il file %s è stato cambiato da un altro programma. "
                                        "Vuoi ricaricarlo?"),
                                    path),
                   _("File cambiato"), wxYES_NO | wxICON_QUESTION, wxString(), parent);
}

// DescribeLockHolder's phrase follows "da" here and a colon in AskCatalogueInUse, so its wording
// has to read well in both.
void TellTakenOver(const wxString& path, const LockFileInfo& holder, wxWindow* parent)
{
    ShowBox(wxString::Format(_U8("Il catalogo %s è stato aperto anche da %s. Prima di "
                                 "salvare ti sarà chiesto se sovrascrivere le sue modifiche."),
                             path, DescribeLockHolder(holder)),
            _("Catalogo in uso"), wxOK | wxICON_WARNING, wxString(), parent);
}

int AskRecover(const RecoveryInfo& info, wxWindow* parent)
{
    // An empty path marks work that never had a file.
    const wxString name =
        info.cataloguePath.empty() ? _("un catalogo nuovo, mai salvato") : info.cataloguePath;
    // Formatting an invalid wxDateTime is an error in wxWidgets, so the present time stands in for
    // a missing one.
    const wxDateTime when = info.time.IsValid() ? info.time : wxDateTime::Now();
    // The count picks the singular or plural form; both take name, date, time and count in that
    // order.
    const wxString text =
        wxString::Format(_U8N("Tarsenio si è chiuso senza salvare le modifiche di %s. Una copia del "
                              "%s alle %s con %u pianta può essere recuperata.",
                              "Tarsenio si è chiuso senza salvare le modifiche di %s. Una copia del "
                              "%s alle %s con %u piante può essere recuperata.",
                              info.count),
                         name, when.Format("%d/%m/%Y"), when.Format("%H:%M:%S"),
                         static_cast<unsigned>(info.count));
    wxMessageDialog box(parent, text,
                        _("Recupero"), wxYES_NO | wxCANCEL | wxICON_QUESTION);
    // "Più tardi" comes back as wxID_CANCEL, which callers must keep distinct from wxID_NO, the
    // answer that discards the copy.
    box.SetYesNoCancelLabels(_("Recupera"), _("Scarta"), _U8("Più tardi"));
    return box.ShowModal();
}

// The reason is shown as it comes; shortening it with SystemReason is up to the caller.
void TellCannotRead(const wxString& path, const wxString& reason)
{
    ShowBox(_("Impossibile aprire il file"), _("Errore di lettura"), wxOK, path + "\n" + reason);
}

void TellCannotWrite(const wxString& path, const wxString& reason)
{
    ShowBox(_("Impossibile salvare il file"), _("Errore di scrittura"), wxOK, path + "\n" + reason);
}

// The text promises not to repeat itself until the program closes, but nothing here remembers that
// it was shown: keeping the promise falls to the caller.
void TellVersionNotKept(const wxString& error)
{
    ShowBox(_U8("Non è stato possibile conservare la versione precedente del catalogo; il "
                "salvataggio continua. Non sarà detto di nuovo fino alla chiusura."),
            _("Versioni precedenti"), wxOK | wxICON_WARNING, error);
}

void TellReadOnly(const wxString& path)
{
    ShowBox(_U8("Il catalogo è aperto in sola lettura perché un altro programma lo sta "
                "usando: non viene salvato."),
            _("Errore di scrittura"), wxOK,
            path + "\n" + _("Puoi salvarlo in un altro file con \"Salva con nome...\"."));
}

void TellCutShort(const wxString& path, size_t plants)
{
    // A save would make the loss final: the user must know before.
    ShowBox(wxString::Format(_U8N("Il file finisce a metà di una scheda: forse è stato copiato solo "
                                  "in parte. È stata letta %u pianta; salvando il catalogo si "
                                  "conserverà solo questa.",
                                  "Il file finisce a metà di una scheda: forse è stato copiato solo "
                                  "in parte. Sono state lette %u piante; salvando il catalogo si "
                                  "conserveranno solo queste.",
                                  plants),
                             static_cast<unsigned>(plants)),
            _("Catalogo incompleto"), wxOK | wxICON_WARNING, path);
}

// Can be called with any state: those other than UnknownVersion and SetAside show nothing. The
// last three arguments matter only for SetAside.
void TellExtendedData(const wxString& path, TrailerState state, const wxString& why,
                      const wxString& keptPath, const wxString& keepError)
{
    if (state == TrailerState::UnknownVersion)
    {
        ShowBox(_U8("Il file contiene dati scritti da una versione più recente del programma: "
                    "questa non li mostra, ma li conserva quando il catalogo viene salvato."),
                _("Dati aggiuntivi"), wxOK | wxICON_INFORMATION, path);
        return;
    }
    if (state != TrailerState::SetAside)
        return;
    const wxString what = wxString::Format(
        _U8("I dati aggiuntivi in fondo al file (codici, luoghi, diario...) non corrispondono "
            "più alle sue piante (%s) e non sono stati usati."),
        why);
    // An empty keepError alone means that the data were kept; keptPath is then shown unchecked.
    if (keepError.empty())
        ShowBox(what + "\n\n" + wxString::Format(_("Sono conservati a parte in %s."), keptPath),
                _("Dati aggiuntivi"), wxOK | wxICON_WARNING, path);
    else
        ShowBox(what + "\n\n" +
                    wxString::Format(_U8("Non è stato possibile conservarli a parte (%s): salvando il "
                                         "catalogo andranno persi."),
                                     keepError),
                _("Dati aggiuntivi"), wxOK | wxICON_WARNING, path);
}

wxString DeletePlantsQuestion(size_t count)
{
    return wxString::Format(wxPLURAL("Cancellare %d pianta?", "Cancellare %d piante?", count),
                            static_cast<int>(count));
}

// "No" is the default, so Enter deletes nothing. The two labels are set here to follow the
// program's language, not the toolkit's.
int AskDeletePlants(size_t count, wxWindow* parent)
{
    wxMessageDialog box(parent, DeletePlantsQuestion(count), _("Cancella"),
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    box.SetYesNoLabels(_U8("Sì"), _("No"));
    return box.ShowModal();
}
