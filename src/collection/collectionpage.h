#ifndef TARSENIO_COLLECTIONPAGE_H
#define TARSENIO_COLLECTIONPAGE_H

#include "piantarecord.h"
#include "workprogress.h"

#include <wx/string.h>

#include <string>

// The whole catalogue page of a collection: the first photo of each plant
// made into a thumbnail, on several threads, and the page around them.

// The title a page gets when none is given: the catalogue's file name.
wxString DefaultPageTitle(const wxString& cataloguePath);

struct CollectionPage
{
    std::string html;     // empty when cancelled
    size_t photos = 0;    // plants with a photo
    size_t missingPhotos = 0;
    bool cancelled = false;
};

// progress counts the photos done. threads 0: one per core.
CollectionPage MakeCollectionPage(const PianteArrayPtr& plants, const wxString& title,
                                  const WorkProgress& progress = WorkProgress(),
                                  unsigned threads = 0);

struct SavedPage
{
    bool saved = false;
    bool cancelled = false; // then no file was written or replaced
    wxString error;         // why the save failed
};

// The page, through the safe save to path.
SavedPage SaveCollectionPage(const PianteArrayPtr& plants, const wxString& title,
                             const wxString& path, const WorkProgress& progress = WorkProgress(),
                             unsigned threads = 0);

#endif
