/*
 * Reserves uniquely named files in the temporary folder and tests that the folder can be written
 * and read. A name is built from the prefix, the process tag, a time stamp and a shared counter,
 * then claimed by creating the file exclusively, with another name tried if it exists. The write
 * test reserves such a file, writes the time into it, reads it back, and keeps the file until
 * Reset or the destructor deletes it.
 */
#include "foundation/ytempfile.h"

#include "foundation/ydatetime.h"
#include "foundation/yfile.h"
#include "foundation/yfmt.h"
#include "foundation/yleftover.h"
#include "foundation/ypath.h"

#include "platform/winkernel.h"

#include <atomic>

namespace {

std::atomic<int> gTempCounter{0};

// The counter's value, then the next one (back to 0 at 1000).
int NextCounter() {
    // Values run from 0 to 999. A failed exchange reloads value, so threads calling together each
    // claim their own step: 998 moves the counter to 999, and 999 moves it to 0.
    int value = gTempCounter.load();
    while (!gTempCounter.compare_exchange_weak(value, value + 1 >= 1000 ? 0 : value + 1)) {
    }
    return value;
}

void AppendHex(YStr& s, std::uint32_t value) {
    YStr_AppendFormat(s, YFmtArg_Unsigned(value, 16, 'A'));
}

// The process's tag in the name lets a later start remove what it left.
void Candidate(YStr& name, const YStr& folder, const YStr& prefix) {
    // Nothing is put between folder and name, so the folder text must already end in its
    // separator.
    folder.CopyTo(name);
    name.AppendChar('~', kCharsetBasic, true);
    name.AppendStr(prefix);
    YStr tag;
    tag.SetWideACP(YProcessTag().c_str());
    name.AppendChar('-', kCharsetBasic, true);
    name.AppendStr(tag);
    name.AppendChar('-', kCharsetBasic, true);
    // Only the low 32 bits of the time stamp are used; the counter separates names built at the
    // same stamp.
    AppendHex(name, static_cast<std::uint32_t>(ReadTimeStampCounter()));
    AppendHex(name, static_cast<std::uint32_t>(NextCounter()));
    name.SetText(".tmp", true);
}

int Finish(int* resultOut, int result) {
    if (resultOut) *resultOut = result;
    return result;
}

} // namespace

bool YFile_CreateTemp(YStr& nameOut, YFileClass& file, const YStr& prefix, int* resultOut) {
    YStr folder;
    YStr_Format(folder, YFmtArg_TempPath());
    file.Close();
    nameOut.Clear();
    YStr candidate;
    for (int tried = 0; tried < kTempCandidates; ++tried) {
        Candidate(candidate, folder, prefix);
        // Created exclusively: a name another opener took fails and the next one is tried.
        if (file.Open(candidate, YFileClass::kRightRead | YFileClass::kRightWrite,
                      YFileClass::kOpenCreateNew, true)) {
            // The empty file stays on disk to hold the name, and the caller has to delete it.
            file.Close();
            candidate.CopyTo(nameOut);
            return Finish(resultOut, kTempReserved) == kTempReserved;
        }
        const std::uint32_t error = file.LastError();
        // Only a taken name is worth another try; other errors end the loop at once.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            Finish(resultOut, kTempNotCreated);
            return false;
        }
    }
    Finish(resultOut, kTempNoFreeName);
    return false;
}

YWriteTest::~YWriteTest() {
    Reset();
}

void YWriteTest::Reset() {
    // Must run before the name and ok are cleared. A failed Run has already deleted its file, so
    // ok keeps it from being deleted twice.
    if (ok && probeName.Count() > 0) YFile_Delete(probeName);
    probeName.Clear();
    ok = false;
    result = 0;
}

bool YWriteTest::Run() {
    Reset();
    YFile file;
    YStr name;
    int code = kTempReserved;
    YFile_CreateTemp(name, file, prefix, &code);
    bool passed = false;
    if (name.Count() > 0) {
        YDateTime now;
        now.Now();
        YStr written;
        YStr_Format(written, YFmtArg_DateTime(now));
        if (!file.OpenMode("cw", name)) {
            // An open that fails without a system error still gives -1, because 0 means success.
            code = file.LastError() ? static_cast<int>(file.LastError()) : -1;
        } else {
            file.WriteText(written);
            file.Close();
            if (!file.OpenMode("r", name)) {
                code = file.LastError() ? static_cast<int>(file.LastError()) : -1;
            } else {
                YStr read;
                file.ReadLineDefault(read);
                file.Close();
                passed = YStr::Equals(read, written);
                if (!passed) code = -1;
            }
        }
        if (!passed) YFile_Delete(name);
    }
    // The name is kept even after a failure, with ok telling whether the file still exists.
    result = code;
    name.CopyTo(probeName);
    ok = passed;
    return ok;
}
