// The requests an X server refuses, whichever client made them, as its
// RECORD extension reports them: for a test that must know whether a
// program's own request about a window was refused, such as the geometry
// of a destroyed window asked for by the program's OpenGL. It has two
// connections of its own: one controls the recording, one receives it.
#pragma once

#include <string>
#include <vector>

struct _XDisplay;

class RefusedRequests {
public:
    RefusedRequests() = default;
    ~RefusedRequests();
    RefusedRequests(const RefusedRequests&) = delete;
    RefusedRequests& operator=(const RefusedRequests&) = delete;

    // Records from now on. False when the server does not answer or has no RECORD.
    bool Start(const std::string& display);

    // Ends the recording and tells whether, since Start, the server refused
    // a request with this major opcode about this resource (a window, say).
    bool Refused(int majorOpcode, unsigned long resource);

private:
    struct Refusal {
        int majorOpcode;
        unsigned long resource;
    };

    void Stop();

    _XDisplay* control_ = nullptr;
    _XDisplay* data_ = nullptr;
    unsigned long context_ = 0;
    bool started_ = false;  // the server's first word on the recording came
    bool ended_ = false;    // and its last
    std::vector<Refusal> refusals_;

    friend struct RefusedRequestsReader;
};
