/*
 * Lists the queues and papers of a CUPS server, turns job settings into CUPS options, sends or
 * cancels jobs, and reads a queue's state. Without Y_HAVE_CUPS the same functions are stubs that
 * answer as if there were no server. With it, libcups is reached through a function table from
 * Library(), and a null table is treated as an absent server. Paper sizes flow from cups_size_t
 * through Classify and ToPaper into PaperInfo, and return to the queue through CupsOptionsOf. A
 * job goes out either in one call to CupsPrintFile, or by CupsCreateJob and then CupsSendDocument
 * with the number it returned.
 */
#include "platform/kernel/utf.h"
#include "platform/print/print_catalog.h"

#include <string>

#ifdef Y_HAVE_CUPS
#include "platform/kernel/ondemand_library.h"

#include "platform/winlocale.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace yplat {

namespace {

// The borderless form of a size: the size itself with margins of 0, which the
// queue's name for the size (shared by both forms) does not tell.
std::string BorderlessMediaCol(const PaperInfo& paper) {
    // Dimensions are hundredths of a millimetre, the unit of media-col, so they go in unconverted:
    // A4 gives x-dimension=21000 y-dimension=29700.
    return "{media-size={x-dimension=" + std::to_string(paper.width) +
           " y-dimension=" + std::to_string(paper.length) +
           "} media-bottom-margin=0 media-left-margin=0 media-right-margin=0 media-top-margin=0}";
}

} // namespace

// Settings at their plain value are left out so that the queue's own default applies: one copy
// sends no "copies", and a job that is not monochrome sends no colour mode at all.
std::vector<std::pair<std::string, std::string>> CupsOptionsOf(const CupsJobOptions& job) {
    std::vector<std::pair<std::string, std::string>> options;
    if (job.copies > 1) options.emplace_back("copies", std::to_string(job.copies));
    if (job.monochrome) options.emplace_back("print-color-mode", "monochrome");
    // At most one of "media-col" and "media" is sent, since both would describe the paper. With an
    // empty media name neither is, and the queue picks its default paper.
    if (job.paper.borderless && !job.paper.media.empty())
        options.emplace_back("media-col", BorderlessMediaCol(job.paper));
    else if (!job.paper.media.empty())
        options.emplace_back("media", job.paper.media);
    return options;
}

#ifndef Y_HAVE_CUPS

// Answering false here makes callers take the same path as with a server that cannot be reached.
bool CupsReachable() {
    return false;
}
std::vector<CupsDestination> CupsDestinations() {
    return {};
}
std::vector<PaperInfo> CupsPapers(const std::string&, WORD&) {
    return {};
}
// 0 is the failure value in both builds, as real job numbers are positive.
int CupsPrintFile(const std::string&, const std::string&, const std::string&,
                  const CupsJobOptions&) {
    return 0;
}
int CupsCreateJob(const std::string&, const std::string&, const CupsJobOptions&) {
    return 0;
}
bool CupsSendDocument(const std::string&, int, const std::string&, const std::string&) {
    return false;
}
void CupsCancelJob(const std::string&, int) {}
std::string CupsLastErrorText() {
    return {};
}
// The default state is also what the CUPS build returns when it gets no answer.
CupsQueueState CupsQueueStateOf(const std::string&) {
    return {};
}

#else

namespace {

// The list is expanded twice, once to declare the table's members and once to bind them, so a
// libcups function must be named here before it can be called through the table.
#define Y_CUPS_FUNCTIONS(X)                                                                        \
    X(cupsAddOption)                                                                               \
    X(cupsCancelJob)                                                                               \
    X(cupsCopyDestInfo)                                                                            \
    X(cupsCreateJob)                                                                               \
    X(cupsDoRequest)                                                                               \
    X(cupsEnumDests)                                                                               \
    X(cupsFindDestDefault)                                                                         \
    X(cupsFinishDocument)                                                                          \
    X(cupsFreeDestInfo)                                                                            \
    X(cupsFreeDests)                                                                               \
    X(cupsFreeOptions)                                                                             \
    X(cupsGetDestMediaByIndex)                                                                     \
    X(cupsGetDestMediaCount)                                                                       \
    X(cupsGetDestMediaDefault)                                                                     \
    X(cupsGetNamedDest)                                                                            \
    X(cupsGetOption)                                                                               \
    X(cupsLastErrorString)                                                                         \
    X(cupsPrintFile)                                                                               \
    X(cupsServer)                                                                                  \
    X(cupsStartDocument)                                                                           \
    X(cupsWriteRequestData)                                                                        \
    X(ippAddString)                                                                                \
    X(ippDelete)                                                                                   \
    X(ippFindAttribute)                                                                            \
    X(ippGetBoolean)                                                                               \
    X(ippGetCount)                                                                                 \
    X(ippGetInteger)                                                                               \
    X(ippGetString)                                                                                \
    X(ippNewRequest)

// libcups, loaded at the first call that needs it (Y_CUPS_LIBRARY, its soname).
struct Cups {
    Y_CUPS_FUNCTIONS(Y_ONDEMAND_FIELD)
};

// Null when the library or one of its functions is missing: then there is no server.
const Cups* Library() {
    // The bind macro is what can clear bound; a table with a function missing is reported as not
    // loaded instead of being used in part.
    return LoadOnDemandTable<Cups>(Y_CUPS_LIBRARY, [](void* handle, Cups& table) {
        bool bound = true;
        Y_CUPS_FUNCTIONS(Y_ONDEMAND_BIND)
        return bound;
    });
}

// Bounds how long cupsEnumDests looks for destinations, so that listing printers does not hold up
// the caller for long.
constexpr int kEnumTimeoutMs = 100;

// Callback of cupsEnumDests, run while CupsDestinations waits; user is that function's vector.
// Returning 1 asks for the next destination, whereas 0 would end the enumeration.
int CollectDestination(void* user, unsigned, cups_dest_t* dest) {
    auto* list = static_cast<std::vector<CupsDestination>*>(user);
    CupsDestination destination;
    destination.name = dest->name;
    destination.isDefault = dest->is_default != 0;
    // The option is a bit mask written as a decimal number: "12" is 8 + 4 and has the colour bit 8
    // set. Without the option, color keeps its default.
    if (const char* type =
            Library()->cupsGetOption("printer-type", dest->num_options, dest->options))
        destination.color = (std::strtol(type, nullptr, 10) & CUPS_PRINTER_COLOR) != 0;
    // An instance is a second set of saved options for the same queue, so it is skipped and the
    // queue is listed under its plain name.
    if (!dest->instance) list->push_back(destination);
    return 1;
}

// A size of the queue as CUPS lists it, with whether it is printed borderless.
struct Medium {
    cups_size_t size;
    bool borderless;
};

bool NoMargins(const cups_size_t& size) {
    return size.left == 0 && size.top == 0 && size.right == 0 && size.bottom == 0;
}

// The tolerance of 100 is 1 mm a side and absorbs rounding between inch and metric figures: widths
// 21000 and 21059 match, but A4 and Letter, 21000 and 21590, do not.
bool SameSize(const cups_size_t& a, const cups_size_t& b) {
    return std::abs(a.width - b.width) <= 100 && std::abs(a.length - b.length) <= 100;
}

// Borderless: without margins beside a form of the same size with them. A size
// offered only without margins (as by a PDF queue, whose media names then end
// in "_borderless") is the plain size.
std::vector<Medium> Classify(const std::vector<cups_size_t>& sizes) {
    // Keeps the order and number of the sizes. With A4 listed once with margins and once without,
    // the second is borderless; with A4 listed without margins alone, it is not.
    std::vector<Medium> media;
    for (const cups_size_t& size : sizes) {
        bool borderless = false;
        // Comparing a size with itself does no harm, because it cannot both have margins and lack
        // them.
        for (const cups_size_t& other : sizes)
            if (NoMargins(size) && !NoMargins(other) && SameSize(size, other)) borderless = true;
        media.push_back({size, borderless});
    }
    return media;
}

// libcups names a size without margins after the queue's name for it with
// "_borderless" added; the queue knows it by that name alone.
std::string QueueMediaName(const char* listed) {
    static constexpr std::string_view kSuffix = "_borderless";
    std::string name(listed);
    // "iso_a4_210x297mm_borderless" becomes "iso_a4_210x297mm". The strict comparison keeps a name
    // made of the suffix alone, so the result is not emptied, which CupsOptionsOf would read as no
    // paper chosen.
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
        name.resize(name.size() - kSuffix.size());
    return name;
}

PaperInfo ToPaper(const Medium& medium, bool japanese) {
    const cups_size_t& size = medium.size;
    PaperInfo paper;
    paper.media = QueueMediaName(size.media);
    paper.borderless = medium.borderless;
    // The number is made from the listed name, suffix included, and not from the shortened one.
    // CupsPapers passes the same arguments when it looks for the default, so both places arrive at
    // the same number.
    paper.id = PaperIdForSize(size.media, size.width, size.length, medium.borderless);
    paper.name = PaperName(paper.id, size.width, size.length, medium.borderless, japanese);
    paper.width = size.width;
    paper.length = size.length;
    paper.left = size.left;
    paper.top = size.top;
    paper.right = size.right;
    paper.bottom = size.bottom;
    return paper;
}

// One entry a number, a borderless size right after its bordered form.
void AddPaper(std::vector<PaperInfo>& papers, const PaperInfo& paper, bool borderless) {
    // The first paper with a number wins and later ones are dropped, so a lookup by number has one
    // answer.
    for (const PaperInfo& listed : papers)
        if (listed.id == paper.id) return;
    // Without a break the loop ends on the last entry of the same size. For A4, A5 and then
    // borderless A4 the result is A4, borderless A4, A5. If no entry matches, the paper goes to
    // the end.
    auto at = papers.end();
    if (borderless)
        for (auto it = papers.begin(); it != papers.end(); ++it)
            if (std::abs(it->width - paper.width) <= 100 &&
                std::abs(it->length - paper.length) <= 100)
                at = it + 1;
    papers.insert(at, paper);
}

// The values of a keyword attribute joined by ", "; "none" left out.
std::string Keywords(const Cups* cups, ipp_t* response, const char* name) {
    std::string text;
    ipp_attribute_t* attr = cups->ippFindAttribute(response, name, IPP_TAG_KEYWORD);
    // A missing attribute skips the loop and gives an empty string, the same as a lone "none". Two
    // reasons come out as "media-empty, toner-low".
    for (int i = 0; attr && i < cups->ippGetCount(attr); ++i) {
        const char* value = cups->ippGetString(attr, i, nullptr);
        if (!value || std::strcmp(value, "none") == 0) continue;
        if (!text.empty()) text += ", ";
        text += value;
    }
    return text;
}

// The paper of the queue's default medium ("media-default") among the listed
// media, whose names may carry a variant after the size ("_borderless"); 0 when
// it names none of them. libcups' own default medium is its locale's when the
// destination carries no "media" option.
WORD QueueDefaultPaper(cups_dest_t* dest, cups_dinfo_t* info,
                       const std::vector<std::pair<std::string, WORD>>& listed) {
    ipp_attribute_t* media = Library()->cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media");
    const char* keyword = media ? Library()->ippGetString(media, 0, nullptr) : nullptr;
    if (!keyword || !*keyword) return 0;
    const std::string size(keyword);
    // Exact names are tried in a pass of their own, so that a variant listed earlier cannot win
    // over the plain size.
    for (const auto& [name, id] : listed)
        if (name == size) return id;
    // "iso_a4_210x297mm" accepts "iso_a4_210x297mm_borderless". Requiring '_' right after the
    // prefix rejects a longer name that merely begins with the same characters.
    for (const auto& [name, id] : listed)
        if (name.rfind(size, 0) == 0 && name.size() > size.size() && name[size.size()] == '_')
            return id;
    return 0;
}

} // namespace

// Only a server on this machine is asked: a domain socket that exists, or loopback.
bool CupsReachable() {
    // Without the library the server name is null, so one test covers both a missing library and a
    // missing name.
    const Cups* cups = Library();
    const char* server = cups ? cups->cupsServer() : nullptr;
    if (!server || !*server) return false;
    // cupsServer gives a path for a domain socket and a host name otherwise. The socket file is
    // looked at but not connected to, so true does not promise that a server answers.
    if (server[0] == '/') {
        struct stat info {};
        return stat(server, &info) == 0 && S_ISSOCK(info.st_mode);
    }
    const std::string host(server);
    // The colon is part of the prefix, so "localhost:631" passes while a longer host name that
    // starts with "localhost" does not.
    return host == "localhost" || host.rfind("localhost:", 0) == 0 || host.rfind("127.", 0) == 0 ||
           host == "::1";
}

std::vector<CupsDestination> CupsDestinations() {
    std::vector<CupsDestination> list;
    // The type and mask pair selects destinations whose "discovered" bit is clear, which leaves
    // out printers merely found on the network.
    if (const Cups* cups = Library())
        cups->cupsEnumDests(CUPS_DEST_FLAGS_NONE, kEnumTimeoutMs, nullptr, CUPS_PRINTER_LOCAL,
                            CUPS_PRINTER_DISCOVERED, CollectDestination, &list);
    return list;
}

// defaultPaper is written only once the queue's details have been read; on the earlier failures
// the caller's value stays and the list is empty.
std::vector<PaperInfo> CupsPapers(const std::string& queue, WORD& defaultPaper) {
    std::vector<PaperInfo> papers;
    const Cups* cups = Library();
    cups_dest_t* dest =
        cups ? cups->cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr) : nullptr;
    // A null table also leaves dest null, so past this line cups can be used unchecked.
    if (!dest) return papers;
    cups_dinfo_t* info = cups->cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (info) {
        // The sizes are gathered first because Classify can judge one size only by looking at the
        // others.
        std::vector<cups_size_t> sizes;
        const int count =
            cups->cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            if (cups->cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i,
                                              CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
                size.width > 0 && size.length > 0)
                sizes.push_back(size);
        }
        const std::vector<Medium> media = Classify(sizes);
        // 932 is the Japanese ANSI code page, so the paper names follow the language of the
        // process.
        const bool japanese = GetACP() == 932;
        for (const Medium& medium : media)
            AddPaper(papers, ToPaper(medium, japanese), medium.borderless);
        cups_size_t fallback{};
        // Built from media and not from papers, because AddPaper may have dropped an entry whose
        // name is the very one the queue gives as its default.
        std::vector<std::pair<std::string, WORD>> listed;
        for (const Medium& medium : media)
            listed.emplace_back(medium.size.media,
                                PaperIdForSize(medium.size.media, medium.size.width,
                                               medium.size.length, medium.borderless));
        defaultPaper = QueueDefaultPaper(dest, info, listed);
        // The queue's own default comes first; the one libcups works out is asked for only when
        // that matched no listed medium.
        if (defaultPaper == 0 && cups->cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info,
                                                               CUPS_MEDIA_FLAGS_DEFAULT, &fallback))
            defaultPaper = PaperIdForSize(fallback.media, fallback.width, fallback.length, false);
        cups->cupsFreeDestInfo(info);
    }
    // The destination came from cupsGetNamedDest as a single allocated entry, hence the count of
    // 1. It is freed even when its details could not be read.
    cups->cupsFreeDests(1, dest);
    return papers;
}

int CupsPrintFile(const std::string& queue, const std::string& path, const std::string& title,
                  const CupsJobOptions& settings) {
    // True means that the library has loaded, which is why the table is used below without a null
    // check.
    if (!CupsReachable()) return 0;
    const Cups* cups = Library();
    cups_option_t* options = nullptr;
    int count = 0;
    // cupsAddOption may move the array and returns the new count, so both are carried from one
    // round to the next and freed together afterwards.
    for (const auto& [name, value] : CupsOptionsOf(settings))
        count = cups->cupsAddOption(name.c_str(), value.c_str(), count, &options);
    const int job = cups->cupsPrintFile(queue.c_str(), path.c_str(), title.c_str(), count, options);
    cups->cupsFreeOptions(count, options);
    return job;
}

// Opens a job that has no document yet. The caller must follow with CupsSendDocument, or with
// CupsCancelJob to remove it from the queue.
int CupsCreateJob(const std::string& queue, const std::string& title,
                  const CupsJobOptions& settings) {
    if (!CupsReachable()) return 0;
    const Cups* cups = Library();
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : CupsOptionsOf(settings))
        count = cups->cupsAddOption(name.c_str(), value.c_str(), count, &options);
    const int job =
        cups->cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), count, options);
    cups->cupsFreeOptions(count, options);
    return job > 0 ? job : 0;
}

bool CupsSendDocument(const std::string& queue, int job, const std::string& path,
                      const std::string& title) {
    const Cups* cups = Library();
    if (!cups) return false;
    // Opened before any request is started, so an unreadable file leaves the connection untouched.
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    // The final 1 marks this as the job's last document, so the server need not wait for more.
    // HTTP_STATUS_CONTINUE means it is ready for the data.
    bool ok = cups->cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, title.c_str(),
                                      CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    char buffer[65536];
    while (ok) {
        const ssize_t count = read(in, buffer, sizeof buffer);
        // A read interrupted by a signal has lost nothing and is repeated.
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            // 0 is the end of the file and counts as success; a negative count is a read error,
            // and the document is then incomplete.
            ok = count == 0;
            break;
        }
        ok = cups->cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, static_cast<size_t>(count)) ==
             HTTP_STATUS_CONTINUE;
    }
    close(in);
    // The request is finished even after a failed write, so the connection stays usable.
    const bool finished =
        cups->cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) == IPP_STATUS_OK;
    // Both are needed: ok covers reading and sending the bytes, finished covers the server's
    // verdict on the whole document.
    return ok && finished;
}

void CupsCancelJob(const std::string& queue, int job) {
    const Cups* cups = Library();
    // Job numbers of 0 and below must not get through, as libcups takes 0 for the current job and
    // -1 for all jobs.
    if (job > 0 && cups) cups->cupsCancelJob(queue.c_str(), job);
}

std::string CupsLastErrorText() {
    const Cups* cups = Library();
    // The text belongs to the most recent request, so it has to be read before another one is
    // made.
    const char* text = cups ? cups->cupsLastErrorString() : nullptr;
    return text ? text : "";
}

CupsQueueState CupsQueueStateOf(const std::string& queue) {
    CupsQueueState state;
    const Cups* cups = Library();
    if (!cups || !CupsReachable()) return state;
    ipp_t* request = cups->ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    const std::string uri = "ipp://localhost/printers/" + queue;
    cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                       uri.c_str());
    // cupsDoRequest frees the request whatever the outcome, so only the response is deleted here.
    ipp_t* response = cups->cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) return state;
    // Set as soon as there is a response; an attribute the response lacks leaves its field at the
    // default.
    state.known = true;
    if (ipp_attribute_t* attr =
            cups->ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.accepting = cups->ippGetBoolean(attr, 0) != 0;
    if (ipp_attribute_t* attr = cups->ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
        state.stopped = cups->ippGetInteger(attr, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* attr =
            cups->ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        if (const char* text = cups->ippGetString(attr, 0, nullptr)) state.message = text;
    // The strings are copied into state before ippDelete, since the pointers from ippGetString
    // lead into the response.
    state.reasons = Keywords(cups, response, "printer-state-reasons");
    cups->ippDelete(response);
    return state;
}

#endif

} // namespace yplat
