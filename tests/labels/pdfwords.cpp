/*
 * Reads back the words of a PDF by having pdftotext write a file beside it and scanning that
 * file's tags in order. A page tag starts a new page and a word tag adds to the latest one, so
 * words are accepted after a page tag, not before. This is a plain search for angle brackets, not
 * an XML parser.
 */
#include "pdfwords.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The value of name="..." in a tag.
double Attribute(const std::string& tag, const char* name)
{
    // The leading space keeps the name from matching the tail of a longer attribute name.
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = tag.find(key);
    // atof stops at the closing quote. A tag without the attribute gives -1.
    return at == std::string::npos ? -1 : std::atof(tag.c_str() + at + key.size());
}

std::string Unescape(const std::string& s)
{
    static const struct
    {
        const char* entity;
        char c;
    } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < s.size();)
    {
        bool replaced = false;
        for (const auto& e : kEntities)
            if (s.compare(i, std::char_traits<char>::length(e.entity), e.entity) == 0)
            {
                out += e.c;
                // Steps over the whole entity, so that what it produced is not read again:
                // "&amp;lt;" becomes "&lt;", not "<".
                i += std::char_traits<char>::length(e.entity);
                replaced = true;
                break;
            }
        if (!replaced)
            out += s[i++];
    }
    return out;
}

} // namespace

bool ReadPdfWords(const std::string& pdfPath, std::vector<PdfPage>& pages, std::string& error)
{
    const std::string out = pdfPath + ".bbox.html";
    const std::string command = "pdftotext -bbox '" + pdfPath + "' '" + out + "'";
    if (std::system(command.c_str()) != 0)
    {
        error = "failed: " + command;
        return false;
    }
    std::ifstream in(out);
    std::stringstream all;
    all << in.rdbuf();
    const std::string xml = all.str();
    // Cleared after the command has succeeded, so a failed run leaves the caller's pages as they
    // were.
    pages.clear();
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1))
    {
        const size_t end = xml.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string tag = xml.substr(at, end - at + 1);
        if (tag.compare(0, 6, "<page ") == 0)
        {
            pages.emplace_back();
            pages.back().width = Attribute(tag, "width");
            pages.back().height = Attribute(tag, "height");
        }
        else if (tag.compare(0, 6, "<word ") == 0)
        {
            if (pages.empty())
            {
                error = "a word outside any page";
                return false;
            }
            const size_t close = xml.find("</word>", end);
            PdfWord w;
            w.xMin = Attribute(tag, "xMin");
            w.yMin = Attribute(tag, "yMin");
            w.xMax = Attribute(tag, "xMax");
            w.yMax = Attribute(tag, "yMax");
            w.text = Unescape(xml.substr(end + 1, close - end - 1));
            pages.back().words.push_back(w);
        }
    }
    std::remove(out.c_str());
    return true;
}
