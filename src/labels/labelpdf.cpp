/*
 * Draws the labels of a job into a PDF with libharu and hands the bytes to a string or to a file.
 * Both public functions take the same path: Build checks the request, sets the labels page by page
 * and saves the document to libharu's memory stream, then ReadStream passes that stream on in
 * pieces. Errors from libharu gather in the PdfDoc through a callback, so the drawing code tests
 * Failed() at a few points instead of after each call. The stream belongs to the PdfDoc, which
 * must live until the reading is done.
 */
#include "labelpdf.h"
#include "labelfonts.h"
#include "translate.h"

#include "fileio.h"

#include <wx/translation.h>

#include <hpdf.h>

namespace {

const double kPtPerMm = 72.0 / 25.4;

// libharu reports through a callback; the first error is the one to tell.
struct PdfErrors
{
    HPDF_STATUS first = HPDF_OK;
    HPDF_STATUS detail = 0;
};

// data is the PdfErrors given to HPDF_New. The handler returns normally, so the code after a
// failing call goes on running until it tests Failed(); errors that come later, often caused by
// the first, do not replace it.
void OnPdfError(HPDF_STATUS error, HPDF_STATUS detail, void* data)
{
    auto* errors = static_cast<PdfErrors*>(data);
    if (errors->first == HPDF_OK)
    {
        errors->first = error;
        errors->detail = detail;
    }
}

// Owns the libharu document and the errors it reports. It cannot be copied: two owners would free
// the same document, and the callback holds the address of this object's m_errors.
class PdfDoc
{
public:
    PdfDoc() : m_doc(HPDF_New(OnPdfError, &m_errors)) {}
    ~PdfDoc()
    {
        if (m_doc)
            HPDF_Free(m_doc);
    }
    PdfDoc(const PdfDoc&) = delete;
    PdfDoc& operator=(const PdfDoc&) = delete;

    HPDF_Doc Get() const { return m_doc; }
    // A null document is a failure too, even if the callback recorded nothing.
    bool Failed() const { return !m_doc || m_errors.first != HPDF_OK; }
    wxString Error() const
    {
        return wxString::Format(_("errore della libreria PDF (0x%04X, %u)"),
                                static_cast<unsigned>(m_errors.first),
                                static_cast<unsigned>(m_errors.detail));
    }

private:
    // Must stay declared before m_doc: members are built in this order, and HPDF_New takes the
    // address of m_errors and may report into it at once.
    PdfErrors m_errors;
    HPDF_Doc m_doc;
};

// The slant of the embedded font's oblique: tan 12°, as obliques are drawn.
const double kObliqueSlant = 0.2126;

// The fonts of a document, upright and oblique, and whether any text lost a
// character to them.
struct LabelFonts
{
    const LabelFontFace* face = nullptr;
    HPDF_Font font[2] = {nullptr, nullptr};
    bool lostCharacters = false;
};

// The embedded font has one upright face, so both slots share it and DrawLabel does the slanting;
// UTF-8 encodings must be switched on before a font is asked for with "UTF-8". Without that font
// the standard Helvetica pair serves. If a font fails to load its slot stays null, and the
// Failed() test after HPDF_AddPage stops Build before the slot is used.
LabelFonts LoadFonts(HPDF_Doc pdf)
{
    LabelFonts fonts;
    fonts.face = &LabelFont();
    if (fonts.face->Embedded())
    {
        HPDF_UseUTFEncodings(pdf);
        const char* name = HPDF_LoadTTFontFromFile(pdf, fonts.face->NativePath().c_str(), HPDF_TRUE);
        if (name)
            fonts.font[0] = fonts.font[1] = HPDF_GetFont(pdf, name, "UTF-8");
    }
    else
    {
        fonts.font[0] = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
        fonts.font[1] = HPDF_GetFont(pdf, "Helvetica-Oblique", "WinAnsiEncoding");
    }
    return fonts;
}

// Needs a page between HPDF_Page_BeginText and HPDF_Page_EndText, with its size set.
void DrawLabel(HPDF_Page page, const PlacedLabel& label, LabelFonts& fonts)
{
    // The layout measures down from the top edge, PDF up from the bottom. A baseline at 20 mm
    // therefore lies 277 mm up, at about 785.2 points.
    const double pageHeight = kSheetHeightMm * kPtPerMm;
    for (const LabelLine& line : label.lines)
        for (const LabelRun& run : line.runs)
        {
            HPDF_Page_SetFontAndSize(page, fonts.font[run.italic ? 1 : 0],
                                     static_cast<HPDF_REAL>(line.size));
            // Helvetica-Oblique is slanted already; only the embedded font needs the shear, or its
            // italics would print upright.
            const double slant = run.italic && fonts.face->Embedded() ? kObliqueSlant : 0.0;
            // The matrix is absolute, so a run's place does not depend on the width of the run
            // drawn before it.
            HPDF_Page_SetTextMatrix(page, 1, 0, static_cast<HPDF_REAL>(slant), 1,
                                    static_cast<HPDF_REAL>(run.x * kPtPerMm),
                                    static_cast<HPDF_REAL>(pageHeight - line.baseline * kPtPerMm));
            HPDF_Page_ShowText(page, fonts.face->Encode(run.text).c_str());
            for (char32_t c : run.text)
                if (!fonts.face->Holds(c))
                    fonts.lostCharacters = true;
        }
}

// Lays out and draws every label into doc, then saves it to doc's own
// memory stream.
LabelResult Build(PdfDoc& doc, const PianteArrayPtr& catalogue, const std::vector<size_t>& rows,
                  const LabelOptions& options, const LabelProgress& progress)
{
    LabelResult result;
    const wxString problem = LabelOptionsProblem(options);
    if (!problem.empty())
    {
        result.error = problem;
        return result;
    }
    if (rows.empty())
    {
        result.error = _("nessuna pianta da stampare");
        return result;
    }
    // Checked before any layout, since LayOutLabel uses these values as indices into the
    // catalogue. The message adds 1 because users count rows from 1.
    for (size_t row : rows)
        if (row >= catalogue.GetCount())
        {
            result.error = wxString::Format(_U8("la pianta %d non è nel catalogo"),
                                            static_cast<int>(row + 1));
            return result;
        }
    if (doc.Failed())
    {
        result.error = doc.Error();
        return result;
    }

    HPDF_Doc pdf = doc.Get();
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_SetInfoAttr(pdf, HPDF_INFO_CREATOR, "Tarsenio");
    LabelFonts fonts = LoadFonts(pdf);
    const size_t total = LabelCount(rows.size(), options);
    HPDF_Page page = nullptr;
    // No page is open yet: -1 differs from page 0, so the first label opens one. At the end this
    // is the index of the last page, hence the + 1 in result.pages.
    int pageNumber = -1;
    for (size_t n = 0; n < total; ++n)
    {
        // Asked before a label is drawn, so n counts those finished: a job of 21 reports 0 to 20
        // here, and 21 after the loop.
        if (progress && !progress(n, total))
        {
            result.cancelled = true;
            return result;
        }
        const PlacedLabel label = LayOutLabel(catalogue, rows, options, n);
        // Relies on labels of the same page following one another; going back to an earlier page
        // would add a new one. The text block of the old page is closed first.
        if (label.page != pageNumber)
        {
            if (page)
                HPDF_Page_EndText(page);
            page = HPDF_AddPage(pdf);
            // Tested before page is used, as it may be null after an error.
            if (doc.Failed())
                break;
            HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(kSheetWidthMm * kPtPerMm));
            HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(kSheetHeightMm * kPtPerMm));
            HPDF_Page_BeginText(page);
            pageNumber = label.page;
        }
        DrawLabel(page, label, fonts);
        if (doc.Failed())
            break;
    }
    if (page && !doc.Failed())
        HPDF_Page_EndText(page);
    // The last chance to cancel. As ok is still false, the callers return before they touch their
    // output.
    if (progress && !doc.Failed() && !progress(total, total))
    {
        result.cancelled = true;
        return result;
    }
    if (!doc.Failed())
        HPDF_SaveToStream(pdf);
    // Rewinds the stream, so that ReadStream starts from the first byte.
    if (!doc.Failed())
        HPDF_ResetStream(pdf);
    if (doc.Failed())
    {
        result.error = doc.Error();
        return result;
    }
    result.ok = true;
    if (fonts.lostCharacters)
        result.warning = fonts.face->Embedded()
                             ? wxString(_U8("alcuni caratteri non sono nel carattere delle "
                                            "etichette e sono stampati come \"\xEF\xBF\xBD\""))
                             : wxString::Format(_U8("il carattere %s non è stato trovato: le "
                                                    "lettere che Windows-1252 non ha sono "
                                                    "stampate come \"?\""),
                                                kLabelFontFile);
    result.labels = total;
    result.pages = pageNumber + 1;
    return result;
}

// Hands the saved document to put in pieces; false if libharu or put failed.
bool ReadStream(PdfDoc& doc, const ByteSink& put)
{
    char buffer[65536];
    for (;;)
    {
        // Room in the buffer on the way in, bytes read on the way out, so it must be set again on
        // each pass.
        HPDF_UINT32 got = sizeof buffer;
        const HPDF_STATUS status =
            HPDF_ReadFromStream(doc.Get(), reinterpret_cast<HPDF_BYTE*>(buffer), &got);
        // The end of the stream is a status of its own, not an error, and can come together with
        // the last bytes; they are handed on before the loop ends.
        if (status != HPDF_OK && status != HPDF_STREAM_EOF)
            return false;
        if (got > 0 && !put(buffer, got))
            return false;
        if (status == HPDF_STREAM_EOF)
            return true;
    }
}

} // namespace

// pdf changes only by the final swap, so a failed or cancelled job leaves the caller's string as
// it was.
LabelResult RenderLabelsPdf(const PianteArrayPtr& catalogue, const std::vector<size_t>& rows,
                            const LabelOptions& options, std::string& pdf,
                            const LabelProgress& progress)
{
    PdfDoc doc;
    LabelResult result = Build(doc, catalogue, rows, options, progress);
    if (!result.ok)
        return result;
    std::string bytes;
    bytes.reserve(HPDF_GetStreamSize(doc.Get()));
    if (!ReadStream(doc, [&bytes](const char* data, size_t size) {
            bytes.append(data, size);
            return true;
        }))
    {
        result.ok = false;
        result.error = doc.Error();
        return result;
    }
    pdf.swap(bytes);
    return result;
}

// The whole document is built before AtomicSave is called, so bad options, a cancel or a drawing
// error end the job without reaching path.
LabelResult WriteLabelsPdf(const wxString& path, const PianteArrayPtr& catalogue,
                           const std::vector<size_t>& rows, const LabelOptions& options,
                           const LabelProgress& progress)
{
    PdfDoc doc;
    LabelResult result = Build(doc, catalogue, rows, options, progress);
    if (!result.ok)
        return result;
    bool streamFailed = false;
    wxString error;
    const bool saved = AtomicSave(
        path,
        [&](const ByteSink& put) {
            if (ReadStream(doc, put))
                return true;
            // ReadStream gives false both when libharu fails and when put refuses the data.
            // Failed() tells them apart: in the first case the message comes from the PdfDoc, in
            // the second from AtomicSave.
            streamFailed = doc.Failed();
            return false;
        },
        error);
    if (!saved)
    {
        result.ok = false;
        result.error = streamFailed ? doc.Error() : error;
    }
    return result;
}
