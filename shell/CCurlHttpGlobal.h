#pragma once

// The HTTP library's process-wide set-up. Only the static functions are used;
// init is called early in main, before any thread starts.
class CCurlHttpGlobal
{
public:
    virtual ~CCurlHttpGlobal() = default;

    // Sets the library up once per process; a failed set-up is tried again by
    // the next caller. False when the library reports an error.
    static bool init();
    static bool cleanup();
};
