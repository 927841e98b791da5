/*
 * Collects the errors the X server sends to clients, and answers whether one matches an opcode and
 * a resource. Start creates the recording and waits for its first message; the callback fills the
 * shared list and flags. It runs while Start or Stop processes replies, so nothing is gathered in
 * between, only queued. Refused therefore stops the recording, draining that queue, before it
 * searches.
 */
#include "tests/support/RefusedRequests.h"

#include "tests/support/Clock.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <cstring>

// The recording's callback: each error the server sent, and its end.
struct RefusedRequestsReader {
    static void Intercept(XPointer closure, XRecordInterceptData* data)
    {
        RefusedRequests* self = reinterpret_cast<RefusedRequests*>(closure);
        if (data->category == XRecordStartOfData) {
            self->started_ = true;
        } else if (data->category == XRecordEndOfData) {
            self->ended_ = true;
        } else if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xError) &&
                   data->data[0] == X_Error) {
            // data_len counts units of four bytes, so the 32-byte xError needs a length of at
            // least 8 to be copied whole.
            xError error;
            std::memcpy(&error, data->data, sizeof error);
            self->refusals_.push_back({error.majorCode, static_cast<unsigned long>(error.resourceID)});
        }
        // The callback owns each block it is handed, whatever its category, so this stays outside
        // the branches.
        XRecordFreeData(data);
    }
};

RefusedRequests::~RefusedRequests()
{
    // Stop still talks over both connections, so it comes before the context is freed and they are
    // closed.
    Stop();
    if (context_ != 0 && control_ != nullptr) {
        XRecordFreeContext(control_, context_);
    }
    if (data_ != nullptr) {
        XCloseDisplay(data_);
    }
    if (control_ != nullptr) {
        XCloseDisplay(control_);
    }
}

bool RefusedRequests::Start(const std::string& display)
{
    control_ = XOpenDisplay(display.c_str());
    data_ = XOpenDisplay(display.c_str());
    int major = 0;
    int minor = 0;
    if (control_ == nullptr || data_ == nullptr || !XRecordQueryVersion(control_, &major, &minor)) {
        return false;
    }
    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr) {
        return false;
    }
    // Every error a request can draw, sent to any client, present or future.
    range->errors.first = BadRequest;
    range->errors.last = BadImplementation;
    XRecordClientSpec clients = XRecordAllClients;
    context_ = XRecordCreateContext(control_, 0, &clients, 1, &range, 1);
    XFree(range);
    if (context_ == 0) {
        return false;
    }
    // The context is created on one connection and enabled on the other. Without this round trip
    // the server could meet the enabling before the creation.
    XSync(control_, False);
    if (!XRecordEnableContextAsync(data_, context_, RefusedRequestsReader::Intercept, reinterpret_cast<XPointer>(this))) {
        return false;
    }
    // The recording is on once the server says so on the data connection.
    const std::int64_t deadline = MonotonicMs() + 5000;
    while (!started_ && MonotonicMs() < deadline) {
        XRecordProcessReplies(data_);
        if (!started_) {
            SleepMs(5);
        }
    }
    return started_;
}

void RefusedRequests::Stop()
{
    if (context_ == 0 || control_ == nullptr || ended_) {
        return;
    }
    // Sent on the control connection, because the data connection is taken up by the recording
    // until it ends.
    XRecordDisableContext(control_, context_);
    XSync(control_, False);
    // Everything recorded before the end, then the end itself.
    const std::int64_t deadline = MonotonicMs() + 5000;
    while (!ended_ && MonotonicMs() < deadline) {
        XRecordProcessReplies(data_);
        if (!ended_) {
            SleepMs(10);
        }
    }
    // Set after a timeout too, so that a later Refused or the destructor does not wait the five
    // seconds again.
    ended_ = true;
}

bool RefusedRequests::Refused(int majorOpcode, unsigned long resource)
{
    Stop();
    for (const Refusal& refusal : refusals_) {
        if (refusal.majorOpcode == majorOpcode && refusal.resource == resource) {
            return true;
        }
    }
    return false;
}
