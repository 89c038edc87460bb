// The at-exit chain: process-wide resources built on first use register their
// release once; running the chain releases them in registration order.
#pragma once

using YAtExitFunc = bool (*)();

// The most recently registered release, null when none.
YAtExitFunc YAtExitChain_Head();
// Calls the chain once and empties it.
bool YAtExitChain_Run();

// One module's place in the chain.
class YAtExitLink {
public:
    // Registers release as the chain head, once.
    void Register(YAtExitFunc release);
    bool IsRegistered() const { return registered_; }
    // At the start of a release: false when not registered; otherwise runs the
    // releases registered earlier and returns true.
    bool Enter();
    // At the end of a release.
    void Leave() { registered_ = false; }

private:
    YAtExitFunc previous_ = nullptr;
    bool registered_ = false;
};
