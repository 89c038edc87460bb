/*
 * Answers file dialogs from a queue filled in advance, so a request completes without a desktop.
 * The push functions append answers, and a run takes the front one while recording its request and
 * raising the run count for later queries. All of this state sits in one process-wide object
 * guarded by its mutex. Pushing an answer also switches scripted mode on, and nothing here
 * switches it off again.
 */
#include "platform/dialogs/dlg_providers.h"
#include "platform/headless_services.h"

#include <cstdlib>
#include <deque>
#include <mutex>

namespace yplat {
namespace {

struct Script {
    std::mutex mutex;
    bool forced = false;
    std::deque<headless::ScriptedFileAnswer> answers;
    FileDialogRequest last;
    int runs = 0;
};

Script& TheScript() {
    static Script script;
    return script;
}

// An empty variable counts as unset, so DISPLAY="" without WAYLAND_DISPLAY means no display.
bool NoDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (!display || !*display) && (!wayland || !*wayland);
}

} // namespace

bool ScriptedFileDialogsSelected() {
    Script& script = TheScript();
    {
        std::lock_guard lock(script.mutex);
        if (script.forced) return true;
    }
    // Only the presence of Y_HEADLESS counts; even "0" or an empty value selects the script.
    return std::getenv("Y_HEADLESS") || NoDisplay();
}

FileDialogAnswer RunScriptedFileDialog(const FileDialogRequest& request) {
    // The pump must run before the lock is taken: the mutex is not recursive, and pumped code that
    // pushes or queries answers would deadlock.
    PumpWhileModal(); // as a desktop dialog would while it is open
    Script& script = TheScript();
    std::lock_guard lock(script.mutex);
    script.last = request;
    ++script.runs;
    FileDialogAnswer answer;
    answer.outcome = FileDialogAnswer::Outcome::Cancelled;
    // An exhausted queue reads as the user cancelling.
    if (script.answers.empty()) return answer;
    const headless::ScriptedFileAnswer next = script.answers.front();
    script.answers.pop_front();
    if (next.cancel) return answer;
    // An entry that neither cancels nor has paths stands for a provider failure.
    if (next.paths.empty()) {
        answer.outcome = FileDialogAnswer::Outcome::Failed;
        return answer;
    }
    answer.outcome = FileDialogAnswer::Outcome::Chosen;
    answer.paths = next.paths;
    answer.filterIndex = next.filterIndex;
    return answer;
}

namespace headless {

void UseScriptedFileDialogs() {
    std::lock_guard lock(TheScript().mutex);
    TheScript().forced = true;
}

void PushFileDialogAnswer(ScriptedFileAnswer answer) {
    std::lock_guard lock(TheScript().mutex);
    TheScript().forced = true;
    TheScript().answers.push_back(std::move(answer));
}

void PushFileDialogChoice(const std::string& path, int filterIndex) {
    PushFileDialogAnswer({false, {path}, filterIndex});
}

void PushFileDialogCancel() {
    PushFileDialogAnswer({true, {}, 0});
}

void ClearFileDialogAnswers() {
    std::lock_guard lock(TheScript().mutex);
    // Only waiting answers go; the forced mode, last request and run count stay.
    TheScript().answers.clear();
}

size_t PendingFileDialogAnswers() {
    std::lock_guard lock(TheScript().mutex);
    return TheScript().answers.size();
}

FileDialogRequest LastFileDialogRequest() {
    std::lock_guard lock(TheScript().mutex);
    return TheScript().last;
}

int FileDialogRuns() {
    std::lock_guard lock(TheScript().mutex);
    return TheScript().runs;
}

} // namespace headless
} // namespace yplat
