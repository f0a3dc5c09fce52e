/*
 * Lists the photo paths a catalogue holds and works out new ones for photos that have moved.
 * PlanRelink changes no record: it takes the links from PhotoLinks, tries a new prefix, then looks
 * the file name up in a FileIndex, and sorts the outcome into changes, unresolved and refused.
 * ApplyRelink then writes the changes by record index, so the plants must keep their order between
 * the two calls.
 */
#include "photolinks.h"

#include "cp1252.h"
#include "fileio.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

wxString SlotPath(const PiantaRecord& p, int slot)
{
    // A slot other than 1 or 2 reads the third path, just as SetSlotPath writes it.
    return slot == 1 ? p.PathFoto1() : slot == 2 ? p.PathFoto2() : p.PathFoto3();
}

void SetSlotPath(PiantaRecord& p, int slot, const wxString& path)
{
    if (slot == 1)
        p.SetPathFoto1(path);
    else if (slot == 2)
        p.SetPathFoto2(path);
    else
        p.SetPathFoto3(path);
}

bool HoldsPhoto(const wxString& path)
{
    return !path.empty() && !IsPlaceholderPath(path);
}

std::vector<PhotoLink> PhotoLinks(const PianteArrayPtr& plants)
{
    std::vector<PhotoLink> links;
    for (size_t i = 0; i < plants.GetCount(); ++i)
        for (int slot = 1; slot <= 3; ++slot)
        {
            const wxString path = SlotPath(*plants[i], slot);
            if (HoldsPhoto(path))
                links.push_back({i, slot, path});
        }
    return links;
}

bool PhotoFileFound(const wxString& path)
{
    if (path.empty())
        return false;
    // Opening is the honest test of "readable".
    InputFile file;
    wxString error;
    return file.Open(path, error);
}

bool IsWindowsPath(const wxString& path)
{
    if (path.Contains("\\"))
        return true;
    // Without a backslash, a drive letter must be followed by "/" or the end: "c:/foto" and "C:"
    // pass, "a:b.jpg" does not.
    if (path.length() < 2 || path[1] != ':')
        return false;
    const wxUniChar drive = path[0];
    const bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
    return letter && (path.length() == 2 || path[2] == '/');
}

wxString FileNameOf(const wxString& path)
{
    const size_t slash = path.find_last_of(IsWindowsPath(path) ? "/\\" : "/");
    return slash == wxString::npos ? path : path.Mid(slash + 1);
}

bool ReplacePrefix(const wxString& path, const wxString& from, const wxString& to, wxString& out)
{
    const bool windows = IsWindowsPath(from);
    wxString p = path, f = from;
    if (windows)
    {
        p.Replace("\\", "/");
        f.Replace("\\", "/");
    }
    // Noted before the slashes are stripped: "/" becomes empty below, like a missing prefix, yet
    // it must still match "/foto/x.jpg".
    const bool fromRoot = !f.empty() && f.find_first_not_of('/') == wxString::npos;
    while (f.EndsWith("/"))
        f.RemoveLast();
    if (f.empty() && !fromRoot)
        return false;
    if (p.length() < f.length())
        return false;
    // With from "C:\Foto\", to "/home/foto" and path "c:\foto\a\x.jpg", f is "C:/Foto", head is
    // "c:/foto" and matches without case, rest is "/a/x.jpg", and out becomes
    // "/home/foto/a/x.jpg".
    const wxString head = p.Left(f.length());
    if (windows ? head.CmpNoCase(f) != 0 : head != f)
        return false;
    wxString rest = p.Mid(f.length());
    if (!rest.empty() && rest[0] != '/')
        return false; // "C:\Foto" is not a prefix of "C:\Fotografie\x.jpg"

    wxString t = to;
    // The new prefix decides the separators: a Windows folder gets a path
    // Windows writes itself.
    const wxString separator = IsWindowsPath(to) ? "\\" : "/";
    if (separator != "/")
        rest.Replace("/", separator);
    // rest brings its own leading separator, so those ending the new prefix go: "D:\" and "/x.jpg"
    // give "D:\x.jpg".
    while (t.EndsWith("/") || t.EndsWith(separator))
        t.RemoveLast();
    // Tests to, not t: a new prefix of "/" is also stripped to nothing, but its paths must stay
    // absolute.
    if (to.empty() && rest.StartsWith("/"))
        rest.Remove(0, 1); // an empty new prefix makes the rest relative
    out = t + rest;
    return true;
}

bool FileIndex::Build(const std::string& dir, std::string& error, const WorkProgress& progress)
{
    error.clear();
    std::error_code ec;
    // Paths are UTF-8 on every system; a narrow path on Windows would be the
    // ANSI code page.
    const fs::path root = fs::absolute(fs::u8path(dir), ec).lexically_normal();
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec)
    {
        error = ec.message();
        return false;
    }
    size_t seen = 0;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec))
    {
        if (!GoOn(progress, seen++, 0))
            return false;
        if (ec)
        {
            ec.clear();
            continue;
        }
        std::error_code fileError;
        if (!it->is_regular_file(fileError))
            continue;
        const wxString name = wxString::FromUTF8(it->path().filename().u8string());
        const wxString full = wxString::FromUTF8(it->path().u8string());
        if (name.empty() || full.empty())
            continue; // not UTF-8: no catalogue path could name it anyway
        // One name can occur in several folders, so each name keeps a list. The maps are not
        // cleared here; a second Build adds to the first.
        mExact[name].push_back(full);
        mFolded[name.Lower()].push_back(full);
    }
    return true;
}

std::vector<wxString> FileIndex::Find(const wxString& name, bool ignoreCase) const
{
    if (name.empty())
        return {};
    const auto exact = mExact.find(name);
    // An exact match ends the search, so "a.jpg" is not made ambiguous by an "A.JPG" elsewhere.
    if (exact != mExact.end())
        return exact->second;
    if (!ignoreCase)
        return {};
    const auto folded = mFolded.find(name.Lower());
    return folded == mFolded.end() ? std::vector<wxString>() : folded->second;
}

RelinkPlan PlanRelink(const PianteArrayPtr& plants, const RelinkOptions& options,
                      const WorkProgress& progress)
{
    RelinkPlan plan;
    const bool prefix = !options.from.empty();
    const std::vector<PhotoLink> links = PhotoLinks(plants);
    size_t done = 0;
    for (const PhotoLink& link : links)
    {
        if (!GoOn(progress, done++, links.size()))
        {
            plan.cancelled = true;
            return plan;
        }
        wxString path = link.path;
        wxString replaced;
        if (prefix && ReplacePrefix(path, options.from, options.to, replaced))
            path = replaced;
        if (options.search && !PhotoFileFound(path))
        {
            // The case rule comes from the old path, since the prefix may already have turned a
            // Windows path into one with "/".
            const std::vector<wxString> found =
                options.search->Find(FileNameOf(path), IsWindowsPath(link.path));
            // Only a single candidate is taken. A path the prefix changed stays changed when the
            // search fails, so one photo can be in unresolved and also in changes or refused.
            if (found.size() == 1)
                path = found[0];
            else
                plan.unresolved.push_back({link, found.size()});
        }
        if (path == link.path)
            continue;
        std::string bytes;
        if (Cp1252AppendEncoded(path, bytes))
            plan.changes.push_back({link, path});
        else
            plan.refused.push_back({link, path});
    }
    // The loop reports 0 to n - 1, before each photo; this reports n of n. The plan is complete by
    // now, so a stop is ignored here.
    GoOn(progress, links.size(), links.size());
    return plan;
}

void ApplyRelink(PianteArrayPtr& plants, const RelinkPlan& plan)
{
    if (plan.cancelled)
        return;
    for (const RelinkPlan::Change& c : plan.changes)
        SetSlotPath(*plants[c.link.record], c.link.slot, c.to);
}

size_t ChangesThatResolve(const RelinkPlan& plan)
{
    size_t resolving = 0;
    // Each change costs an attempt to open its file.
    for (const RelinkPlan::Change& c : plan.changes)
        resolving += PhotoFileFound(c.to) ? 1 : 0;
    return resolving;
}
