#ifndef TARSENIO_PIANTARECORD_H
#define TARSENIO_PIANTARECORD_H

#include "piantaextra.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// One plant of the catalogue: thirteen texts and three dates.
class PiantaRecord
{
public:
    PiantaRecord();
    // Empty texts and unset dates, for a reader that sets every field: it
    // spares a load a hundred thousand default texts made only to be replaced.
    struct Blank
    {
    };
    explicit PiantaRecord(Blank) {}
    ~PiantaRecord() = default;

    PiantaRecord(const PiantaRecord&) = delete;
    PiantaRecord& operator=(const PiantaRecord&) = delete;

    wxString GetGenere() const { return strGenere; }
    void SetGenere(const wxString& v) { strGenere = v; Touch(); }
    wxString GetVarieta() const { return strVarieta; }
    void SetVarieta(const wxString& v) { strVarieta = v; Touch(); }
    wxDateTime GetDataAcq() const { return dtDataAcq; }
    void SetDataAcq(const wxDateTime& v)
    {
        dtDataAcq = v;
        ForgetUnreadDate(UnreadDate::Acq);
        Touch();
    }
    wxString GetOsserv() const { return strOsserv; }
    void SetOsserv(const wxString& v) { strOsserv = v; Touch(); }
    wxString GetSubstrato() const { return strSubstrato; }
    void SetSubstrato(const wxString& v) { strSubstrato = v; Touch(); }
    wxString GetCondizione() const { return strCondizione; }
    void SetCondizione(const wxString& v) { strCondizione = v; Touch(); }
    wxString GetProvenienza() const { return strProvenienza; }
    void SetProvenienza(const wxString& v) { strProvenienza = v; Touch(); }
    wxDateTime GetDataAgg() const { return dtDataAgg; }
    void SetDataAgg(const wxDateTime& v)
    {
        dtDataAgg = v;
        ForgetUnreadDate(UnreadDate::Agg);
        Touch();
    }
    wxString GetNome() const { return strNome; }
    void SetNome(const wxString& v) { strNome = v; Touch(); }
    wxString GetPathFoto1() const { return strPathFoto1; }
    void SetPathFoto1(const wxString& v) { strPathFoto1 = v; Touch(); }
    wxDateTime GetDataRinvaso() const { return dtDataRinvaso; }
    void SetDataRinvaso(const wxDateTime& v)
    {
        dtDataRinvaso = v;
        ForgetUnreadDate(UnreadDate::Rinvaso);
        Touch();
    }
    wxString GetSpecie() const { return strSpecie; }
    void SetSpecie(const wxString& v) { strSpecie = v; Touch(); }
    wxString GetSottospecie() const { return strSottospecie; }
    void SetSottospecie(const wxString& v) { strSottospecie = v; Touch(); }
    wxString GetPathFoto3() const { return strPathFoto3; }
    void SetPathFoto3(const wxString& v) { strPathFoto3 = v; Touch(); }
    wxString GetPathFoto2() const { return strPathFoto2; }
    void SetPathFoto2(const wxString& v) { strPathFoto2 = v; Touch(); }
    wxString GetDimensioni() const { return strDimensioni; }
    void SetDimensioni(const wxString& v) { strDimensioni = v; Touch(); }

    // Read-only views for hot loops (sorting, the list, the file writer) that
    // must not copy.
    const wxString& Nome() const { return strNome; }
    const wxString& Genere() const { return strGenere; }
    const wxString& Specie() const { return strSpecie; }
    const wxString& Sottospecie() const { return strSottospecie; }
    const wxString& Varieta() const { return strVarieta; }
    const wxString& Condizione() const { return strCondizione; }
    const wxDateTime& DataAcq() const { return dtDataAcq; }
    const wxDateTime& DataAgg() const { return dtDataAgg; }
    const wxString& Dimensioni() const { return strDimensioni; }
    const wxString& Provenienza() const { return strProvenienza; }
    const wxString& Substrato() const { return strSubstrato; }
    const wxString& Osserv() const { return strOsserv; }
    const wxString& PathFoto1() const { return strPathFoto1; }
    const wxString& PathFoto2() const { return strPathFoto2; }
    const wxString& PathFoto3() const { return strPathFoto3; }
    const wxDateTime& DataRinvaso() const { return dtDataRinvaso; }

    // A date text of the file that is not a date: the date stays unset and
    // the text is kept, so that a save writes it back as it was. Setting
    // the date drops its text.
    enum class UnreadDate { Acq, Agg, Rinvaso };
    const wxString& UnreadDateText(UnreadDate which) const;
    void SetUnreadDateText(UnreadDate which, const wxString& text);

    // What the grower records beyond the sixteen fields; null when nothing
    // is (most plants: they pay one pointer).
    const PiantaExtra* Extra() const { return extra.get(); }
    // A copy of it, or the defaults.
    PiantaExtra GetExtra() const { return extra ? *extra : PiantaExtra(); }
    // Empty data frees it. The identity is the record's own: a value
    // without one keeps the one the record has.
    void SetExtra(const PiantaExtra& v);
    void SetExtra(PiantaExtra&& v);
    // Moves them out, leaving the record with none: an edit that changes a
    // copy of a plant spares a second copy of its diary.
    PiantaExtra TakeExtra();
    // The plant's identity, 0 when it has none yet.
    PlantId Identity() const { return extra ? extra->id : 0; }
    // Gives the plant an identity once (kept by every later save, sort and
    // undo) and returns it. A plant with an identity is written with the
    // catalogue's extended data: ask only when the identity is needed.
    PlantId EnsureIdentity();
    // A copy of a plant becomes a plant of its own.
    void DropIdentity();

    // Exchanges every field with another record: an edit and its undo move
    // a plant's values without copying them.
    void Swap(PiantaRecord& other) noexcept;
    // A deliberate copy (copies are otherwise refused, records being
    // handled through pointers): what an edit starts from.
    void CopyFrom(const PiantaRecord& other);

    // Puts text into one of this record's texts, named by its view above,
    // without a copy (the setters copy, and a note can be hundreds of MB);
    // text gets the old value.
    void TakeText(const wxString& field, wxString& text)
    {
        wxASSERT(reinterpret_cast<const char*>(&field) >= reinterpret_cast<const char*>(this) &&
                 reinterpret_cast<const char*>(&field) < reinterpret_cast<const char*>(this + 1));
        const_cast<wxString&>(field).swap(text);
        Touch();
    }

    // The record's bytes as a catalogue file holds them, once made: a
    // recovery copy reuses those of every plant that did not change, so
    // the window never encodes the whole catalogue at once. Any change of
    // the record drops them; they are never changed in place, so a copy
    // being written on another thread keeps reading the ones it took.
    const std::shared_ptr<const std::string>& FileBytes() const { return fileBytes; }
    void SetFileBytes(std::shared_ptr<const std::string> bytes) const { fileBytes = std::move(bytes); }

private:
    void Touch() { fileBytes.reset(); }
    void ForgetUnreadDate(UnreadDate which)
    {
        if (unreadDates)
            unreadDates->text[static_cast<int>(which)].clear();
    }

    // Rare, so held apart: a record without such texts pays one pointer.
    struct UnreadDates
    {
        wxString text[3];
    };
    std::unique_ptr<UnreadDates> unreadDates;
    std::unique_ptr<PiantaExtra> extra;
    mutable std::shared_ptr<const std::string> fileBytes;

    wxString strGenere;
    wxString strVarieta;
    wxDateTime dtDataAcq;
    wxString strOsserv;
    wxString strSubstrato;
    wxString strCondizione;
    wxString strProvenienza;
    wxDateTime dtDataAgg;
    wxString strNome;
    wxString strPathFoto1;
    wxDateTime dtDataRinvaso;
    wxString strSpecie;
    wxString strSottospecie;
    wxString strPathFoto3;
    wxString strPathFoto2;
    wxString strDimensioni;
};

// What a catalogue file's extended data held that this program cannot
// apply, kept to be written back as it was.
struct KeptTrailer
{
    // A whole trailer of a version this program does not know (its data,
    // without the count before it).
    std::string unknownVersion;
    // Sections of a known version that this program does not know, each
    // whole: tag, length, data.
    std::vector<std::string> sections;
    // The hash of the records when they were read: a section tied to the
    // records is written back only while they still have it.
    uint64_t recordsHash = 0;
};

// The ordered catalogue. It owns every record it holds: Clear() and the
// destructor free them, RemoveAt() only drops the entry (the sort moves a
// record with Insert + RemoveAt, and Delete frees the record itself).
class PianteArrayPtr
{
public:
    PianteArrayPtr() = default;
    ~PianteArrayPtr() { Clear(); }

    PianteArrayPtr(const PianteArrayPtr&) = delete;
    PianteArrayPtr& operator=(const PianteArrayPtr&) = delete;

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    PiantaRecord* Item(size_t i) const { return m_items[i]; }
    PiantaRecord* operator[](size_t i) const { return m_items[i]; }

    void Add(PiantaRecord* record, size_t copies = 1);
    void Insert(PiantaRecord* record, size_t index, size_t copies = 1);
    void RemoveAt(size_t index, size_t count = 1);
    void Clear();

    // Exchanges the whole content with another collection; lets a reader
    // fill a fresh collection and swap it in only once it succeeded.
    void Swap(PianteArrayPtr& other) noexcept
    {
        m_items.swap(other.m_items);
        m_kept.swap(other.m_kept);
    }

    // Parts of the file's extended data that this program does not know,
    // read with the catalogue and written back by its saves; null when none.
    const KeptTrailer* Kept() const { return m_kept.get(); }
    void SetKept(std::unique_ptr<KeptTrailer> kept) { m_kept = std::move(kept); }

    // A record and the place it had, for taking records out of the
    // catalogue and putting them back where they were.
    struct Placed
    {
        size_t index;
        PiantaRecord* record;
    };
    // Takes these records out in one pass, in catalogue order; the caller
    // owns them then. Records not in the catalogue are ignored.
    std::vector<Placed> Detach(const std::vector<const PiantaRecord*>& which);
    // Puts records back at their places (as Detach gave them, in ascending
    // order), in one pass; a place past the end is the end. The catalogue
    // owns them again.
    void Reattach(const std::vector<Placed>& placed);

    // Direct access for algorithms that reorder entries without owning
    // anything (the column sort). The set of records must stay the same.
    std::vector<PiantaRecord*>& Entries() { return m_items; }
    const std::vector<PiantaRecord*>& Entries() const { return m_items; }

private:
    std::vector<PiantaRecord*> m_items;
    std::unique_ptr<KeptTrailer> m_kept;
};

#endif
